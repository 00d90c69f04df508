// A host error in words for the user, as it follows "cannot read it" or
// "cannot write it": the one table from errno to reasons.
#pragma once

#include <string>

namespace platform::posix {

// "there is no such file", "permission is denied", "the disk is full"; the
// host's own text, in lower case, for an errno the table does not know.
std::string ErrorReason(int hostErrno);

}  // namespace platform::posix
