// The Windows console backend on a console of 60 x 20 that cannot be made
// larger (CTest runs this one on a pseudo terminal of that size): the screen
// gives way to the enlarge notice, typed keys are dropped, as nobody could see
// what they would answer, and Ctrl-Break still comes through.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "console_test_support.h"
#include "platform/windows/windows_console.h"
#include "screen/video_memory.h"

namespace screen {
namespace {

using platform::windows::WindowsConsole;

using namespace console_test;

TEST(WindowsSmallConsole, ShowsTheEnlargeNoticeAndTakesOnlyCtrlBreak) {
  WindowsConsole console;
  std::string error;
  ASSERT_TRUE(console.Start(error)) << error;
  VideoMemory video;
  video.At(1, 1) = Cell{'X', 0x1F};
  console.Present(video, CursorState{}, false);

  ActiveBuffer screen;
  ASSERT_TRUE(screen.Valid());
  // Centred in 60 x 20: the first line fills the width, the others are centred.
  EXPECT_EQ(RowText(screen, 9, 1, 60),
            L"Please enlarge the terminal to at least 80 x 24 characters. ");
  EXPECT_EQ(RowText(screen, 10, 22, 18), L"It is now 60 x 20.");
  EXPECT_EQ(RowText(screen, 11, 20, 22), L"Press Ctrl-C to leave.");
  EXPECT_EQ(screen.Cell(1, 1).Char.UnicodeChar, L' ');
  CONSOLE_CURSOR_INFO cursor{};
  ASSERT_TRUE(GetConsoleCursorInfo(screen.Handle(), &cursor));
  EXPECT_FALSE(cursor.bVisible);

  Type({KeyDown('Y', 0x15, L'y'), KeyDown(VK_RETURN, 0x1C, L'\r')});
  EXPECT_FALSE(console.KeyAvailable());
  Type({KeyDown('C', 0x2E, L'\x03', LEFT_CTRL_PRESSED)});
  ASSERT_TRUE(console.KeyAvailable());
  EXPECT_EQ(console.ReadKey(), (KeyPress{0, 0, true}));
}

}  // namespace
}  // namespace screen
