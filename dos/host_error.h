// Host errors as DOS error codes: the one table from errno to DOS codes.
#pragma once

#include "dos/dos_error.h"

namespace dos {

// What was being done when the host call failed; an errno can mean different
// DOS codes for different calls (ENOENT is "file not found" for an open and
// "path not found" for a change of directory).
enum class HostOp { Open, Create, Read, Write, Seek, Close, Commit, Stamp, Delete, ChangeDir, MakeDir };

ErrorCode HostErrorToDos(int hostErrno, HostOp op);

}  // namespace dos
