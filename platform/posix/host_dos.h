// Dos on the host file system: drive letters map to host folders (DriveMap),
// DOS names are matched case-insensitively against host names (an exact match
// first), and host errors become DOS error codes in one table.
//
// What every host's Dos does alike (the drives and current directories, the
// handle table, the decisions of every call on a path) is DosCore's (dos_core.h);
// this keeps what calls the host. The process's own working directory is
// never changed. Host descriptors are opened close-on-exec and owned by their
// handles; the destructor closes any still open.
//
// What the host gives DOS meaning for:
// - Paths are taken apart as ParseDosPath (dos_path.h) does; a name that
//   DOS refuses gives kPathNotFound, a device name kAccessDenied, a drive
//   that is not mounted kPathNotFound, a name too long for the host
//   kPathNotFound. A path never leads out of its drive's folder, however
//   host links are arranged: a link whose target stays inside the folder is
//   followed, and an open, create, delete, make-directory or directory change
//   that a link would lead out (or round in a loop) gives kAccessDenied.
//   Delete removes a link itself, never what it names.
// - A file or folder without any write permission is read-only, as with the
//   DOS attribute, even to the superuser; a folder that is takes no new names
//   and loses none (NameLook). Which call refuses which name (a folder or a
//   pipe to open, a read-only file to write or delete) is NameFlow's
//   (name_flow.h).
// - A full disk shortens a write without an error: written tells how far it
//   got, as DOS's write reports. Writing through a handle opened ReadOnly
//   gives kAccessDenied; an unknown or closed handle kInvalidHandle.
// - A date and time given by SetStamp holds even when the file is written
//   before it is closed. Stamps before 1980 read as 1980-01-01 00:00:00,
//   stamps after 2107 as 2107-12-31 23:59:58.
// - Lock is flock: it belongs to the handle's open file, so a second handle
//   of this program is refused it as another program is. Only those who lock
//   are kept out; reading and writing through other handles go on. A file
//   system without working locks (ENOLCK, EOPNOTSUPP: NFS without its lock
//   daemon) gives kNotSupported.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_core.h"
#include "dos/drive_map.h"
#include "platform/posix/confined_path.h"
#include "platform/posix/host_error.h"
#include "platform/posix/read_ahead.h"

namespace platform::posix {

class HostDos : public dos::DosCore {
 public:
  // Starts on the mounted drive whose root contains hostCwd most closely, in
  // the directory that hostCwd is on it; Z: (or the first mounted drive) and its
  // root when none does. hostCwd defaults to the process's working directory.
  explicit HostDos(dos::DriveMap drives, std::string hostCwd = {});

  // Searched through a mapping of the file (mapped_search.h).
  dos::ErrorCode FindLast(dos::Handle handle, int64_t start, int64_t stop, const uint8_t* pattern,
                          uint16_t length, int64_t& found) override;
  // Through host links wherever they lead, as the host's own stat does.
  bool SameFile(std::string_view first, std::string_view second) override;

  // The host path that a DOS path names, or the DOS error code that refuses it.
  dos::ErrorCode HostPath(std::string_view dosPath, std::string& hostPath) override;
  // How links are kept inside the drives: by the kernel where it can (the
  // default), or by the walk that hosts without openat2 get (for tests).
  void SetLinkConfinement(LinkConfinement how) { confinement_ = how; }

 private:
  // A DOS path found on the host: the drive it is on, its names from the
  // drive's root, and the host path; exists is false when the final name is
  // not there (hostPath then ends in that name as given, inside its folder).
  struct Resolved {
    uint8_t drive = 0;
    std::vector<std::string> names;
    std::string hostPath;
    std::string hostFolder;  // the folder holding the final name
    std::string root;        // the drive's host folder
    std::string relative;    // hostPath from root, host names separated by '/'
    bool exists = false;
  };
  // An open host descriptor, and a path found (host_dos.cc).
  class OpenFile;
  class Name;

  // Resolves path, confines it (following the last link as flow says) and
  // looks at its entry by descriptor.
  dos::ErrorCode FindName(std::string_view path, dos::NameFlow& flow,
                          std::unique_ptr<dos::HostName>& found) override;
  // op names the call, for the code of a folder that cannot be listed.
  dos::ErrorCode Resolve(std::string_view dosPath, dos::HostOp op, Resolved& resolved);
  // Finds resolved beneath its drive's folder (confined_path.h); a link that
  // leads out or round in a loop gives kAccessDenied.
  dos::ErrorCode Confine(const Resolved& resolved, bool followLast, dos::HostOp op,
                         ConfinedEntry& entry);
  // Drops what any handle of written's host file holds read ahead.
  void ForgetReadAheadOf(const OpenFile& written);
  OpenFile* Find(dos::Handle handle);

  dos::ErrorCode MarkForInterrupt(std::string_view path) override;
  void ClearInterruptMark() override;
  bool HasFolder(uint8_t drive) override;
  std::optional<uint64_t> HostFreeBytes(uint8_t drive) override;
  bool LocalNow(dos::LocalTime& now) override;

  LinkConfinement confinement_ = LinkConfinement::Kernel;
};

}  // namespace platform::posix
