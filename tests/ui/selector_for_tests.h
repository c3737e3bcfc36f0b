// A preset selector kept in memory: sorted by text without regard to ASCII letter case,
// equal texts in insertion order, the selection following its entry.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "presets/presets.h"

namespace testui {

// Positions are plain indexes into entries_, so an insert shifts the ones after it, and a position
// returned by AddSorted holds only until the next insert at or before it. The choice pointers are
// stored here but never deleted.
class SelectorForTests : public presets::PresetSelector {
 public:
  int AddSorted(const char* text) override {
    std::string t = text;
    // Stops at the first entry greater than the new text, so equal ones stay in front: "b" added
    // to "A", "B", "c" lands at 2.
    size_t pos = 0;
    while (pos < entries_.size() && !Less(t, entries_[pos].text)) ++pos;
    entries_.insert(entries_.begin() + static_cast<long>(pos), Entry{t, nullptr});
    // With entry 2 selected, an insert at 2 or earlier moves the selection to 3; -1 is below every
    // position and stays.
    if (selected_ >= static_cast<int>(pos)) ++selected_;
    return static_cast<int>(pos);
  }
  bool SetItemData(int position, presets::PresetChoice* choice) override {
    if (!Valid(position)) return false;
    entries_[static_cast<size_t>(position)].data = choice;
    return true;
  }
  void Select(int position) override { selected_ = Valid(position) ? position : -1; }
  int Selected() const override { return selected_; }
  int Count() const override { return static_cast<int>(entries_.size()); }
  presets::PresetChoice* ItemData(int position) const override {
    return Valid(position) ? entries_[static_cast<size_t>(position)].data : nullptr;
  }
  std::string ItemText(int position) const override {
    return Valid(position) ? entries_[static_cast<size_t>(position)].text : std::string();
  }
  void Reset() override {
    entries_.clear();
    selected_ = -1;
  }

 private:
  struct Entry {
    std::string text;
    presets::PresetChoice* data;
  };
  static bool Less(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      // tolower takes no negative value but EOF, and bytes above 0x7F are negative where char is
      // signed.
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  }
  bool Valid(int position) const { return position >= 0 && position < Count(); }

  std::vector<Entry> entries_;
  int selected_ = -1;
};

}  // namespace testui
