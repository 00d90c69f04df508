/*
 * Keeps the open files in a map ordered by handle: Add moves a file in, Find lends a pointer to
 * its entry, and Take hands the entry over.
 */
#include "dos/handle_table.h"

#include <utility>

namespace dos {

namespace {

constexpr Handle kFirstHandle = 5;  // 0..4 are DOS's standard devices

}  // namespace

Handle HandleTable::Add(std::unique_ptr<HostFile> file, bool readOnlyDrive) {
  // With 5 and 7 open, the search stops at 6.
  Handle handle = kFirstHandle;
  while (entries_.count(handle) != 0) ++handle;
  entries_[handle] = Entry{std::move(file), std::nullopt, readOnlyDrive};
  return handle;
}

HandleTable::Entry* HandleTable::Find(Handle handle) {
  const auto it = entries_.find(handle);
  return it == entries_.end() ? nullptr : &it->second;
}

std::optional<HandleTable::Entry> HandleTable::Take(Handle handle) {
  const auto it = entries_.find(handle);
  if (it == entries_.end()) return std::nullopt;
  // Moved out before the erase, which would otherwise destroy the file with its entry.
  Entry entry = std::move(it->second);
  entries_.erase(it);
  return entry;
}

}  // namespace dos
