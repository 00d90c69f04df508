#include "platform/windows/windows_error.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace dos {
namespace {

TEST(WindowsErrorTest, MapsWindowsErrorsOntoDosCodes) {
  const struct {
    DWORD windowsError;
    WindowsOp op;
    ErrorCode code;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, WindowsOp::Open, kFileNotFound},
      {ERROR_FILE_NOT_FOUND, WindowsOp::Delete, kFileNotFound},
      {ERROR_FILE_NOT_FOUND, WindowsOp::ChangeDir, kPathNotFound},
      {ERROR_FILE_NOT_FOUND, WindowsOp::Create, kPathNotFound},
      {ERROR_PATH_NOT_FOUND, WindowsOp::Open, kPathNotFound},
      {ERROR_INVALID_NAME, WindowsOp::Create, kPathNotFound},
      {ERROR_FILENAME_EXCED_RANGE, WindowsOp::Create, kPathNotFound},
      {ERROR_INVALID_DRIVE, WindowsOp::ChangeDir, kPathNotFound},
      {ERROR_TOO_MANY_OPEN_FILES, WindowsOp::Open, kTooManyOpenFiles},
      {ERROR_ACCESS_DENIED, WindowsOp::Open, kAccessDenied},
      {ERROR_ACCESS_DENIED, WindowsOp::Stamp, kAccessDenied},
      {ERROR_SHARING_VIOLATION, WindowsOp::Open, kAccessDenied},
      {ERROR_LOCK_VIOLATION, WindowsOp::Write, kAccessDenied},
      {ERROR_FILE_EXISTS, WindowsOp::Create, kAccessDenied},
      {ERROR_ALREADY_EXISTS, WindowsOp::MakeDir, kAccessDenied},
      {ERROR_INVALID_HANDLE, WindowsOp::Write, kAccessDenied},
      {ERROR_INVALID_HANDLE, WindowsOp::Read, kAccessDenied},
      {ERROR_INVALID_HANDLE, WindowsOp::Close, kInvalidHandle},
      {ERROR_NEGATIVE_SEEK, WindowsOp::Seek, kInvalidFunction},
      {ERROR_INVALID_PARAMETER, WindowsOp::Seek, kInvalidFunction},
      {ERROR_WRITE_PROTECT, WindowsOp::Create, kWriteProtected},
      {ERROR_WRITE_PROTECT, WindowsOp::Write, kWriteProtected},
      {ERROR_NOT_READY, WindowsOp::Open, kDriveNotReady},
      {ERROR_BAD_NETPATH, WindowsOp::Open, kDriveNotReady},
      {ERROR_NETNAME_DELETED, WindowsOp::Read, kDriveNotReady},
      {ERROR_GEN_FAILURE, WindowsOp::Read, kGeneralFailure},
      {ERROR_CRC, WindowsOp::Read, kGeneralFailure},  // unknown to the table
      // A full disk shortens a write without an error, as on DOS; the data a
      // commit or close could not store is a short write.
      {ERROR_DISK_FULL, WindowsOp::Write, kOk},
      {ERROR_HANDLE_DISK_FULL, WindowsOp::Write, kOk},
      {1295, WindowsOp::Write, kOk},  // a disk quota ran out
      {ERROR_DISK_FULL, WindowsOp::Commit, kShortWrite},
      {ERROR_HANDLE_DISK_FULL, WindowsOp::Close, kShortWrite},
      {ERROR_DISK_FULL, WindowsOp::MakeDir, kAccessDenied},
      {1295, WindowsOp::Create, kAccessDenied},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowsErrorToDos(c.windowsError, c.op), c.code)
        << "error " << c.windowsError << " in operation " << static_cast<int>(c.op);
  }
}

}  // namespace
}  // namespace dos
