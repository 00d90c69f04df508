#include "screen/enlarge_notice.h"

namespace screen {

std::vector<std::string> EnlargeNotice(int cols, int rows) {
  const std::string size = "It is now " + std::to_string(cols) + " x " + std::to_string(rows) + ".";
  if (cols >= 60) return {"Please enlarge the terminal to at least 80 x 25 characters.", size};
  return {"Please enlarge the terminal", "to at least 80 x 25 characters.", size};
}

}  // namespace screen
