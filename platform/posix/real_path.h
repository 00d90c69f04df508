// A host path as the kernel finds it (realpath): links and ".." taken in the
// order they come, so "link/.." is the folder above the link's target, never
// what the text shows.
#pragma once

#include <optional>
#include <string>

namespace platform::posix {

// The canonical, absolute form of path; nullopt where it cannot be had (a
// name on the way missing), with errno set by realpath.
std::optional<std::string> RealPath(const std::string& path);

}  // namespace platform::posix
