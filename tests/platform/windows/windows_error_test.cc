/*
 * Checks the translation of Windows error numbers into DOS error codes, which depends on the
 * operation that failed as well as on the number. A table pairs an error and an operation with the
 * code expected, and one loop passes each row to WindowsErrorToDos and compares. The rows do not
 * depend on one another, so their order carries no meaning.
 */
#include "platform/windows/windows_error.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace dos {
namespace {

using platform::windows::WindowsErrorToDos;

// One error can stand under several operations with different answers, so a change made for one
// operation must leave the others alone. ERROR_DISK_FULL, for example, is kOk for Write,
// kShortWrite for Commit and kAccessDenied for MakeDir.
TEST(WindowsErrorTest, MapsWindowsErrorsOntoDosCodes) {
  const struct {
    DWORD windowsError;
    // Half of the lookup key, not a label: ERROR_INVALID_HANDLE is kInvalidHandle on Close but
    // kAccessDenied on Read and Write.
    HostOp op;
    ErrorCode code;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, HostOp::Open, kFileNotFound},
      {ERROR_FILE_NOT_FOUND, HostOp::Delete, kFileNotFound},
      {ERROR_FILE_NOT_FOUND, HostOp::ChangeDir, kPathNotFound},
      {ERROR_FILE_NOT_FOUND, HostOp::Create, kPathNotFound},
      {ERROR_PATH_NOT_FOUND, HostOp::Open, kPathNotFound},
      {ERROR_INVALID_NAME, HostOp::Create, kPathNotFound},
      {ERROR_FILENAME_EXCED_RANGE, HostOp::Create, kPathNotFound},
      {ERROR_INVALID_DRIVE, HostOp::ChangeDir, kPathNotFound},
      {ERROR_TOO_MANY_OPEN_FILES, HostOp::Open, kTooManyOpenFiles},
      {ERROR_ACCESS_DENIED, HostOp::Open, kAccessDenied},
      {ERROR_ACCESS_DENIED, HostOp::Stamp, kAccessDenied},
      {ERROR_SHARING_VIOLATION, HostOp::Open, kAccessDenied},
      {ERROR_LOCK_VIOLATION, HostOp::Write, kAccessDenied},
      // A share whose server takes no locks; elsewhere it is a refused call.
      {ERROR_NOT_SUPPORTED, HostOp::Lock, kNotSupported},
      {ERROR_NOT_SUPPORTED, HostOp::Read, kInvalidFunction},
      {ERROR_FILE_EXISTS, HostOp::Create, kAccessDenied},
      {ERROR_ALREADY_EXISTS, HostOp::MakeDir, kAccessDenied},
      {ERROR_INVALID_HANDLE, HostOp::Write, kAccessDenied},
      {ERROR_INVALID_HANDLE, HostOp::Read, kAccessDenied},
      {ERROR_INVALID_HANDLE, HostOp::Close, kInvalidHandle},
      {ERROR_NEGATIVE_SEEK, HostOp::Seek, kInvalidFunction},
      {ERROR_INVALID_PARAMETER, HostOp::Seek, kInvalidFunction},
      {ERROR_WRITE_PROTECT, HostOp::Create, kWriteProtected},
      {ERROR_WRITE_PROTECT, HostOp::Write, kWriteProtected},
      {ERROR_NOT_READY, HostOp::Open, kDriveNotReady},
      {ERROR_BAD_NETPATH, HostOp::Open, kDriveNotReady},
      {ERROR_NETNAME_DELETED, HostOp::Read, kDriveNotReady},
      {ERROR_GEN_FAILURE, HostOp::Read, kGeneralFailure},
      {ERROR_CRC, HostOp::Read, kGeneralFailure},  // unknown to the table
      // A full disk shortens a write without an error, as on DOS; the data a
      // commit or close could not store is a short write.
      {ERROR_DISK_FULL, HostOp::Write, kOk},
      {ERROR_HANDLE_DISK_FULL, HostOp::Write, kOk},
      {1295, HostOp::Write, kOk},  // a disk quota ran out
      {ERROR_DISK_FULL, HostOp::Commit, kShortWrite},
      {ERROR_HANDLE_DISK_FULL, HostOp::Close, kShortWrite},
      {ERROR_DISK_FULL, HostOp::MakeDir, kAccessDenied},
      {1295, HostOp::Create, kAccessDenied},
  };
  for (const auto& c : cases) {
    // EXPECT lets the remaining rows run after a mismatch. The operation is printed as its integer
    // value, so a failure is matched to its row by number.
    EXPECT_EQ(WindowsErrorToDos(c.windowsError, c.op), c.code)
        << "error " << c.windowsError << " in operation " << static_cast<int>(c.op);
  }
}

}  // namespace
}  // namespace dos
