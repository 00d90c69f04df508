#include "platform/posix/host_error.h"

#include <cerrno>

#include "dos/host_error_table.h"

namespace platform::posix {

using dos::ErrorCode;
using dos::HostOp;

namespace {

// The first row that matches the errno and the operation decides.
constexpr dos::DosCodeRow<int> kMappings[] = {
    {ENOENT, dos::HostFailure::MissingName},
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
    {ENOSPC, dos::HostFailure::FullDisk},
    {EDQUOT, dos::HostFailure::FullDisk},
    {EFBIG, dos::HostFailure::FileTooLarge},
    {EBADF, dos::HostFailure::RefusedHandle},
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
