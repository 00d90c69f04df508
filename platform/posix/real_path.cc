/*
 * Resolves a host path through the C library and returns an owned copy.
 */
#include "platform/posix/real_path.h"

#include <cstdlib>

namespace platform::posix {

std::optional<std::string> RealPath(const std::string& path) {
  // Given null, realpath allocates the result with malloc, hence the free below.
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return std::nullopt;
  std::string result(real);
  free(real);
  return result;
}

}  // namespace platform::posix
