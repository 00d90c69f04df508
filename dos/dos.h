// The DOS services the programs use: files, directories, drives, free space
// and the date. Paths are DOS paths in code page 437 ("C:\PBOOK\ZOV.EXE",
// "ZOV.EXE", "\PBOOK", "D:X"), resolved against the current drive and the
// current directory of each drive as DOS does.
//
// Every call reports its outcome as an ErrorCode (dos_error.h); nothing throws
// and nothing aborts. A failed call leaves its out-parameters unchanged unless
// its comment says otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_error.h"
#include "dos/dos_stamp.h"

namespace dos {

using Handle = int;

enum class Access : uint8_t { ReadOnly = 0, WriteOnly = 1, ReadWrite = 2 };
enum class SeekFrom : uint8_t { Start = 0, Current = 1, End = 2 };

// One entry of a folder as the host holds it, for ListDir.
struct DirEntry {
  enum class Kind : uint8_t {
    File,    // a plain file
    Folder,  // a folder, not reached through a link
    Link,    // a host link of any kind (a junction too), whatever it leads to
    Other,   // a pipe, a device, a socket
  };
  std::string name;  // the host's own name, in UTF-8: it need not be one DOS can hold
  Kind kind = Kind::Other;
};

// Which file of the host an open handle is, and how many names it has there.
struct FileIdentity {
  // The host's file system (POSIX: st_dev; Windows: the volume serial
  // number); 0 where the host cannot tell (Wine, for a file just created),
  // and then the file alone tells.
  uint64_t volume = 0;
  uint64_t file = 0;   // the file on it (POSIX: st_ino; Windows: file index)
  uint32_t links = 0;  // its names (hard links) on the host
  bool SameFileAs(const FileIdentity& other) const {
    return file == other.file && (volume == other.volume || volume == 0 || other.volume == 0);
  }
};

// Drives are numbered as DOS numbers them for the drive-number calls:
// 0 the current drive, 1 A:, 2 B:, ... 26 Z:. CurrentDrive and SelectDrive use
// 0 for A: instead, as the DOS calls 19h and 0Eh do.
class Dos {
 public:
  virtual ~Dos() = default;

  // Files -----------------------------------------------------------------
  // Opens an existing file. ReadWrite on a read-only file gives kAccessDenied.
  virtual ErrorCode Open(std::string_view path, Access access, Handle& handle) = 0;
  // Creates a file, or cuts an existing one to length 0, open for read and write.
  virtual ErrorCode Create(std::string_view path, Handle& handle) = 0;
  // Creates a new file, open for read and write, in one step with the check
  // that the name is free, as DOS's create-new call does: a name that exists
  // in any form (a file, a folder, a host link, even one that leads nowhere)
  // gives kFileExists and is left as it is, so nothing that another program
  // put there is ever written through. Otherwise it refuses as Create does.
  virtual ErrorCode CreateNew(std::string_view path, Handle& handle) = 0;
  // Reads up to count bytes; got < count at the end of the file is no error.
  virtual ErrorCode Read(Handle handle, void* buffer, uint32_t count, uint32_t& got) = 0;
  // Host extension, for the backward search of a file: found becomes the
  // offset of the last occurrence of pattern[0, length) whose bytes all lie
  // in [start, stop) of the open file, or -1. The range is searched from its
  // end in large segments (backward_search.h), and the search ends with the
  // first segment that holds a copy; the one below it may have been read
  // ahead meanwhile. A file that no longer reaches stop, cut short before or
  // while it is searched, gives kShortRead, whatever was found. The file
  // position is left anywhere. The default reads the segments with Seek and
  // Read, the next one on a thread of the search's own while one is
  // searched: no other call on the Dos runs meanwhile, and none of the
  // search's once it has returned.
  virtual ErrorCode FindLast(Handle handle, int64_t start, int64_t stop, const uint8_t* pattern,
                             uint16_t length, int64_t& found);
  // Writes count bytes; written < count (a full disk) is no error here, the
  // caller decides. A failing write may have written some bytes; written says how many.
  virtual ErrorCode Write(Handle handle, const void* buffer, uint32_t count, uint32_t& written) = 0;
  // Moves the file pointer; position receives the new offset from the start.
  virtual ErrorCode Seek(Handle handle, int64_t offset, SeekFrom from, int64_t& position) = 0;
  // Flushes the file's data to stable storage (DOS commit file).
  virtual ErrorCode Commit(Handle handle) = 0;
  virtual ErrorCode Close(Handle handle) = 0;
  // Locks the whole open file against every other handle, of this program or
  // another, that asks for the lock: exclusive, without waiting, and held
  // until Unlock or until the handle is closed. A file another handle holds
  // locked gives kLockViolation; the caller may try again. A file system that
  // takes no locks (a network one without its lock service) gives
  // kNotSupported. The lock is advisory on every host: it keeps out only
  // those who lock too; on Windows a locked file's bytes cannot be read or
  // written through other handles meanwhile. For a read, change and write of
  // a file that must not interleave with another program's.
  virtual ErrorCode Lock(Handle handle) = 0;
  // Ends the handle's lock; a handle that holds none is left as it is.
  virtual ErrorCode Unlock(Handle handle) = 0;
  // The file's packed date and time (dos_stamp.h), local time.
  virtual ErrorCode GetStamp(Handle handle, uint32_t& stamp) = 0;
  virtual ErrorCode SetStamp(Handle handle, uint32_t stamp) = 0;
  virtual ErrorCode Delete(std::string_view path) = 0;
  // Renames the file from to the name to in one step, replacing a file that
  // to already names: at every moment to names the old file, whole, or the
  // new one. Both lie on one drive, in practice in one folder. A to that
  // exists but is read-only or no plain file gives kAccessDenied and changes
  // nothing, as Create refuses it, so the rename makes no file replaceable that
  // could not be written; a missing from gives kFileNotFound. Where to is a
  // host link that stays inside its drive, the file it leads to is replaced.
  virtual ErrorCode Replace(std::string_view from, std::string_view to) = 0;
  // Marks the file path to be deleted should the program be ended from
  // outside (a signal, its console closed) before the mark is cleared; an
  // empty path clears it. One file is marked at a time: a new mark replaces
  // the last. The host's name for the file is worked out here, since the
  // deletion happens where little else may be done (a signal handler). For
  // the temporary file of a copy, so that an interrupted copy leaves nothing.
  virtual ErrorCode DeleteOnInterrupt(std::string_view path) = 0;
  // Whether two paths name one existing file, however each reaches it (other
  // spellings, two drive letters on one folder, links on the host). False when
  // either names no file.
  virtual bool SameFile(std::string_view first, std::string_view second) = 0;
  // Whether the open file handle is still the file that path names now: the
  // same file on the host (on POSIX its device and inode), however path
  // reaches it, not merely a file of the same name. False when path names no
  // file or handle is not open. A file replaced by another under its name (a
  // reinstallation) is no longer the same; one rewritten in place still is.
  virtual bool IsFileAt(Handle handle, std::string_view path) = 0;
  // Host extension: which file of the host the open handle is (FileIdentity),
  // asked of the handle itself, so it names what was opened whatever its
  // name leads to now. Two handles of one file give the same file; two files
  // that exist at once never do. For a program that must know a file it made
  // is the one it later opens again by name.
  virtual ErrorCode Identify(Handle handle, FileIdentity& identity) = 0;
  // Host extension: whether the file may be run as a program on this host.
  virtual ErrorCode GetExecutable(Handle handle, bool& executable) = 0;
  virtual ErrorCode SetExecutable(Handle handle, bool executable) = 0;

