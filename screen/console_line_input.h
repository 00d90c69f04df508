// Console line input: reads one line typed at the cursor, echoed in the
// current attribute through teletype output. Backspace removes the last
// character; Enter ends the line and moves the cursor to column 1 of the next
// row (scrolling the area when needed). Keys without a character are ignored.
// Ctrl-Break is handled as Screen::ReadKeyChar handles it.
#pragma once

#include <cstddef>
#include <string>

#include "screen/screen.h"

namespace screen {

inline constexpr size_t kConsoleLineMax = 127;

std::string ReadConsoleLine(Screen& screen, size_t maxLength = kConsoleLineMax);

}  // namespace screen
