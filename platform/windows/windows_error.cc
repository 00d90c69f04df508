/*
 * Turns the number of a failed Windows call into the DOS code that a DOS program gets to see.
 * WindowsErrorToDos hands one constant table, kMappings, to the lookup shared through
 * dos/host_error_table.h and keeps no state. A row gives either a DOS code outright or only a kind
 * of failure, whose code is settled by that lookup. Rows with std::nullopt for the operation serve
 * whichever operation failed, so a row for one operation has to stand above the general row of the
 * same error.
 */
#include "platform/windows/windows_error.h"

#include <windows.h>

#include "dos/host_error_table.h"

namespace platform::windows {

using dos::ErrorCode;
using dos::HostOp;

namespace {

// A quota on the disk ran out; not every SDK's headers name it.
constexpr DWORD kDiskQuotaExceeded = 1295;

// The first row that matches the error and the operation decides.
constexpr dos::DosCodeRow<DWORD> kMappings[] = {
    {ERROR_FILE_NOT_FOUND, dos::HostFailure::MissingName},
    {ERROR_PATH_NOT_FOUND, std::nullopt, dos::kPathNotFound},
    {ERROR_INVALID_DRIVE, std::nullopt, dos::kPathNotFound},
    {ERROR_INVALID_NAME, std::nullopt, dos::kPathNotFound},
    {ERROR_BAD_PATHNAME, std::nullopt, dos::kPathNotFound},
    {ERROR_FILENAME_EXCED_RANGE, std::nullopt, dos::kPathNotFound},
    {ERROR_DIRECTORY, std::nullopt, dos::kPathNotFound},
    {ERROR_CANT_RESOLVE_FILENAME, std::nullopt, dos::kPathNotFound},
    {ERROR_TOO_MANY_OPEN_FILES, std::nullopt, dos::kTooManyOpenFiles},
    {ERROR_ACCESS_DENIED, std::nullopt, dos::kAccessDenied},
    {ERROR_SHARING_VIOLATION, std::nullopt, dos::kAccessDenied},
    {ERROR_LOCK_VIOLATION, std::nullopt, dos::kAccessDenied},
    {ERROR_FILE_EXISTS, std::nullopt, dos::kAccessDenied},
    {ERROR_ALREADY_EXISTS, std::nullopt, dos::kAccessDenied},
    {ERROR_CANNOT_MAKE, std::nullopt, dos::kAccessDenied},
    {ERROR_DIR_NOT_EMPTY, std::nullopt, dos::kAccessDenied},
    {ERROR_CURRENT_DIRECTORY, std::nullopt, dos::kAccessDenied},
    {ERROR_DELETE_PENDING, std::nullopt, dos::kAccessDenied},
    {ERROR_PRIVILEGE_NOT_HELD, std::nullopt, dos::kAccessDenied},
    {ERROR_USER_MAPPED_FILE, std::nullopt, dos::kAccessDenied},
    {ERROR_DISK_FULL, dos::HostFailure::FullDisk},
    {ERROR_HANDLE_DISK_FULL, dos::HostFailure::FullDisk},
    {kDiskQuotaExceeded, dos::HostFailure::FullDisk},
    {ERROR_FILE_TOO_LARGE, dos::HostFailure::FileTooLarge},
    {ERROR_INVALID_HANDLE, dos::HostFailure::RefusedHandle},
    {ERROR_INVALID_FUNCTION, std::nullopt, dos::kInvalidFunction},
    {ERROR_INVALID_PARAMETER, std::nullopt, dos::kInvalidFunction},
    {ERROR_NEGATIVE_SEEK, std::nullopt, dos::kInvalidFunction},
    // A share whose server takes no locks.
    {ERROR_NOT_SUPPORTED, HostOp::Lock, dos::kNotSupported},
    {ERROR_NOT_SUPPORTED, std::nullopt, dos::kInvalidFunction},
    {ERROR_WRITE_PROTECT, std::nullopt, dos::kWriteProtected},
    {ERROR_NOT_READY, std::nullopt, dos::kDriveNotReady},
    {ERROR_BAD_UNIT, std::nullopt, dos::kDriveNotReady},
    {ERROR_DEV_NOT_EXIST, std::nullopt, dos::kDriveNotReady},
    {ERROR_BAD_NETPATH, std::nullopt, dos::kDriveNotReady},
    {ERROR_NETNAME_DELETED, std::nullopt, dos::kDriveNotReady},
    {ERROR_UNEXP_NET_ERR, std::nullopt, dos::kDriveNotReady},
    {ERROR_GEN_FAILURE, std::nullopt, dos::kGeneralFailure},
};

}  // namespace

// The caller hands in the number, so it must take GetLastError before another Windows call
// replaces it. ERROR_NOT_SUPPORTED shows what op does: with HostOp::Lock the first of its two rows
// gives kNotSupported, with another operation the second gives kInvalidFunction; swapped, the
// general row would hide the one for Lock.
ErrorCode WindowsErrorToDos(uint32_t windowsError, HostOp op) {
  // The rows are keyed by DWORD, a type of its own beside uint32_t though both have 32 bits, so
  // the braces give the key the rows' type and lose no value.
  return dos::DosCodeOf(kMappings, DWORD{windowsError}, op);
}

}  // namespace platform::windows
