// What a console smaller than 80 x 24 shows instead of it, until it
// is enlarged: lines centred in the console's window and cut to fit it.
#pragma once

#include <string>
#include <vector>

namespace screen {

struct NoticeLine {
  int row = 0, col = 0;  // in the console's window, from 0
  std::string text;      // ASCII
  bool operator==(const NoticeLine&) const = default;
};

// The notice for a window cols wide and rows high, from the top; a line that
// falls below the window is left out.
std::vector<NoticeLine> EnlargeNotice(int cols, int rows);

}  // namespace screen
