// The one allocation function of the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "engine/judge.h"

namespace engine {

// Largest array the engine asks for; far above what any accepted input needs.
constexpr int64_t kMaxArrayEntries = int64_t{1} << 28;

// Allocates n value-initialised entries with the global allocator and counts the
// allocation in allocations; empty when n is out of range, the allocator fails or the
// record's limit is reached.
template <class T>
std::unique_ptr<T[]> Allocate(Allocations& allocations, int64_t n) {
  const int64_t index = allocations.made++;
  if (allocations.failAfter >= 0 && index >= allocations.failAfter) return nullptr;
  if (n < 0 || n > kMaxArrayEntries) return nullptr;
  return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<size_t>(n)]());
}

// The same without initialising the entries, for an array its user fills before reading.
template <class T>
std::unique_ptr<T[]> AllocateUncleared(Allocations& allocations, int64_t n) {
  const int64_t index = allocations.made++;
  if (allocations.failAfter >= 0 && index >= allocations.failAfter) return nullptr;
  if (n < 0 || n > kMaxArrayEntries) return nullptr;
  return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<size_t>(n)]);
}

}  // namespace engine