  // Drives and directories --------------------------------------------------
  // 0 is A:, 2 is C:, 25 is Z:.
  virtual uint8_t CurrentDrive() = 0;
  // Fails with kInvalidDrive for a letter that is not mounted; nothing changes then.
  virtual ErrorCode SelectDrive(uint8_t drive) = 0;
  // The current directory of a drive (0 current, 1 A:, ...) in the full form
  // "C:\PBOOK", with a trailing backslash only for a root ("C:\").
  virtual ErrorCode CurrentDir(uint8_t drive, std::string& path) = 0;
  // Changes the current directory of the path's drive; a path that begins with
  // a drive letter and a colon also selects that drive.
  virtual ErrorCode ChangeDir(std::string_view path) = 0;
  virtual ErrorCode MakeDir(std::string_view path) = 0;
  // Removes the folder path when it is empty, as DOS's remove-directory call
  // does. A folder that holds anything, a file, a host link (never followed:
  // neither the link nor what it leads to is removed), a drive's root and
  // anything on a read-only drive give kAccessDenied and change nothing; a
  // missing name gives kPathNotFound.
  virtual ErrorCode RemoveDir(std::string_view path) = 0;
  // Host extension: the entries of the folder path, without "." and "..", in
  // no particular order, each with its kind as the entry itself is (a link is
  // a Link, not what it leads to). path is reached as ChangeDir reaches it; a
  // missing folder or one that is no folder gives kPathNotFound.
  virtual ErrorCode ListDir(std::string_view path, std::vector<DirEntry>& entries) = 0;
  // Host extension: the host's path (UTF-8) of what path names, whether or not
  // it exists, as the host's user writes it, for reports and messages that
  // name the place on the host; the DOS error code that refuses path otherwise.
  virtual ErrorCode HostPath(std::string_view path, std::string& hostPath) = 0;
  // Free bytes of a drive (0 current, 1 A:, ...), clamped to 2147483647;
  // -1 for a drive that does not exist or whose free space cannot be read.
  virtual int32_t FreeBytes(uint8_t drive) = 0;

  // System ----------------------------------------------------------------
  virtual DosDate Today() = 0;
};

}  // namespace dos
