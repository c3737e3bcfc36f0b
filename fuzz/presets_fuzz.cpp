// Fuzz target: the preset.dat reader on arbitrary bytes. Besides the sanitizers' checks,
// a read either fails and leaves nothing, or gives entries that each name a machine of
// the list and one of its settings as "<name>設定<n>".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "presets/memory_selector.h"
#include "presets/presets.h"

namespace {

// The abort is what the fuzzer records as a crash, keeping the input that caused it.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "presets_fuzz: %s\n", what);
  std::abort();
}

// Compares addresses, not names, so an entry pointing at a machine outside the list is caught even
// if the names match. An empty list holds nothing.
bool InList(const presets::PresetMachine* head, const presets::PresetMachine* m) {
  for (; head != nullptr; head = head->next) {
    if (head == m) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  presets::MemorySelector sel;
  presets::PresetMachine* head = nullptr;
  presets::PresetWarnings warnings;
  const char* error = presets::ParsePresets(bytes, sel, "", head, -1, &warnings);
  // Checked before the error branch, so the bound holds for failed reads too.
  if (warnings.kept.size() > presets::kMaxKeptWarnings || warnings.total < static_cast<int64_t>(warnings.kept.size())) {
    Fail("warnings beyond their bound");
  }
  if (error != nullptr) {
    // These are pointer comparisons: the reader must return one of its own constants, and an equal
    // text stored elsewhere would fail.
    if (error != presets::kErrorDamaged && error != presets::kErrorTooMany && error != presets::kErrorNoMemory) {
      Fail("an error text that is none of the reader's");
    }
    // With no machines and no entries left there is nothing to free, so the early return leaks
    // nothing.
    if (head != nullptr || sel.Count() != 0) Fail("a failed read left machines or entries behind");
    return 0;
  }
  for (const presets::PresetMachine* m = head; m != nullptr; m = m->next) {
    // The search stays inside the array. The entry check below reads the name as a C string and
    // relies on this end.
    if (std::memchr(m->name, '\0', sizeof m->name) == nullptr) Fail("a machine name without its end");
    if (std::memchr(m->roleNames, '\0', sizeof m->roleNames) == nullptr) Fail("role names without their end");
    // Extension data: at most 8 disjoint elements whose chances leave room for none.
    const presets::MachineData& d = m->data;
    if (d.elements.size() > presets::kMaxCountedElements) Fail("more counted elements than the bound");
    if (d.bet < 1 || d.bet > 1000) Fail("a bet out of range");
    for (int k = 0; k < 6; ++k) {
      double sum = 0;
      for (const presets::CountedElement& e : d.elements) {
        // Written as a negated condition so that NaN fails as well. A denominator of 0 adds no
        // chance to the sum.
        if (!(e.denominators[k] == 0 || e.denominators[k] >= 1)) Fail("a denominator out of range");
        if (e.denominators[k] > 0) sum += 1 / e.denominators[k];
      }
      // Denominators 2 and 3 sum to about 0.83 and pass; 2 and 2 reach 1 and fail.
      if (!(sum < 1)) Fail("counted elements whose chances reach 1");
    }
  }
  if (sel.Count() > 0 && (sel.Selected() < 0 || sel.Selected() >= sel.Count())) Fail("no entry selected");
  for (int i = 0; i < sel.Count(); ++i) {
    const presets::PresetChoice* choice = sel.ItemData(i);
    // Must come before the setting and the machine's name are read through these pointers.
    if (choice == nullptr || !InList(head, choice->machine)) Fail("an entry without its machine");
    // This range also keeps the setting to one digit, which the expected text below builds from
    // '0'.
    if (choice->setting < 2 || choice->setting > 6) Fail("an entry for a setting outside 2..6");
    // "<name>設定<n>", 設定 in Shift-JIS.
    std::string expected = std::string(choice->machine->name) + "\x90\xdd\x92\xe8" +
                           static_cast<char>('0' + choice->setting);
    if (sel.ItemText(i) != expected) Fail("an entry text that is not its machine's name and setting");
  }
  // The entries are separate allocations, deleted one by one. Their machine pointers dangle after
  // this call, so nothing may follow them from here on.
  presets::FreeMachines(head);
  for (int i = 0; i < sel.Count(); ++i) delete sel.ItemData(i);
  return 0;
}
