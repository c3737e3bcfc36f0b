/*
 * Keeps a range and the last value accepted within it, so that unreadable or out-of-range buddy
 * text falls back to that value.
 */
#include "ui/spin_state.h"

#include <algorithm>

namespace ui {

namespace {

bool ParseWhole(const std::string& text, int32_t& value) {
  size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  // Nine digits at most keep v at or below 999999999, which int32_t holds; a lone minus has no
  // digits and fails.
  if (i == text.size() || text.size() - i > 9) return false;
  int32_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  value = text[0] == '-' ? -v : v;
  return true;
}

}  // namespace

void SpinState::SetRange(int32_t lower, int32_t upper) {
  lower_ = lower;
  upper_ = upper;
  value_ = std::clamp(value_, lower, upper);
}

std::string SpinState::SetValue(int32_t value) {
  value_ = std::clamp(value, lower_, upper_);
  return std::to_string(value_);
}

SpinReading SpinState::Read(const std::string& buddyText) {
  int32_t v = 0;
  if (ParseWhole(buddyText, v) && v >= lower_ && v <= upper_) {
    value_ = v;
    return {v, true};
  }
  return {value_, false};
}

}  // namespace ui
