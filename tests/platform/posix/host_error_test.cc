#include "platform/posix/host_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace dos {
namespace {

using platform::posix::HostErrorToDos;

TEST(HostErrorTest, MapsHostErrorsOntoDosCodes) {
  const struct {
    int hostErrno;
    HostOp op;
    ErrorCode code;
  } cases[] = {
      {ENOENT, HostOp::Open, kFileNotFound},
      {ENOENT, HostOp::Delete, kFileNotFound},
      {ENOENT, HostOp::ChangeDir, kPathNotFound},
      {ENOENT, HostOp::Create, kPathNotFound},
      {ENOTDIR, HostOp::Open, kPathNotFound},
      {ENAMETOOLONG, HostOp::Create, kPathNotFound},
      // Links that lead out of the drive or round in a loop.
      {EXDEV, HostOp::Open, kAccessDenied},
      {EXDEV, HostOp::Rename, kAccessDenied},
      {ELOOP, HostOp::Create, kAccessDenied},
      {ELOOP, HostOp::ChangeDir, kAccessDenied},
      {EMFILE, HostOp::Open, kTooManyOpenFiles},
      {ENFILE, HostOp::Create, kTooManyOpenFiles},
      {EACCES, HostOp::Open, kAccessDenied},
      {EPERM, HostOp::Stamp, kAccessDenied},
      {EISDIR, HostOp::Open, kAccessDenied},
      {EEXIST, HostOp::MakeDir, kAccessDenied},
      {EBADF, HostOp::Write, kAccessDenied},
      {EBADF, HostOp::Read, kAccessDenied},
      {EBADF, HostOp::Close, kInvalidHandle},
      {EINVAL, HostOp::Seek, kInvalidFunction},
      {EROFS, HostOp::Create, kWriteProtected},
      {EROFS, HostOp::Write, kWriteProtected},
      {ENXIO, HostOp::Open, kDriveNotReady},
      {ENODEV, HostOp::Read, kDriveNotReady},
      {EIO, HostOp::Read, kGeneralFailure},
      {EIO, HostOp::Close, kGeneralFailure},
      // A full disk shortens a write without an error, as on DOS; the data a
      // commit or close could not store is a short write.
      {ENOSPC, HostOp::Write, kOk},
      {EFBIG, HostOp::Write, kOk},
      {ENOSPC, HostOp::Commit, kShortWrite},
      {ENOSPC, HostOp::Close, kShortWrite},
      {ENOSPC, HostOp::MakeDir, kAccessDenied},
      {EDQUOT, HostOp::Create, kAccessDenied},
      // A file system without locks; elsewhere the errors mean a failure.
      {ENOLCK, HostOp::Lock, kNotSupported},
      {EOPNOTSUPP, HostOp::Lock, kNotSupported},
      {EBADF, HostOp::Lock, kInvalidHandle},
      {ENOLCK, HostOp::Write, kGeneralFailure},
      {ENOTSUP, HostOp::Stamp, kGeneralFailure},  // unknown to the table
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HostErrorToDos(c.hostErrno, c.op), c.code)
        << strerror(c.hostErrno) << " in operation " << static_cast<int>(c.op);
  }
}

}  // namespace
}  // namespace dos
