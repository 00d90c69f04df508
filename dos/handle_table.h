// The open files of a Dos by their DOS handles. A new file gets the lowest
// handle free from 5 on, as DOS gives them (0 to 4 are its standard devices).
// The table owns its files: one that leaves it without Close, or is still in
// it when the table ends, is closed by its destructor (host_file.h).
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "dos/dos.h"
#include "dos/host_file.h"

namespace dos {

class HandleTable {
 public:
  struct Entry {
    std::unique_ptr<HostFile> file;
    std::optional<uint32_t> stamp;  // set by SetStamp, given again at Close
    bool readOnlyDrive = false;     // opened on a drive that takes no writes
  };

  Handle Add(std::unique_ptr<HostFile> file, bool readOnlyDrive);
  // nullptr for a handle that is not open.
  Entry* Find(Handle handle);
  // Takes the handle's entry out of the table, freeing the handle; nullopt
  // for a handle that is not open.
  std::optional<Entry> Take(Handle handle);

  // Every open file, in the order of the handles.
  template <typename Visit>
  void ForEach(Visit visit) {
    for (auto& [handle, entry] : entries_) visit(*entry.file);
  }

 private:
  std::map<Handle, Entry> entries_;
};

}  // namespace dos
