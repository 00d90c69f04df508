#include "platform/windows/windows_error.h"

#include <windows.h>

#include <optional>

namespace platform::windows {

using dos::ErrorCode;
using dos::HostOp;
using dos::kAccessDenied;
using dos::kDriveNotReady;
using dos::kFileNotFound;
using dos::kGeneralFailure;
using dos::kInvalidFunction;
using dos::kInvalidHandle;
using dos::kOk;
using dos::kPathNotFound;
using dos::kShortWrite;
using dos::kTooManyOpenFiles;
using dos::kWriteProtected;

namespace {

// A quota on the disk ran out; not every SDK's headers name it.
constexpr DWORD kDiskQuotaExceeded = 1295;

struct Mapping {
  DWORD windowsError;
  std::optional<HostOp> op;  // none: every operation not listed before
  ErrorCode code;
};

// The first row that matches the error and the operation decides.
constexpr Mapping kMappings[] = {
    // A missing final name is "file not found" where a file is looked for; the
    // folders on the way are checked before, so elsewhere it is the path.
    {ERROR_FILE_NOT_FOUND, HostOp::Open, kFileNotFound},
    {ERROR_FILE_NOT_FOUND, HostOp::Delete, kFileNotFound},
    {ERROR_FILE_NOT_FOUND, std::nullopt, kPathNotFound},
    {ERROR_PATH_NOT_FOUND, std::nullopt, kPathNotFound},
    {ERROR_INVALID_DRIVE, std::nullopt, kPathNotFound},
    {ERROR_INVALID_NAME, std::nullopt, kPathNotFound},
    {ERROR_BAD_PATHNAME, std::nullopt, kPathNotFound},
    {ERROR_FILENAME_EXCED_RANGE, std::nullopt, kPathNotFound},
    {ERROR_DIRECTORY, std::nullopt, kPathNotFound},
    {ERROR_CANT_RESOLVE_FILENAME, std::nullopt, kPathNotFound},
    {ERROR_TOO_MANY_OPEN_FILES, std::nullopt, kTooManyOpenFiles},
    {ERROR_ACCESS_DENIED, std::nullopt, kAccessDenied},
    {ERROR_SHARING_VIOLATION, std::nullopt, kAccessDenied},
    {ERROR_LOCK_VIOLATION, std::nullopt, kAccessDenied},
    {ERROR_FILE_EXISTS, std::nullopt, kAccessDenied},
    {ERROR_ALREADY_EXISTS, std::nullopt, kAccessDenied},
    {ERROR_CANNOT_MAKE, std::nullopt, kAccessDenied},
    {ERROR_DIR_NOT_EMPTY, std::nullopt, kAccessDenied},
    {ERROR_CURRENT_DIRECTORY, std::nullopt, kAccessDenied},
    {ERROR_DELETE_PENDING, std::nullopt, kAccessDenied},
    {ERROR_PRIVILEGE_NOT_HELD, std::nullopt, kAccessDenied},
    {ERROR_USER_MAPPED_FILE, std::nullopt, kAccessDenied},
    // A full disk: DOS's write stores fewer bytes and reports no error (the
    // count tells); data that did not reach the disk at a commit or close is a
    // short write; a file or folder that cannot be made is refused, as DOS
    // refuses one in a full directory.
    {ERROR_DISK_FULL, HostOp::Write, kOk},
    {ERROR_HANDLE_DISK_FULL, HostOp::Write, kOk},
    {kDiskQuotaExceeded, HostOp::Write, kOk},
    {ERROR_FILE_TOO_LARGE, HostOp::Write, kOk},
    {ERROR_DISK_FULL, HostOp::Create, kAccessDenied},
    {ERROR_DISK_FULL, HostOp::MakeDir, kAccessDenied},
    {ERROR_HANDLE_DISK_FULL, HostOp::Create, kAccessDenied},
    {ERROR_HANDLE_DISK_FULL, HostOp::MakeDir, kAccessDenied},
    {kDiskQuotaExceeded, HostOp::Create, kAccessDenied},
    {kDiskQuotaExceeded, HostOp::MakeDir, kAccessDenied},
    {ERROR_DISK_FULL, std::nullopt, kShortWrite},
    {ERROR_HANDLE_DISK_FULL, std::nullopt, kShortWrite},
    {kDiskQuotaExceeded, std::nullopt, kShortWrite},
    {ERROR_FILE_TOO_LARGE, std::nullopt, kShortWrite},
    // Handles map to live Windows handles, so a refused handle was opened
    // without the access asked for, as when writing to a read-only handle.
    {ERROR_INVALID_HANDLE, HostOp::Read, kAccessDenied},
    {ERROR_INVALID_HANDLE, HostOp::Write, kAccessDenied},
    {ERROR_INVALID_HANDLE, std::nullopt, kInvalidHandle},
    {ERROR_INVALID_FUNCTION, std::nullopt, kInvalidFunction},
    {ERROR_INVALID_PARAMETER, std::nullopt, kInvalidFunction},
    {ERROR_NEGATIVE_SEEK, std::nullopt, kInvalidFunction},
    {ERROR_NOT_SUPPORTED, std::nullopt, kInvalidFunction},
    {ERROR_WRITE_PROTECT, std::nullopt, kWriteProtected},
    {ERROR_NOT_READY, std::nullopt, kDriveNotReady},
    {ERROR_BAD_UNIT, std::nullopt, kDriveNotReady},
    {ERROR_DEV_NOT_EXIST, std::nullopt, kDriveNotReady},
    {ERROR_BAD_NETPATH, std::nullopt, kDriveNotReady},
    {ERROR_NETNAME_DELETED, std::nullopt, kDriveNotReady},
    {ERROR_UNEXP_NET_ERR, std::nullopt, kDriveNotReady},
    {ERROR_GEN_FAILURE, std::nullopt, kGeneralFailure},
};

}  // namespace

ErrorCode WindowsErrorToDos(uint32_t windowsError, HostOp op) {
  for (const Mapping& mapping : kMappings) {
    if (mapping.windowsError == windowsError && (!mapping.op || *mapping.op == op))
      return mapping.code;
  }
  // Whatever else Windows reports is, to DOS, a failure of the device.
  return kGeneralFailure;
}

}  // namespace platform::windows
