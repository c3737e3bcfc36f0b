#include "presets/memory_selector.h"

#include <new>

namespace presets {

int MemorySelector::AddSorted(const char* text) {
  if (text == nullptr) return -1;
  if (capacity_ >= 0 && Count() >= capacity_) return -1;
  std::string_view t(text);
  // After every entry that sorts at or before the new text (upper bound); the loader
  // adds in sorted order, so the last entry is checked first.
  size_t lo = 0, hi = entries_.size();
  if (hi > 0 && CompareEntryTexts(Text(entries_.back()), t) <= 0) lo = hi;
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (CompareEntryTexts(Text(entries_[mid]), t) <= 0) lo = mid + 1;
    else hi = mid;
  }
  const size_t offset = texts_.size();
  try {
    texts_.append(t);
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(lo), Entry{offset, t.size(), nullptr});
  } catch (const std::bad_alloc&) {
    texts_.resize(offset);
    return -1;  // refused, as a full list box would
  }
  int position = static_cast<int>(lo);
  if (selected_ >= position) ++selected_;
  return position;
}

bool MemorySelector::SetItemData(int position, PresetChoice* choice) {
  if (!Valid(position)) return false;
  if (itemDataLimit_ >= 0 && itemDataSet_ >= itemDataLimit_) return false;
  entries_[static_cast<size_t>(position)].choice = choice;
  ++itemDataSet_;
  return true;
}

void MemorySelector::Select(int position) { selected_ = Valid(position) ? position : -1; }

PresetChoice* MemorySelector::ItemData(int position) const {
  return Valid(position) ? entries_[static_cast<size_t>(position)].choice : nullptr;
}

std::string MemorySelector::ItemText(int position) const {
  return Valid(position) ? std::string(Text(entries_[static_cast<size_t>(position)])) : std::string();
}

void MemorySelector::Reset() {
  entries_.clear();
  texts_.clear();
  selected_ = -1;
  itemDataSet_ = 0;
}

}  // namespace presets
