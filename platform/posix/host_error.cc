#include "platform/posix/host_error.h"

#include <cerrno>
#include <optional>

namespace platform::posix {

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

struct Mapping {
  int hostErrno;
  std::optional<HostOp> op;  // none: every operation not listed before
  ErrorCode code;
};

// The first row that matches the errno and the operation decides.
constexpr Mapping kMappings[] = {
    // A missing final name is "file not found" where a file is looked for; the
    // folders on the way are checked before, so elsewhere it is the path.
    {ENOENT, HostOp::Open, kFileNotFound},
    {ENOENT, HostOp::Delete, kFileNotFound},
    {ENOENT, std::nullopt, kPathNotFound},
    {ENOTDIR, std::nullopt, kPathNotFound},
    {ENAMETOOLONG, std::nullopt, kPathNotFound},
    // A host link on the way that leads out of the drive (EXDEV, as the
    // confined walk reports it) or round in a loop, or one put where a name is
    // opened without following links (ELOOP), is refused: the name may not be
    // used, as DOS refuses a name it will not give out. Only the calls that
    // take a path meet these.
    {EXDEV, std::nullopt, kAccessDenied},
    {ELOOP, std::nullopt, kAccessDenied},
    {EMFILE, std::nullopt, kTooManyOpenFiles},
    {ENFILE, std::nullopt, kTooManyOpenFiles},
    {EACCES, std::nullopt, kAccessDenied},
    {EPERM, std::nullopt, kAccessDenied},
    {EISDIR, std::nullopt, kAccessDenied},
    {EEXIST, std::nullopt, kAccessDenied},
    {ENOTEMPTY, std::nullopt, kAccessDenied},
    {ETXTBSY, std::nullopt, kAccessDenied},
    {EBUSY, std::nullopt, kAccessDenied},
    // A full disk: DOS's write stores fewer bytes and reports no error (the
    // count tells); data that did not reach the disk at a commit or close is a
    // short write; a file or folder that cannot be made is refused, as DOS
    // refuses one in a full directory.
    {ENOSPC, HostOp::Write, kOk},
    {EDQUOT, HostOp::Write, kOk},
    {EFBIG, HostOp::Write, kOk},
    {ENOSPC, HostOp::Create, kAccessDenied},
    {ENOSPC, HostOp::MakeDir, kAccessDenied},
    {ENOSPC, std::nullopt, kShortWrite},
    {EDQUOT, HostOp::Create, kAccessDenied},
    {EDQUOT, HostOp::MakeDir, kAccessDenied},
    {EDQUOT, std::nullopt, kShortWrite},
    {EFBIG, std::nullopt, kShortWrite},
    // Handles map to live descriptors, so a refused descriptor was opened
    // without the access asked for, as when writing to a read-only handle.
    {EBADF, HostOp::Read, kAccessDenied},
    {EBADF, HostOp::Write, kAccessDenied},
    {EBADF, std::nullopt, kInvalidHandle},
    {EINVAL, std::nullopt, kInvalidFunction},
    {EROFS, std::nullopt, kWriteProtected},
    {ENXIO, std::nullopt, kDriveNotReady},
    {ENODEV, std::nullopt, kDriveNotReady},
    {ENOMEDIUM, std::nullopt, kDriveNotReady},
    {EIO, std::nullopt, kGeneralFailure},
};

}  // namespace

ErrorCode HostErrorToDos(int hostErrno, HostOp op) {
  for (const Mapping& mapping : kMappings) {
    if (mapping.hostErrno == hostErrno && (!mapping.op || *mapping.op == op)) return mapping.code;
  }
  // Whatever else the host reports is, to DOS, a failure of the device.
  return kGeneralFailure;
}

}  // namespace platform::posix
