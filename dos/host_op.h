// What a Dos was doing when a call of its host failed. One host error can
// mean different DOS codes for different calls (a missing name is "file not
// found" for an open and "path not found" for a change of directory), so each
// host's table from its errors to DOS codes takes the operation with the error
// (platform/posix/host_error.h, platform/windows/windows_error.h).
#pragma once

namespace dos {

enum class HostOp {
  Open,
  Create,
  Read,
  Write,
  Seek,
  Close,
  Commit,
  Stamp,
  Attributes,
  Delete,
  Rename,
  ChangeDir,
  MakeDir,
  Lock
};

}  // namespace dos
