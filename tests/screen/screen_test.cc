/*
 * Checks how Screen writes text inside an area, keeps its cursor and attribute, and reads keys.
 * Writing changes the video memory that Video returns; the console gets to see it when the program
 * waits, so tests of output look at Video and tests of waiting look at what the console was shown.
 * Area positions start at 1,1 in the area's corner, while Video, Cursor and FastWrite count from
 * the corner of the screen. Time is virtual and keys are scripted, so pauses take no real time and
 * a read without a key throws instead of hanging.
 */
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dos/program_end.h"
#include "screen/headless_console.h"
#include "test_helpers.h"

namespace screen {
namespace {

using testing_support::AttrAt;
using testing_support::HeadlessScreen;
using testing_support::WindowRowText;
using EventKind = HeadlessConsole::EventKind;

// The interior of a frame around the whole screen: 78 x 23.
constexpr Rect kFullInterior{2, 2, 79, 24};
// An interior 69 columns wide and 6 rows high.
constexpr Rect kMessageInterior{6, 10, 74, 15};

// HeadlessScreen supplies the console and screen members. Tests whose cases must not see each
// other's output build another one inside their loop.
class ScreenTest : public ::testing::Test, protected HeadlessScreen {};

TEST_F(ScreenTest, StartsOnTheWholeScreenWithTheAttributeUnderTheCursor) {
  EXPECT_EQ(screen.Area(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(screen.StartupAttr(), 0x07);
  EXPECT_EQ(screen.TextAttr(), 0x07);
  screen.SetTextAttr(0x8F);
  screen.RestoreStartupAttr();
  EXPECT_EQ(screen.TextAttr(), 0x07);
}

TEST_F(ScreenTest, TeletypeWrapsAtTheRightEdgeOfTheArea) {
  screen.SetArea(kFullInterior);
  screen.SetTextAttr(0xE9);
  // 78 of the 80 characters fill window row 1 and two go on to row 2, which leaves the cursor in
  // column 3.
  screen.Write(std::string(80, 'x'));
  EXPECT_EQ(WindowRowText(screen.Video(), kFullInterior, 1), std::string(78, 'x'));
  EXPECT_EQ(WindowRowText(screen.Video(), kFullInterior, 2), "xx" + std::string(76, ' '));
  // This is the second x of the wrapped pair. AttrAt and At take the column first, while Text
  // takes the row first.
  EXPECT_EQ(AttrAt(screen.Video(), 3, 3), 0xE9);
  EXPECT_EQ(screen.WhereX(), 3);
  EXPECT_EQ(screen.WhereY(), 2);
  // The cells outside the area are untouched.
  EXPECT_EQ(screen.Video().Text(2, 1, 1), " ");
  EXPECT_EQ(screen.Video().Text(2, 80, 1), " ");
  EXPECT_EQ(screen.Video().Text(3, 1, 1), " ");
}

TEST_F(ScreenTest, LineEndBelowTheLastRowScrollsTheAreaUp) {
  // The frame around the area stays as it is while the area scrolls.
  for (int col = 1; col <= ScreenCols; ++col) {
    screen.Video().At(col, 1) = Cell{'=', 0x1E};
    screen.Video().At(col, 25) = Cell{'=', 0x1E};
  }
  screen.SetArea(kFullInterior);
  screen.SetTextAttr(0xE9);
  screen.ClrScr();
  for (int row = 1; row <= 23; ++row) {
    // The line end goes in front of a row, not behind it: behind row 23 it would already scroll
    // the area.
    if (row > 1) screen.Write("\r\n");
    screen.Write("row " + std::to_string(row));
  }
  EXPECT_EQ(WindowRowText(screen.Video(), kFullInterior, 23).substr(0, 6), "row 23");

  // A new attribute before the scroll shows where the blank row gets its colour: from the current
  // attribute, not from the text that stood there. The rows that move up keep their 0xE9.
  screen.SetTextAttr(0x1F);
  screen.WriteLn();
  const VideoMemory& video = screen.Video();
  for (int row = 1; row <= 22; ++row) {
    std::string expected = "row " + std::to_string(row + 1);
    EXPECT_EQ(WindowRowText(video, kFullInterior, row),
              expected + std::string(78 - expected.size(), ' '))
        << "window row " << row;
  }
  EXPECT_EQ(WindowRowText(video, kFullInterior, 23), std::string(78, ' '));
  for (int col = 2; col <= 79; ++col) ASSERT_EQ(AttrAt(video, col, 24), 0x1F) << "column " << col;
  EXPECT_EQ(AttrAt(video, 2, 23), 0xE9);
  EXPECT_EQ(video.Text(1), std::string(80, '='));
  EXPECT_EQ(video.Text(25), std::string(80, '='));
  EXPECT_EQ(screen.WhereX(), 1);
  EXPECT_EQ(screen.WhereY(), 23);

  // Wrapping past the last row scrolls too.
  screen.Write(std::string(80, 'y'));
  // The 78 characters written on row 23 have moved up to row 22 and the other two begin the new
  // last row. This second scroll also pushes out "row 2", so "row 3" is now on top.
  EXPECT_EQ(WindowRowText(video, kFullInterior, 22), std::string(78, 'y'));
  EXPECT_EQ(WindowRowText(video, kFullInterior, 23), "yy" + std::string(76, ' '));
  EXPECT_EQ(WindowRowText(video, kFullInterior, 1).substr(0, 6), "row 3 ");
}

TEST_F(ScreenTest, ControlBytesMoveTheCursorOrBeep) {
  screen.SetArea(kMessageInterior);
  screen.Write("abc\rX");
  // The carriage return goes to column 1 without erasing, so X replaces the a and leaves bc.
  EXPECT_EQ(WindowRowText(screen.Video(), kMessageInterior, 1).substr(0, 3), "Xbc");
  // The cursor is in column 2, so the first backspace reaches column 1 and the second has nowhere
  // to go. Neither erases a cell.
  screen.Write("\b\bZ");
  EXPECT_EQ(screen.WhereX(), 2);
  EXPECT_EQ(WindowRowText(screen.Video(), kMessageInterior, 1).substr(0, 3), "Zbc");
  // A line feed alone keeps the column, so q lands in column 2 of the next row.
  screen.Write("\nq");
  EXPECT_EQ(WindowRowText(screen.Video(), kMessageInterior, 2).substr(0, 3), " q ");
  screen.Write("\a");
  ASSERT_EQ(console.Events().size(), 1u);
  EXPECT_EQ(console.Events()[0].kind, EventKind::Beep);
  // Other control codes are glyphs.
  screen.Write("\x10\x11");
  // Columns 3 and 4 follow directly on the q, which shows that the bell took up no cell.
  EXPECT_EQ(WindowRowText(screen.Video(), kMessageInterior, 2).substr(2, 2), "\x10\x11");
}

TEST_F(ScreenTest, ClrScrBlanksTheAreaInTheCurrentAttribute) {
  // The marks cover the whole screen, so a cell cleared outside the area would show.
  for (int row = 1; row <= ScreenRows; ++row) screen.FastWrite(std::string(80, '#'), 1, row, 0x07);
  screen.SetArea(kMessageInterior);
  screen.SetTextAttr(0x8F);
  screen.Write("hello");
  screen.ClrScr();
  const VideoMemory& video = screen.Video();
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      bool inside = col >= 6 && col <= 74 && row >= 10 && row <= 15;
      ASSERT_EQ(video.At(col, row), inside ? (Cell{' ', 0x8F}) : (Cell{'#', 0x07}))
          << "column " << col << ", row " << row;
    }
  }
  EXPECT_EQ(screen.Cursor().col, 6);
  EXPECT_EQ(screen.Cursor().row, 10);
}

struct CentredCase {
  const char* name;
  Rect area;
  std::string text;
  int row;
  int startCol;  // window column
};

TEST_F(ScreenTest, WriteCentredStartColumns) {
  // The columns follow width / 2 - length / 2 + 1, with both halves rounded down on their own. 39
  // characters in 78 columns start at 39 - 19 + 1 = 21; halving the difference in one go would
  // give 20.
  const CentredCase cases[] = {
      {"banner name", kFullInterior, "Dovrin Phone", 2, 34},
      {"banner version", kFullInterior, "V4.4", 3, 38},
      {"39 characters", kFullInterior, std::string(39, 'c'), 11, 21},
      {"0% complete", kMessageInterior, "0% complete", 5, 30},
      {"34 blanks", kMessageInterior, std::string(34, ' '), 3, 18},
      {"one character", kMessageInterior, "*", 1, 35},
      {"full width", kMessageInterior, std::string(69, 'w'), 6, 1},
  };
  for (const CentredCase& c : cases) {
    HeadlessScreen s;
    s.screen.SetArea(c.area);
    s.screen.SetTextAttr(0x8F);
    s.screen.GotoXY(3, 2);
    // Taken after GotoXY and before the write, so the comparison below covers the whole screen
    // apart from the text.
    VideoMemory before = s.screen.Video();
    s.screen.WriteCentred(c.text, c.row, 0x8E);

    const int screenCol = c.area.left + c.startCol - 1;
    const int screenRow = c.area.top + c.row - 1;
    const int n = static_cast<int>(c.text.size());
    EXPECT_EQ(s.screen.Video().Text(screenRow, screenCol, n), c.text) << c.name;
    VideoMemory expected = before;
    for (int i = 0; i < n; ++i)
      expected.At(screenCol + i, screenRow) = Cell{static_cast<uint8_t>(c.text[i]), 0x8E};
    EXPECT_TRUE(s.screen.Video() == expected) << c.name << ": cells outside the text changed";
    EXPECT_EQ(s.screen.WhereX(), 3) << c.name;
    EXPECT_EQ(s.screen.WhereY(), 2) << c.name;
    EXPECT_EQ(s.screen.TextAttr(), 0x8F) << c.name;
  }
}

TEST_F(ScreenTest, WriteCentredIsClippedOnlyAtTheScreenEdge) {
  screen.SetArea(kMessageInterior);
  // 80 characters over 69 columns start at window column -5, screen column 0.
  std::string text;
  for (int i = 0; i < 80; ++i) text.push_back(static_cast<char>('0' + i % 10));
  screen.WriteCentred(text, 1, 0x70);
  // The first character falls on column 0 and is lost, and the other 79 fill columns 1 to 79. The
  // area's own edges at 6 and 74 do not cut the text.
  EXPECT_EQ(screen.Video().Text(10, 1, 79), text.substr(1));
  EXPECT_EQ(screen.Video().Text(10, 80, 1), " ");
  // A row below the area is written all the same, but not one below the screen.
  screen.WriteCentred("below", 7, 0x70);
  // Window column 34 - 2 + 1 = 33 is screen column 6 + 33 - 1 = 38.
  EXPECT_EQ(screen.Video().Text(16, 38, 5), "below");
  VideoMemory before = screen.Video();
  // Window row 17 would be screen row 10 + 17 - 1 = 26, one below the last.
  screen.WriteCentred("gone", 17, 0x70);
  EXPECT_TRUE(screen.Video() == before);
}

TEST_F(ScreenTest, GotoXYOutsideTheAreaIsIgnored) {
  screen.SetArea(kFullInterior);
  screen.GotoXY(5, 7);
  // 79 and 24 are one past the 78 columns and 23 rows of the area. A bad position is dropped as a
  // whole, not moved to the nearest edge.
  const int outside[][2] = {{0, 1}, {79, 1}, {1, 0}, {1, 24}, {-3, -3}, {100, 100}};
  for (const auto& pos : outside) {
    screen.GotoXY(pos[0], pos[1]);
    EXPECT_EQ(screen.WhereX(), 5) << pos[0] << "," << pos[1];
    EXPECT_EQ(screen.WhereY(), 7) << pos[0] << "," << pos[1];
  }
  screen.GotoXY(78, 23);
  EXPECT_EQ(screen.Cursor().col, 79);
  EXPECT_EQ(screen.Cursor().row, 24);
}

TEST_F(ScreenTest, TextColorAndTextBackgroundSetTheirBits) {
  struct Case {
    uint8_t start;
    int background;  // -1: not set
    int foreground;  // -1: not set
    uint8_t result;
  };
  // First row traced: background 7 turns 0x8F into 0xFF, then foreground 14 keeps 0x70 of that and
  // gives 0x7E.
  const Case cases[] = {
      {0x8F, 7, 14, 0x7E},  // the background keeps bit 7, the foreground clears it
      {0x8F, 7, -1, 0xFF}, {0x8F, -1, 14, 0x0E}, {0x8F, -1, 4, 0x04},
      {0x8E, 7, 4, 0x74},  {0x3E, 0, -1, 0x0E},  {0x07, 15, -1, 0x77},  // background masked to 0-7
  };
  for (const Case& c : cases) {
    screen.SetTextAttr(c.start);
    if (c.background >= 0) screen.TextBackground(static_cast<uint8_t>(c.background));
    if (c.foreground >= 0) screen.TextColor(static_cast<uint8_t>(c.foreground));
    EXPECT_EQ(screen.TextAttr(), c.result)
        << std::hex << "start 0x" << int(c.start) << std::dec << ", background " << c.background
        << ", foreground " << c.foreground;
  }
}

TEST_F(ScreenTest, EveryWaitPresentsTheScreenFirst) {
  const std::pair<const char*, std::function<void()>> waits[] = {
      {"Delay", [&] { screen.Delay(3000); }},       {"Beep", [&] { screen.Beep(); }},
      {"KeyPressed", [&] { screen.KeyPressed(); }}, {"ReadKeyChar", [&] { screen.ReadKeyChar(); }},
      {"WaitForKey", [&] { screen.WaitForKey(); }}, {"ReadKey", [&] { screen.ReadKey(); }},
  };
  screen.SetArea(kMessageInterior);
  int n = 0;
  for (const auto& [name, wait] : waits) {
    // Gives the waits that read a key something to read, since an empty headless console throws.
    console.PushKeys("k");
    screen.Write(name);
    // The blink setting changes from one wait to the next, so a setting left from the last
    // presentation would be noticed.
    screen.SetBlink(n % 2 == 0);
    wait();
    EXPECT_TRUE(console.Shown() == screen.Video()) << name;
    EXPECT_EQ(console.ShownCursor().col, screen.Cursor().col) << name;
    EXPECT_EQ(console.ShownCursor().row, screen.Cursor().row) << name;
    EXPECT_EQ(console.ShownBlink(), n % 2 == 0) << name;
    // Drops the k from the console after waits that read no key, such as Delay.
    console.FlushKeys();
    if (screen.KeyPressed()) screen.ReadKey();  // the key WaitForKey left waiting
    ++n;
  }
}

TEST_F(ScreenTest, DelayTakesVirtualTime) {
  screen.Delay(3000);
  screen.Delay(10);
  EXPECT_EQ(console.Now(), 3010u);
  ASSERT_EQ(console.Events().size(), 2u);
  EXPECT_EQ(console.Events()[0].ms, 3000);
  // An event carries the time at which it began, so the second pause is stamped with the end of
  // the first.
  EXPECT_EQ(console.Events()[1].time, 3000u);
}

// On a slow terminal the time the screen takes to go out is part of a pause,
// not added to it; a screen slower than the pause leaves no wait at all.
TEST_F(ScreenTest, APauseLastsItsLengthHoweverLongTheScreenTakes) {
  console.SetPresentCost(4);
  screen.Delay(3000);
  EXPECT_EQ(console.Now(), 3000u);
  screen.Delay(3);
  // Presenting takes 4 ms, longer than the 3 asked for, so the clock moves from 3000 to 3004 and
  // no second pause is logged.
  EXPECT_EQ(console.Now(), 3004u);
  ASSERT_EQ(console.Events().size(), 1u);
  EXPECT_EQ(console.Events()[0].ms, 2996);
}

TEST_F(ScreenTest, KeyWithoutACharacterReadsAsZeroThenItsScanCode) {
  console.PushExtended(scan::kF2);
  console.PushKeys("a");
  EXPECT_EQ(screen.ReadKeyChar(), 0);
  EXPECT_TRUE(screen.KeyPressed());
  EXPECT_EQ(screen.ReadKeyChar(), scan::kF2);
  EXPECT_EQ(screen.ReadKeyChar(), 'a');
  EXPECT_FALSE(screen.KeyPressed());

  // The scan code half counts as waiting even when the console has nothing.
  console.PushExtended(scan::kUp);
  EXPECT_EQ(screen.ReadKeyChar(), 0);
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_TRUE(screen.KeyPressed());
  // Returns at once although the console is empty, because the scan code is still held by the
  // screen. It must not use it up.
  screen.WaitForKey();
  EXPECT_EQ(screen.ReadKeyChar(), scan::kUp);
}

TEST_F(ScreenTest, ReadKeyReturnsWholeKeys) {
  console.PushExtended(scan::kPgDn);
  console.PushExtended(scan::kHome);
  console.PushCtrlBreak();
  EXPECT_EQ(screen.ReadKey(), (KeyPress{0, scan::kPgDn}));
  // The second half of a key ReadKeyChar began is a whole key of its own.
  EXPECT_EQ(screen.ReadKeyChar(), 0);
  // Reading the console here instead would lose Home and return the Ctrl-Break.
  EXPECT_EQ(screen.ReadKey(), (KeyPress{0, scan::kHome}));
  // Ctrl-Break is only a key here.
  KeyPress key = screen.ReadKey();
  EXPECT_TRUE(key.ctrlBreak);
}

TEST_F(ScreenTest, WaitForKeyLeavesTheKeyForTheNextRead) {
  console.PushKeys("yn");
  screen.WaitForKey();
  EXPECT_TRUE(screen.KeyPressed());
  screen.WaitForKey();  // the key is still unread: no second wait
  EXPECT_EQ(testing_support::EventsOf(console, EventKind::KeyWait).size(), 1u);
  EXPECT_EQ(screen.ReadKeyChar(), 'y');
  EXPECT_EQ(screen.ReadKeyChar(), 'n');
  // Both keys are used up, so this would be a real wait, which the headless console reports by
  // throwing.
  EXPECT_THROW(screen.WaitForKey(), HeadlessConsole::OutOfKeys);
}

TEST_F(ScreenTest, CtrlBreakWritesCaretCAndEndsWith255) {
  const std::pair<const char*, std::function<void(Screen&)>> reads[] = {
      {"ReadKeyChar", [](Screen& s) { s.ReadKeyChar(); }},
      {"WaitForKey", [](Screen& s) { s.WaitForKey(); }},
  };
  for (const auto& [name, read] : reads) {
    HeadlessScreen s;
    s.screen.SetArea(kMessageInterior);
    s.screen.SetTextAttr(0x8F);
    // Area position 10,3 is screen column 15, row 12, where the ^C is looked for below.
    s.screen.GotoXY(10, 3);
    s.screen.TextColor(4);
    s.console.PushCtrlBreak();
    // These must be thrown away with the Ctrl-Break, so that nothing typed ahead is left when the
    // program ends.
    s.console.PushKeys("later keys");
    try {
      read(s.screen);
      ADD_FAILURE() << name << " returned";
    } catch (const dos::ProgramEnd& end) {
      EXPECT_EQ(end.code, 255) << name;
      EXPECT_TRUE(end.ctrlBreak) << name;
    }
    EXPECT_EQ(s.console.KeysLeft(), 0u) << name;
    // Shown, not Video: the ^C has to reach the console before the exception leaves the read.
    EXPECT_EQ(s.console.Shown().Text(12, 15, 3), "^C ") << name;
    EXPECT_EQ(AttrAt(s.console.Shown(), 15, 12), 0x04) << name;
    EXPECT_EQ(AttrAt(s.console.Shown(), 16, 12), 0x04) << name;
    // The cursor has gone to the start of the next area row, as after a line end.
    EXPECT_EQ(s.console.ShownCursor().col, 6) << name;
    EXPECT_EQ(s.console.ShownCursor().row, 13) << name;
  }
}

// '{' and '@' lie directly behind 'z' and before 'A', so they catch a letter range that is one too
// wide. The pair 0x84 and 0x8E shows that codes beyond ASCII have capitals too.
TEST(UpCaseTest, LettersAndTheCodePageCaseMap) {
  const std::pair<uint8_t, uint8_t> cases[] = {
      {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'{', '{'}, {'1', '1'}, {'@', '@'}, {0x84, 0x8E},
  };
  for (auto [in, out] : cases) EXPECT_EQ(UpCase(in), out) << "code " << int(in);
  EXPECT_EQ(UpCaseString("c:\\pbook"), "C:\\PBOOK");
}

}  // namespace
}  // namespace screen
