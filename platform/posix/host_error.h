// Host errors as DOS error codes: the one table from errno to DOS codes.
#pragma once

#include "dos/dos_error.h"

namespace dos {

// What was being done when the host call failed; an errno can mean different
// DOS codes for different calls (ENOENT is "file not found" for an open and
// "path not found" for a change of directory).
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
  ChangeDir,
  MakeDir,
  Rename
};

// The DOS code for errno after a failed host call of op. A full disk during a
// write gives kOk: DOS then reports the bytes it stored and no error. An errno
// the table does not know is a critical error, kGeneralFailure.
ErrorCode HostErrorToDos(int hostErrno, HostOp op);

}  // namespace dos
