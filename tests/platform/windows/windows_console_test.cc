// The Windows console backend on the console that Wine gives a program on a
// terminal (CTest runs this one on a pseudo terminal): what it
// writes is read back from the console's cells, and keys go in as input
// records. Under Wine the terminal keeps the last picture when the program
// switches back to the user's screen buffer, so the switch is checked by what
// the console reports (the active buffer's contents), not by what a terminal
// shows.
#include "platform/windows/windows_console.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console_test_support.h"
#include "screen/video_memory.h"

namespace screen {
namespace {

using platform::windows::WindowsConsole;

using namespace console_test;

class WindowsConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(console_.Start(error)) << error;
  }
  WindowsConsole console_;
};

TEST_F(WindowsConsoleTest, CellsShowTheCp437GlyphsAndThePcAttributes) {
  VideoMemory video;
  const struct {
    int col, row;
    uint8_t ch, attr;
    wchar_t glyph;
  } cells[] = {
      {1, 1, 0xC9, 0x1F, L'\u2554'},    // a frame corner, bright white on blue
      {2, 1, 0xCD, 0x3E, L'\u2550'},    // yellow on cyan
      {80, 25, 0xB0, 0x70, L'\u2591'},  // the last cell, black on grey
      {40, 12, 0x01, 0xCE, L'\u263A'},  // yellow on bright red: blinking is off
      {41, 12, 'A', 0x07, L'A'},       {42, 12, 0x82, 0x4F, L'\u00E9'}, {43, 12, 0x00, 0x07, L' '},
  };
  for (const auto& c : cells) video.At(c.col, c.row) = Cell{c.ch, c.attr};
  console_.Present(video, CursorState{10, 5, CursorShape::Normal}, false);

  ActiveBuffer screen;
  ASSERT_TRUE(screen.Valid());
  for (const auto& c : cells) {
    const CHAR_INFO shown = screen.Cell(c.col, c.row);
    EXPECT_EQ(shown.Char.UnicodeChar, c.glyph) << c.col << "," << c.row;
    EXPECT_EQ(shown.Attributes, c.attr) << c.col << "," << c.row;
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(screen.Handle(), &info));
  EXPECT_EQ(info.dwSize.X, 80);
  EXPECT_EQ(info.dwSize.Y, 25);
  EXPECT_EQ(info.dwCursorPosition.X, 9);
  EXPECT_EQ(info.dwCursorPosition.Y, 4);
  CONSOLE_CURSOR_INFO cursor{};
  ASSERT_TRUE(GetConsoleCursorInfo(screen.Handle(), &cursor));
  EXPECT_TRUE(cursor.bVisible);

  // With blinking on, the console cannot blink: the background stays dark.
  console_.Present(video, CursorState{1, 1, CursorShape::Hidden}, true);
  EXPECT_EQ(screen.Cell(40, 12).Attributes, 0x4E);
  ASSERT_TRUE(GetConsoleCursorInfo(screen.Handle(), &cursor));
  EXPECT_FALSE(cursor.bVisible);
}

TEST_F(WindowsConsoleTest, OnlyTheRectangleOfTheChangedCellsIsWritten) {
  VideoMemory video;
  video.At(5, 5) = Cell{'x', 0x07};
  video.At(6, 5) = Cell{'v', 0x4F};
  console_.Present(video, CursorState{}, false);
  ActiveBuffer screen;
  // Marks on cells the program did not change since: those outside the
  // rectangle of the cells it changes stay; those inside get their cells back.
  const struct {
    int col, row;
    wchar_t shown;
  } marks[] = {{1, 1, L'#'}, {4, 6, L'#'}, {8, 5, L'#'}, {6, 7, L'#'},
               {6, 5, L'v'}, {5, 6, L' '}, {7, 5, L' '}};
  for (const auto& m : marks) screen.Put(m.col, m.row, L'#', 0x2F);
  video.At(5, 5) = Cell{'y', 0x1E};
  video.At(7, 6) = Cell{'z', 0x1E};
  console_.Present(video, CursorState{}, false);
  EXPECT_EQ(screen.Cell(5, 5).Char.UnicodeChar, L'y');
  EXPECT_EQ(screen.Cell(5, 5).Attributes, 0x1E);
  EXPECT_EQ(screen.Cell(7, 6).Char.UnicodeChar, L'z');
  for (const auto& m : marks) {
    EXPECT_EQ(screen.Cell(m.col, m.row).Char.UnicodeChar, m.shown) << m.col << "," << m.row;
    if (m.shown != L'#') {
      EXPECT_EQ(screen.Cell(m.col, m.row).Attributes, video.At(m.col, m.row).attr)
          << m.col << "," << m.row;
    }
  }
}

