#include "program/output_reader.h"

#include <windows.h>

#include <cerrno>

namespace program {

bool OutputReaderGone(int error) {
  // The C runtime turns a write into a pipe without a reader into EPIPE or,
  // for a code it does not know, EINVAL. The code of the failed WriteFile is
  // still the last error: ERROR_NO_DATA on Windows, ERROR_PIPE_NOT_CONNECTED
  // under Wine, ERROR_BROKEN_PIPE from some writers.
  const DWORD last = GetLastError();
  if (last == ERROR_NO_DATA || last == ERROR_PIPE_NOT_CONNECTED || last == ERROR_BROKEN_PIPE)
    return true;
  return (error == EPIPE || error == EINVAL) &&
         GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_PIPE;
}

}  // namespace program
