// The decisions that a call on a DOS path takes alike on every host, asked by
// the host at each step as it finds the path and uses what it found:
// - once the path is found on its drive (OnFound): a missing last name gives
//   the calls that need one kFileNotFound (Open, Delete, the source of a
//   rename, a name asked which file it is) or kPathNotFound (RemoveDir, a
//   folder to enter or list); a call that changes the drive gives
//   kAccessDenied on a read-only drive, after a missing name;
// - once the host looked at the last name (OnLook, NameLook): only a plain
//   file is opened, cut, renamed or renamed over, and one with the read-only
//   attribute only read; a folder and a read-only file are not deleted; a
//   name that exists is never made again (CreateNew kFileExists, MakeDir
//   kAccessDenied); only an empty folder that is no link and no drive's root
//   is removed; a folder the host marks read-only takes no new names and
//   loses none; a folder to enter or list must be one (kPathNotFound);
// - when the host made a free name in one step with the check that it is free
//   and found it taken since the look (OnTaken): CreateNew kFileExists, every
//   other call kAccessDenied.
// Nothing here calls the host; the host gives every answer that is not kOk
// as the call's result and stops there.
#pragma once

#include <cstdint>
#include <functional>

#include "dos/dos_error.h"
#include "dos/drive_map.h"
#include "dos/host_op.h"

namespace dos {

// What the host found at the last name of a path: the entry itself where the
// call takes a link as it is, else what a link there leads to
// (NameFlow::FollowsLink).
struct NameLook {
  bool exists = false;
  bool root = false;       // the drive's root itself
  bool plainFile = false;  // a plain file: no folder, pipe or device
  bool folder = false;
  bool link = false;      // a host link or junction, taken as it is
  bool readOnly = false;  // as the host marks a read-only file or folder
  // The folder holding the name takes no new names and loses none.
  bool inReadOnlyFolder = false;
};

enum class NameCall : uint8_t {
  OpenToRead,
  OpenToWrite,  // for writing, or for reading and writing
  Create,
  CreateNew,
  Delete,
  RenameFrom,  // the file that a rename moves
  RenameTo,    // the name it takes
  MakeDir,
  RemoveDir,
  FindFolder,  // a folder to enter or list
  Identify,    // anything, to be asked which file it is
};

class NameFlow {
 public:
  // drives tell which drive is read-only; beforeMaking, when set, runs once a
  // file of Create or CreateNew is to be made, where another program may swap
  // what the name holds (for tests). Both outlive the flow.
  NameFlow(NameCall call, const DriveMap& drives, const std::function<void()>& beforeMaking)
      : call_(call), drives_(drives), beforeMaking_(beforeMaking) {}

  NameCall Call() const { return call_; }
  // The host operation the call is, for the codes of the host's errors.
  HostOp Op() const;
  // Whether a host link in the last place is followed to what it leads to
  // (kept inside the drive), or is the entry the call takes: Delete removes
  // a link itself, never what it names, and neither RemoveDir nor MakeDir
  // nor the source of a rename goes through one.
  bool FollowsLink() const;
  // Whether the call makes a free name a file and cuts an existing one to
  // length 0 (Create, CreateNew), rather than opening only what exists.
  bool MakesFile() const;

  // Once the path is found on drive (0 A:, ...); exists says whether its last
  // name is there.
  ErrorCode OnFound(uint8_t drive, bool exists);
  // Once the host looked at the last name.
  ErrorCode OnLook(const NameLook& look) const;
  ErrorCode OnTaken() const { return call_ == NameCall::CreateNew ? kFileExists : kAccessDenied; }

  // The drive that OnFound was given.
  uint8_t Drive() const { return drive_; }
  bool OnReadOnlyDrive() const { return drives_.IsReadOnly(static_cast<char>('A' + drive_)); }

 private:
  NameCall call_;
  const DriveMap& drives_;
  const std::function<void()>& beforeMaking_;
  uint8_t drive_ = 0;
};

}  // namespace dos
