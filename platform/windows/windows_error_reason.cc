/*
 * Puts a Windows error number into words for a message, from a table of phrases, with the bare
 * number as the fallback.
 */
#include "platform/windows/windows_error_reason.h"

#include <windows.h>

#include "dos/host_error_table.h"

namespace platform::windows {
namespace {

// Each text continues a sentence, hence the small first letter and no full stop. Errors that mean
// the same to the user share a wording, as the two for a full disk do.
constexpr dos::ReasonRow<DWORD> kReasons[] = {
    {ERROR_FILE_NOT_FOUND, "there is no such file"},
    {ERROR_PATH_NOT_FOUND, "a folder on its way does not exist"},
    {ERROR_ACCESS_DENIED, "permission is denied"},
    {ERROR_SHARING_VIOLATION, "another program has it open"},
    {ERROR_LOCK_VIOLATION, "another program has it locked"},
    {ERROR_WRITE_PROTECT, "the disk is write-protected"},
    {ERROR_DISK_FULL, "the disk is full"},
    {ERROR_HANDLE_DISK_FULL, "the disk is full"},
    {ERROR_FILE_EXISTS, "another file took its name"},
    {ERROR_ALREADY_EXISTS, "another file took its name"},
    {ERROR_FILENAME_EXCED_RANGE, "the name is too long"},
    {ERROR_INVALID_NAME, "the name is not one Windows takes"},
    {ERROR_TOO_MANY_OPEN_FILES, "too many files are open"},
    {ERROR_NOT_READY, "the drive is not ready"},
    {ERROR_CANT_RESOLVE_FILENAME, "a link stands where no link may be"},
};

}  // namespace

std::string WindowsErrorReason(uint32_t windowsError) {
  // A null pointer means that no row has this error.
  if (const char* text = dos::ReasonOf(kReasons, DWORD{windowsError})) return text;
  // Error 1295 has no row here, so it reads "Windows error 1295".
  return "Windows error " + std::to_string(windowsError);
}

}  // namespace platform::windows
