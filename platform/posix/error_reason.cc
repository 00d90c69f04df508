/*
 * Looks an errno up in a fixed table first and asks the host's strerror_r only when no row
 * matches, so the wording of common errors does not depend on the C library.
 */
#include "platform/posix/error_reason.h"

#include <cerrno>
#include <cstring>
#include <type_traits>

#include "dos/host_error_table.h"

namespace platform::posix {
namespace {

constexpr dos::ReasonRow<int> kReasons[] = {
    {ENOENT, "there is no such file"},
    {ENOTDIR, "a name on its way is no folder"},
    {EACCES, "permission is denied"},
    {EPERM, "permission is denied"},
    {EROFS, "the file system is read-only"},
    {ENOSPC, "the disk is full"},
    {EDQUOT, "the disk quota is used up"},
    {EFBIG, "the file would be larger than this process may write"},
    {ELOOP, "a link stands where no link may be"},
    {ENAMETOOLONG, "the name is too long"},
    {EISDIR, "it is a folder"},
    {EEXIST, "another file took its name"},
    {EMFILE, "too many files are open"},
    {ENFILE, "too many files are open"},
    {EIO, "the disk reported an input/output error"},
    {EBUSY, "the file is busy"},
    {ETXTBSY, "the file is busy"},
    {EXDEV, "it lies on another file system"},
};

}  // namespace

std::string ErrorReason(int hostErrno) {
  if (const char* text = dos::ReasonOf(kReasons, hostErrno)) return text;
  char buffer[256] = {};
  // The GNU strerror_r may give its own text instead of filling the buffer.
  const auto text = [&buffer](auto result) -> const char* {
    // strerror_r returns char* in its GNU form and int in its POSIX form. The generic lambda makes
    // this test depend on the type, so the branch that would not compile is dropped.
    if constexpr (std::is_same_v<decltype(result), char*>) {
      return result;
    } else {
      return result == 0 ? buffer : "unknown error";
    }
  }(strerror_r(hostErrno, buffer, sizeof buffer));
  // The text may lie in the local buffer, so it is copied before returning.
  std::string reason = text;
  // Only a leading ASCII capital changes: "Broken pipe" becomes "broken pipe".
  if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z')
    reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
  return reason;
}

}  // namespace platform::posix
