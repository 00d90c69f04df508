// Dos on Windows: drive letters map to Windows folders (DriveMap, by default
// the real drives: windows_drive_map.h), files go through the wide Win32 calls,
// and Windows errors become DOS error codes in one table (windows_error.h).
//
// What every host's Dos does alike (the drives and current directories, the
// handle table, the decisions of every call on a path) is DosCore's (dos_core.h);
// this keeps what calls Windows. The process's own current directory is never
// changed. Windows handles are owned by their DOS handles; the destructor
// closes any still open. Making one turns off
// Windows' dialogs for drives without a disk in the whole process (such a
// drive then answers with a DOS error code), and installs the handler that
// deletes the file DeleteOnInterrupt marks when the program is ended from
// outside (close_cleanup.h): make it before the console takes over.
//
// What Windows gives DOS meaning for:
// - Paths are taken apart as ParseDosPath (dos_path.h) does; a name that DOS
//   refuses gives kPathNotFound, a device name kAccessDenied (Windows' own
//   devices too: COM5-COM9, LPT4-LPT9, CONIN$, CONOUT$, CLOCK$), a drive that
//   is not mounted or whose folder is not there kPathNotFound, a name too long
//   for Windows kPathNotFound. Names match as Windows matches them, without
//   regard to case; trailing dots and blanks of a name are dropped as Windows
//   drops them ("READ.ME." is "READ.ME"), so nothing is made that Windows'
//   own programs could not name.
// - A path never reaches a file or folder outside its drive's folder, however
//   links or junctions lead: a link or junction that stays inside is followed,
//   and any use of a path that one would lead out gives kAccessDenied, Delete
//   of such a link too (under Wine, deleting a host link deletes what it
//   leads to).
// - A file with the read-only attribute is read-only, even where Windows
//   would let the caller write anyway; folders follow their access rights
//   only (Windows gives a folder's read-only attribute no meaning for its
//   files). Which call refuses which name is NameFlow's (name_flow.h); what
//   is opened must be a file on a disk, else kAccessDenied.
// - A full disk shortens a write without an error: written tells how far it
//   got, as DOS's write reports. Writing through a handle opened ReadOnly
//   gives kAccessDenied; an unknown or closed handle kInvalidHandle.
// - Stamps are the last-write time in local time, with the summer-time rule of
//   their own date. A date and time given by SetStamp holds even when the file
//   is written before it is closed; SetStamp needs a handle opened for
//   writing. Stamps before 1980 read as 1980-01-01 00:00:00, stamps after 2107
//   as 2107-12-31 23:59:58.
// - A file is executable when Windows runs it by its name: .EXE, .COM, .BAT
//   and .CMD. SetExecutable cannot change that and leaves the file as it is.
// - Lock is LockFileEx over the whole file. Windows enforces it: while one
//   handle holds it, reading or writing the file through any other handle
//   fails (kAccessDenied), not only locking it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_core.h"
#include "dos/drive_map.h"
#include "platform/windows/windows_error.h"

namespace platform::windows {

class WindowsDos : public dos::DosCore {
 public:
  // Starts on the mounted drive whose folder holds hostCwd most closely, in the
  // directory that hostCwd is on it; C: (or the first mounted drive) and its
  // root when none does. hostCwd is a Windows path in UTF-8 and defaults to the
  // process's current directory. Drive folders are full Windows paths in UTF-8.
  explicit WindowsDos(dos::DriveMap drives, std::string hostCwd = {});
  WindowsDos(const WindowsDos&) = delete;
  WindowsDos& operator=(const WindowsDos&) = delete;

  // The Windows path (UTF-8, as the user writes it: "C:\DOS\ZOV.EXE", not
  // in the "\\?\" form the calls get) that a DOS path names, for messages,
  // or the DOS error code that refuses it.
  dos::ErrorCode HostPath(std::string_view dosPath, std::string& hostPath) override;
  // For tests, SetBeforeCreate (dos_core.h) runs between finding where a new file goes
  // and creating it, where another program may swap a folder on the way for a
  // link that leads out of the drive; a file that then lands outside is
  // removed again.

 private:
  // A drive's folder: the path the names are put after, and where it really
  // is once links are followed, which everything reached must lie in.
  struct Root {
    std::wstring path;
    std::wstring finalPath;
  };
  // A DOS path found on Windows: the drive it is on, its names from the
  // drive's root, and the Windows path; exists is false when the final name is
  // not there (hostPath then ends in that name, inside hostFolder).
  struct Resolved {
    uint8_t drive = 0;
    std::vector<std::string> names;
    std::wstring hostPath;
    std::wstring hostFolder;  // the folder holding the final name
    std::wstring rootFinalPath;
    uint32_t attributes = 0;  // of the final name, when it exists
    bool exists = false;
  };
  // An open Windows handle, and a path found (windows_dos.cc).
  class OpenFile;
  class Name;

  // Resolves path and looks at its attributes.
  dos::ErrorCode FindName(std::string_view path, dos::NameFlow& flow,
                          std::unique_ptr<dos::HostName>& found) override;
  std::optional<Root> RootOf(uint8_t drive);
  // op names the call, for the code of a path that cannot be looked at.
  dos::ErrorCode Resolve(std::string_view dosPath, dos::HostOp op, Resolved& resolved);

  dos::ErrorCode MarkForInterrupt(std::string_view path) override;
  void ClearInterruptMark() override;
  bool HasFolder(uint8_t drive) override { return RootOf(drive).has_value(); }
  std::optional<uint64_t> HostFreeBytes(uint8_t drive) override;
  bool LocalNow(dos::LocalTime& now) override;
};

}  // namespace platform::windows
