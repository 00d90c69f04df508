// Windows errors as DOS error codes: the one table from GetLastError values to
// DOS codes.
#pragma once

#include <cstdint>

#include "dos/dos_error.h"

namespace dos {

// What was being done when the Windows call failed; one error can mean
// different DOS codes for different calls (ERROR_FILE_NOT_FOUND is "file not
// found" for an open and "path not found" for a change of directory).
enum class WindowsOp {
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
  MakeDir
};

// The DOS code for a Windows error (GetLastError) after a failed call of op.
// A full disk during a write gives kOk: DOS then reports the bytes it stored
// and no error. An error the table does not know is a critical error,
// kGeneralFailure.
ErrorCode WindowsErrorToDos(uint32_t windowsError, WindowsOp op);

}  // namespace dos
