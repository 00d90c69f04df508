// What a console smaller than the 80 x 25 screen shows instead of it, until it
// is enlarged: centred lines that fit a console cols wide.
#pragma once

#include <string>
#include <vector>

namespace screen {

std::vector<std::string> EnlargeNotice(int cols, int rows);

}  // namespace screen
