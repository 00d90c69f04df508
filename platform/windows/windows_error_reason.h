// A Windows error in words for the user, as it follows "cannot read it" or
// "cannot write it": the one table from GetLastError values to reasons.
#pragma once

#include <cstdint>
#include <string>

namespace platform::windows {

// "there is no such file", "permission is denied", "the disk is full";
// "Windows error N" for an error the table does not know.
std::string WindowsErrorReason(uint32_t windowsError);

}  // namespace platform::windows
