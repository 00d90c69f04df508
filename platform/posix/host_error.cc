#include "platform/posix/host_error.h"

#include <cerrno>

#include "dos/host_error_table.h"

namespace platform::posix {

using dos::ErrorCode;
using dos::HostOp;

namespace {

// The first row that matches the errno and the operation decides.
constexpr dos::DosCodeRow<int> kMappings[] = {
    // A missing final name is "file not found" where a file is looked for; the
    // folders on the way are checked before, so elsewhere it is the path.
    {ENOENT, HostOp::Open, dos::kFileNotFound},
    {ENOENT, HostOp::Delete, dos::kFileNotFound},
    {ENOENT, std::nullopt, dos::kPathNotFound},
    {ENOTDIR, std::nullopt, dos::kPathNotFound},
    {ENAMETOOLONG, std::nullopt, dos::kPathNotFound},
    // A host link on the way that leads out of the drive (EXDEV, as the
    // confined walk reports it) or round in a loop, or one put where a name is
    // opened without following links (ELOOP), is refused: the name may not be
    // used, as DOS refuses a name it will not give out. Only the calls that
    // take a path meet these.
    {EXDEV, std::nullopt, dos::kAccessDenied},
    {ELOOP, std::nullopt, dos::kAccessDenied},
    // A file system that takes no locks: NFS without its lock daemon, and
    // those that leave locks out altogether.
    {ENOLCK, HostOp::Lock, dos::kNotSupported},
    {EOPNOTSUPP, HostOp::Lock, dos::kNotSupported},
    {EMFILE, std::nullopt, dos::kTooManyOpenFiles},
    {ENFILE, std::nullopt, dos::kTooManyOpenFiles},
    {EACCES, std::nullopt, dos::kAccessDenied},
    {EPERM, std::nullopt, dos::kAccessDenied},
    {EISDIR, std::nullopt, dos::kAccessDenied},
    {EEXIST, std::nullopt, dos::kAccessDenied},
    {ENOTEMPTY, std::nullopt, dos::kAccessDenied},
    {ETXTBSY, std::nullopt, dos::kAccessDenied},
    {EBUSY, std::nullopt, dos::kAccessDenied},
    // A full disk: DOS's write stores fewer bytes and reports no error (the
    // count tells); data that did not reach the disk at a commit or close is a
    // short write; a file or folder that cannot be made is refused, as DOS
    // refuses one in a full directory.
    {ENOSPC, HostOp::Write, dos::kOk},
    {EDQUOT, HostOp::Write, dos::kOk},
    {EFBIG, HostOp::Write, dos::kOk},
    {ENOSPC, HostOp::Create, dos::kAccessDenied},
    {ENOSPC, HostOp::MakeDir, dos::kAccessDenied},
    {ENOSPC, std::nullopt, dos::kShortWrite},
    {EDQUOT, HostOp::Create, dos::kAccessDenied},
    {EDQUOT, HostOp::MakeDir, dos::kAccessDenied},
    {EDQUOT, std::nullopt, dos::kShortWrite},
    {EFBIG, std::nullopt, dos::kShortWrite},
    // Handles map to live descriptors, so a refused descriptor was opened
    // without the access asked for, as when writing to a read-only handle.
    {EBADF, HostOp::Read, dos::kAccessDenied},
    {EBADF, HostOp::Write, dos::kAccessDenied},
    {EBADF, std::nullopt, dos::kInvalidHandle},
    {EINVAL, std::nullopt, dos::kInvalidFunction},
    {EROFS, std::nullopt, dos::kWriteProtected},
    {ENXIO, std::nullopt, dos::kDriveNotReady},
    {ENODEV, std::nullopt, dos::kDriveNotReady},
    {ENOMEDIUM, std::nullopt, dos::kDriveNotReady},
    {EIO, std::nullopt, dos::kGeneralFailure},
};

}  // namespace

ErrorCode HostErrorToDos(int hostErrno, HostOp op) {
  return dos::DosCodeOf(kMappings, hostErrno, op);
}

}  // namespace platform::posix
