// A DOS path as a host's Dos found it for one call of a DosCore (dos_core.h),
// once NameFlow (name_flow.h) let it pass: the place of its last name, held as
// the host holds it (on POSIX its folder open by descriptor), so that the call
// uses what was looked at. Each call makes the one change of the Dos call of
// its name and gives the DOS code that Dos states for it; what the flow
// decided before never reaches it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/host_file.h"
#include "dos/name_flow.h"

namespace dos {

class HostName {
 public:
  virtual ~HostName() = default;

  // The path's names from its drive's root (code page 437).
  virtual const std::vector<std::string>& DosNames() const = 0;
  // Opens the file with access. Where flow makes a file (NameFlow::MakesFile),
  // a free name is made in one step with the check that it is free (one taken
  // since the look gives flow.OnTaken()), and an existing file is checked
  // again on what was opened, then cut to length 0.
  virtual ErrorCode Open(Access access, const NameFlow& flow, std::unique_ptr<HostFile>& file) = 0;
  virtual ErrorCode Delete() = 0;
  virtual ErrorCode MakeFolder() = 0;
  virtual ErrorCode RemoveFolder() = 0;
  // Renames the file to the name of target, a name of the same host's, in one
  // step, replacing the file there.
  virtual ErrorCode RenameTo(HostName& target) = 0;
  virtual ErrorCode List(std::vector<DirEntry>& entries) = 0;
  // Which file of the host it is, as HostFile::Identify tells for a handle.
  virtual ErrorCode Identify(FileIdentity& identity) = 0;
};

}  // namespace dos