TEST_F(WindowsConsoleTest, KeysTypedDuringAPauseStayQueued) {
  console_.FlushKeys();
  EXPECT_FALSE(console_.KeyAvailable());
  Type({KeyDown(VK_F1, 0x3B, 0), KeyDown('Y', 0x15, L'y'), KeyDown(VK_RETURN, 0x1C, L'\r')});
  console_.Pause(30);
  ASSERT_TRUE(console_.KeyAvailable());
  EXPECT_EQ(console_.ReadKey(), (KeyPress{0, scan::kF1}));
  EXPECT_EQ(console_.ReadKey(), (KeyPress{'y', 0}));
  console_.WaitForKey();
  EXPECT_EQ(console_.ReadKey(), (KeyPress{kEnter, 0}));
  EXPECT_FALSE(console_.KeyAvailable()) << console_.ReadKey();

  Type({KeyDown('A', 0x1E, L'a')});
  console_.FlushKeys();
  EXPECT_FALSE(console_.KeyAvailable()) << console_.ReadKey();
}

TEST(WindowsConsole, TheFarewellIsWrittenAtTheUsersCursor) {
  ActiveBuffer user;
  ASSERT_TRUE(user.Valid());
  ASSERT_TRUE(SetConsoleCursorPosition(user.Handle(), COORD{4, 6}));
  WindowsConsole console;
  std::string error;
  ASSERT_TRUE(console.Start(error)) << error;
  console.SetFarewell("^C\r\n");
  console.Stop();
  EXPECT_EQ(user.Cell(5, 7).Char.UnicodeChar, L'^');
  EXPECT_EQ(user.Cell(6, 7).Char.UnicodeChar, L'C');
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(user.Handle(), &info));
  EXPECT_EQ(info.dwCursorPosition.X, 0);
  EXPECT_EQ(info.dwCursorPosition.Y, 7);
}

TEST(WindowsConsole, StopPutsTheUsersScreenBufferBack) {
  ActiveBuffer before;
  ASSERT_TRUE(before.Valid());
  before.Put(3, 2, L'U', 0x5A);
  {
    WindowsConsole console;
    std::string error;
    ASSERT_TRUE(console.Start(error)) << error;
    WindowsConsole second;
    EXPECT_FALSE(second.Start(error));
    EXPECT_EQ(error, "the console is already in use");

    VideoMemory video;
    video.At(3, 2) = Cell{'P', 0x1F};
    console.Present(video, CursorState{}, false);
    ActiveBuffer during;
    EXPECT_EQ(during.Cell(3, 2).Char.UnicodeChar, L'P');
    console.Stop();
    ActiveBuffer after;
    EXPECT_EQ(after.Cell(3, 2).Char.UnicodeChar, L'U');
    EXPECT_EQ(after.Cell(3, 2).Attributes, 0x5A);
    console.Stop();  // a second time changes nothing
  }
  // The destructor of a console still running gives the user's buffer back too.
  {
    WindowsConsole console;
    std::string error;
    ASSERT_TRUE(console.Start(error)) << error;
  }
  ActiveBuffer after;
  EXPECT_EQ(after.Cell(3, 2).Char.UnicodeChar, L'U');
}

}  // namespace
}  // namespace screen
