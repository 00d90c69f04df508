#include "screen/console_line_input.h"

#include "dos/ctrl_break.h"

namespace screen {

namespace {

// Blanks the cell before the cursor and moves the cursor there, going back to
// the end of the previous row when the echo had wrapped. Teletype output is
// not used for the blank: at the right edge it would wrap again.
void EraseBack(Screen& screen) {
  const Rect& area = screen.Area();
  int col = screen.WhereX() - 1;
  int row = screen.WhereY();
  if (col < 1) {
    if (row <= 1) return;
    col = area.Width();
    --row;
  }
  screen.FastWrite(" ", area.left + col - 1, area.top + row - 1, screen.TextAttr());
  screen.GotoXY(col, row);
}

}  // namespace

std::string ReadConsoleLine(Screen& screen, size_t maxLength) {
  std::string line;
  for (;;) {
    const KeyPress key = screen.ReadKey();
    if (key.ctrlBreak) {
      screen.GetConsole().FlushKeys();
      screen.Write("^C\r\n");
      screen.Present();
      dos::EndByCtrlBreak();
    }
    if (key.ch == kEnter) {
      screen.Write("\r\n");
      return line;
    }
    if (key.ch == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        EraseBack(screen);
      }
      continue;
    }
    if (key.ch >= 32 && line.size() < maxLength) {
      const char ch = static_cast<char>(key.ch);
      line.push_back(ch);
      screen.Write(std::string_view(&ch, 1));
    }
  }
}

}  // namespace screen
