/*
 * Runs the line input on scripted keys and checks what it returns against what it leaves on the
 * screen. Each test places the cursor and queues its keys before the call, since the headless
 * console throws once a read finds none left. The echo and the final cursor are then read back by
 * window position.
 */
#include "screen/console_line_input.h"

#include <gtest/gtest.h>

#include "dos/program_end.h"
#include "screen/headless_console.h"

namespace screen {
namespace {

// The installer's message window: 69 columns by 6 rows, echo in 0x74.
class ConsoleLineInputTest : public ::testing::Test {
 protected:
  static constexpr Rect kArea{6, 10, 74, 15};

  void SetUp() override {
    // The area is cleared in 0x8F and the echo written in 0x74, so a cell's attribute tells
    // whether the input has touched it.
    screen.SetArea(kArea);
    screen.SetTextAttr(0x8F);
    screen.ClrScr();
    screen.SetTextAttr(0x74);
  }
  // A cell of the area by window position.
  const Cell& At(int col, int row) const {
    return screen.Video().At(kArea.left + col - 1, kArea.top + row - 1);
  }
  std::string Text(int col, int row, int count) const {
    return screen.Video().Text(kArea.top + row - 1, kArea.left + col - 1, count);
  }

  HeadlessConsole console;
  Screen screen{console};
};

TEST_F(ConsoleLineInputTest, EchoesInTheCurrentAttributeAndEndsOnTheNextRow) {
  screen.GotoXY(46, 3);
  console.PushKeys("12");
  console.PushExtended(scan::kUp);  // no character: ignored
  console.PushKeys("\r");
  EXPECT_EQ(ReadConsoleLine(screen), "12");
  EXPECT_EQ(Text(46, 3, 3), "12 ");
  EXPECT_EQ(At(46, 3).attr, 0x74);
  EXPECT_EQ(At(47, 3).attr, 0x74);
  EXPECT_EQ(At(48, 3).attr, 0x8F) << "nothing written past the echo";
  EXPECT_EQ(screen.WhereX(), 1);
  EXPECT_EQ(screen.WhereY(), 4);
}

TEST_F(ConsoleLineInputTest, BackspaceRemovesTheLastCharacter) {
  screen.GotoXY(45, 3);
  screen.Write("X");  // left of the line: Backspace never reaches it
  // Traced: Backspace on the empty line does nothing, 13 becomes 1, then 12, then 1, then empty,
  // the third Backspace in a row finds nothing, and 7 is all that remains.
  console.PushKeys("\b13\b2\b\b\b7\r");
  EXPECT_EQ(ReadConsoleLine(screen), "7");
  EXPECT_EQ(Text(45, 3, 3), "X7 ");
  EXPECT_EQ(At(47, 3).attr, 0x74) << "the erased cell is blanked in the echo attribute";
}

TEST_F(ConsoleLineInputTest, BackspaceFollowsAWrappedEchoBack) {
  screen.GotoXY(68, 3);
  // The window is 69 columns wide: a and b take columns 68 and 69, c wraps to column 1 of row 4,
  // and the Backspaces take back c and then b across the edge.
  console.PushKeys("abc\b\b");
  console.PushKeys("\r");
  EXPECT_EQ(ReadConsoleLine(screen), "a");
  EXPECT_EQ(Text(68, 3, 2), "a ");
  EXPECT_EQ(At(1, 4).ch, ' ');
  EXPECT_EQ(screen.WhereX(), 1);
  EXPECT_EQ(screen.WhereY(), 4);
  // The cursor stood at the end of row 3 before Enter.
  const auto& beforeEnter = console.Events().back();
  EXPECT_EQ(beforeEnter.cursor.col, kArea.right);
  EXPECT_EQ(beforeEnter.cursor.row, kArea.top + 2);
}

TEST_F(ConsoleLineInputTest, EnterOnTheLastRowScrollsTheArea) {
  screen.GotoXY(46, 6);
  console.PushKeys("7\r");
  EXPECT_EQ(ReadConsoleLine(screen), "7");
  EXPECT_EQ(Text(46, 5, 1), "7");
  EXPECT_EQ(Text(1, 6, 69), std::string(69, ' '));
  // The row scrolled in takes the current 0x74, not the 0x8F of the cleared area.
  EXPECT_EQ(At(1, 6).attr, 0x74);
  EXPECT_EQ(screen.WhereX(), 1);
  EXPECT_EQ(screen.WhereY(), 6);
}

TEST_F(ConsoleLineInputTest, StopsTakingCharactersAtTheLongestLine) {
  screen.GotoXY(1, 1);
  console.PushKeys("abcdef\r");
  EXPECT_EQ(ReadConsoleLine(screen, 3), "abc");
  EXPECT_EQ(Text(1, 1, 4), "abc ");
}

TEST_F(ConsoleLineInputTest, CtrlBreakEndsTheProgramWith255) {
  screen.GotoXY(46, 3);
  console.PushKeys("1");
  console.PushCtrlBreak();
  console.PushKeys("2\r");
  try {
    ReadConsoleLine(screen);
    FAIL() << "the line input returned";
  } catch (const dos::ProgramEnd& end) {
    EXPECT_EQ(end.code, 255);
    EXPECT_TRUE(end.ctrlBreak);
  }
  // The ^C follows the echoed 1; the 2 and the Enter queued behind the break are never echoed.
  EXPECT_EQ(Text(46, 3, 3), "1^C");
  EXPECT_EQ(screen.WhereX(), 1);
  EXPECT_EQ(screen.WhereY(), 4);
  EXPECT_EQ(console.KeysLeft(), 0u) << "the key buffer is emptied";
}

}  // namespace
}  // namespace screen
