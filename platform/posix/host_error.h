// Host errors as DOS error codes: the one table from errno to DOS codes.
#pragma once

#include "dos/dos_error.h"
#include "dos/host_op.h"

namespace platform::posix {

// The DOS code for errno after a failed host call of op. A full disk during a
// write gives kOk: DOS then reports the bytes it stored and no error. An errno
// the table does not know is a critical error, kGeneralFailure.
dos::ErrorCode HostErrorToDos(int hostErrno, dos::HostOp op);

}  // namespace platform::posix
