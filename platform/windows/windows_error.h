// Windows errors as DOS error codes: the one table from GetLastError values to
// DOS codes.
#pragma once

#include <cstdint>

#include "dos/dos_error.h"
#include "dos/host_op.h"

namespace platform::windows {

// The DOS code for a Windows error (GetLastError) after a failed call of op.
// A full disk during a write gives kOk: DOS then reports the bytes it stored
// and no error. An error the table does not know is a critical error,
// kGeneralFailure.
dos::ErrorCode WindowsErrorToDos(uint32_t windowsError, dos::HostOp op);

}  // namespace platform::windows
