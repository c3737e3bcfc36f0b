// A preset selector held in memory: the command line's selector and the tests'.
#pragma once

#include <string>
#include <vector>

#include "presets/presets.h"

namespace presets {

// Keeps entries sorted by text without regard to ASCII letter case (two-byte characters
// by their byte values); an entry whose text sorts equal goes after the ones already
// there. Entries can be limited, so that tests can make it refuse one.
class MemorySelector : public PresetSelector {
 public:
  // capacity: the most entries it takes; negative for no limit.
  explicit MemorySelector(int capacity = -1) : capacity_(capacity) {}

  int AddSorted(const char* text) override;
  bool SetItemData(int position, PresetChoice* choice) override;
  void Select(int position) override;
  int Selected() const override { return selected_; }
  int Count() const override { return static_cast<int>(entries_.size()); }
  PresetChoice* ItemData(int position) const override;
  std::string ItemText(int position) const override;
  void Reset() override;

  // Test seam: SetItemData refuses once this many item data were attached since the
  // last Reset; negative for no limit.
  void SetItemDataLimit(int limit) { itemDataLimit_ = limit; }

 private:
  struct Entry {
    std::string text;
    PresetChoice* choice = nullptr;
  };
  bool Valid(int position) const { return position >= 0 && position < Count(); }

  std::vector<Entry> entries_;
  int selected_ = -1;
  int capacity_;
  int itemDataLimit_ = -1;
  int itemDataSet_ = 0;
};

}  // namespace presets
