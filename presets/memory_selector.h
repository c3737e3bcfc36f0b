// A preset selector held in memory: the command line's selector and the tests'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "presets/presets.h"

namespace presets {

// Keeps entries sorted by CompareEntryTexts; an entry whose text sorts equal goes after
// the ones already there. Adding in sorted order (as the loader does) appends, in
// constant time; adding elsewhere moves the entries after it. Entries can be limited,
// so that tests can make it refuse one.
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
  // An entry's text lies in texts_ (all texts one after another, so a long list is not
  // one allocation per entry).
  struct Entry {
    size_t offset;
    size_t length;
    PresetChoice* choice = nullptr;
  };
  bool Valid(int position) const { return position >= 0 && position < Count(); }
  std::string_view Text(const Entry& e) const { return std::string_view(texts_).substr(e.offset, e.length); }

  std::string texts_;
  std::vector<Entry> entries_;
  int selected_ = -1;
  int capacity_;
  int itemDataLimit_ = -1;
  int itemDataSet_ = 0;
};

}  // namespace presets
