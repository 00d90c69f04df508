/*
 * Builds the enlarge notice in two steps: it picks a wording by the window's width, then centres
 * each line and cuts it to that width.
 */
#include "screen/enlarge_notice.h"

#include <algorithm>

namespace screen {

namespace {
constexpr char kLeave[] = "Press Ctrl-C to leave.";
}  // namespace

std::vector<NoticeLine> EnlargeNotice(int cols, int rows) {
  const std::string size = "It is now " + std::to_string(cols) + " x " + std::to_string(rows) + ".";
  // The long first line is 59 characters, so it needs this width; split in two, its longer half
  // takes 31.
  const std::vector<std::string> lines =
      cols >= 60 ? std::vector<std::string>{"Please enlarge the terminal to at least 80 x 24 "
                                            "characters.",
                                            size, kLeave}
                 : std::vector<std::string>{"Please enlarge the terminal",
                                            "to at least 80 x 24 characters.", size, kLeave};
  std::vector<NoticeLine> placed;
  // Without the clamp, four lines in two rows would start at row -1.
  const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows; ++i) {
    const int left = std::max(0, (cols - static_cast<int>(lines[i].size())) / 2);
    placed.push_back(NoticeLine{top + static_cast<int>(i), left,
                                lines[i].substr(0, static_cast<size_t>(std::max(cols - left, 0)))});
  }
  return placed;
}

}  // namespace screen
