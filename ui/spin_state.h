// The state of an up-down (spin) control for hosts that have no such control of their
// own (the web page, the tests' in-memory dialog): its range and last valid value, and
// the reading of its buddy's text as the Win32 control reads it.
#pragma once

#include <cstdint>
#include <string>

#include "ui/dialog_host.h"

namespace ui {

class SpinState {
 public:
  explicit SpinState(int buddyId = 0) : buddy_(buddyId) {}

  // The edit that shows the value.
  int buddy() const { return buddy_; }
  int32_t lower() const { return lower_; }
  int32_t upper() const { return upper_; }

  // Sets the range; the value is held within it.
  void SetRange(int32_t lower, int32_t upper);
  // Sets the value, clamped into the range, and returns the text the buddy then shows
  // (plain decimal digits).
  std::string SetValue(int32_t value);
  // Reads the buddy's text: optional minus and 1 to 9 decimal digits, within the range,
  // become the value and are returned valid; any other text (an empty one too) returns
  // the last valid value with valid false.
  SpinReading Read(const std::string& buddyText);

 private:
  int buddy_;
  int32_t lower_ = 0;
  int32_t upper_ = 100;
  int32_t value_ = 0;
};

}  // namespace ui
