// The Windows console backend on consoles of other sizes than 80 x 25 (CTest
// runs this one on pseudo terminals of 80 x 24 and of 100 x 30): 24 rows show
// rows 1 to 24 of the screen, or rows 2 to 25 while row 25 holds text; a
// larger console has the screen in its middle, blanks in the user's colours
// around it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "console_test_support.h"
#include "platform/windows/windows_console.h"
#include "screen/video_memory.h"

namespace screen {
namespace {

using platform::windows::WindowsConsole;

using namespace console_test;

TEST(WindowsSizedConsole, ShowsTheScreenAtItsPlaceInTheConsole) {
  WORD userAttr = 0;
  {
    ActiveBuffer user;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(user.Handle(), &info));
    userAttr = info.wAttributes;
  }
  WindowsConsole console;
  std::string error;
  ASSERT_TRUE(console.Start(error)) << error;
  ActiveBuffer screen;
  ASSERT_TRUE(screen.Valid());
  const COORD size = GetLargestConsoleWindowSize(screen.Handle());
  const struct {
    int cols, rows;
    int left, top;  // where the screen stands, in cells
  } places[] = {{80, 24, 0, 0}, {100, 30, 10, 2}};
  const auto* place = std::find_if(std::begin(places), std::end(places), [&](const auto& p) {
    return p.cols == size.X && p.rows == size.Y;
  });
  ASSERT_NE(place, std::end(places)) << size.X << " x " << size.Y;
  const int shownRows = std::min(place->rows, ScreenRows);

  VideoMemory video;
  for (int col = 1; col <= ScreenCols; ++col) video.At(col, ScreenRows) = Cell{0xCD, 0x1F};
  video.At(1, 1) = Cell{'A', 0x1E};
  video.At(1, 2) = Cell{'B', 0x1E};
  console.Present(video, CursorState{1, 1, CursorShape::Hidden}, false);
  const auto at = [&](int col, int row) {
    return screen.Cell(place->left + col, place->top + row);
  };
  EXPECT_EQ(at(1, 1).Char.UnicodeChar, L'A') << "row 1 at the top";
  EXPECT_EQ(at(1, 1).Attributes, 0x1E);
  EXPECT_EQ(at(80, shownRows).Char.UnicodeChar, shownRows == ScreenRows ? L'\u2550' : L' ');
  if (place->left > 0) {
    EXPECT_EQ(at(0, 1).Char.UnicodeChar, L' ');
    EXPECT_EQ(at(0, 1).Attributes, userAttr) << "the user's colours around the screen";
    EXPECT_EQ(at(81, 1).Attributes, userAttr);
  }
  if (place->top > 0) {
    EXPECT_EQ(at(1, 0).Attributes, userAttr);
  }

  // Text on row 25: 24 rows show rows 2 to 25.
  video.At(3, ScreenRows) = Cell{'K', 0x1F};
  console.Present(video, CursorState{1, 1, CursorShape::Hidden}, false);
  const int first = shownRows == ScreenRows ? 1 : 2;
  EXPECT_EQ(at(1, 1).Char.UnicodeChar, first == 1 ? L'A' : L'B');
  EXPECT_EQ(at(3, shownRows).Char.UnicodeChar, L'K') << "row 25 at the bottom";
}

}  // namespace
}  // namespace screen
