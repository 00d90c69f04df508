/*
 * Checks pop-up windows drawn over a Screen: frame, headers, shadow, growing and shrinking,
 * filling and clearing. Init takes the interior and settles whether the window is usable, then the
 * setters and AddHeader prepare it. Draw saves what lies beneath together with the screen's state
 * and makes the interior the current area, and Erase puts both back, so nested windows have to be
 * erased in the reverse order. Most checks compare the whole video memory with a copy taken
 * earlier, and the pauses of the effects are read from the console's event log.
 */
#include "screen/window.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/headless_console.h"
#include "test_helpers.h"

namespace screen {
namespace {

using testing_support::AttrAt;
using testing_support::EventsOf;
using testing_support::HeadlessScreen;
using testing_support::WindowRowText;
using EventKind = HeadlessConsole::EventKind;

const std::string kConfigHeader = "\xAE Configuration Utility \xAF";             // 25
const std::string kTitleHeader = "\xAE Dovrin Phone Installation Utility \xAF";  // 37
const std::string kMessageHeader = "\xCD\xCD\x10 Dovrin Phone \x11\xCD\xCD";     // 20
const std::string kBackgroundHeader = "\xAE Dovrin Phone \xAF";                  // 16

class WindowTest : public ::testing::Test, protected HeadlessScreen {
 protected:
  // Every cell a different character in one attribute, so that a cell put back
  // in the wrong place shows.
  void FillScreenWithPattern() {
    // 7 and 90 have no common factor, so the 80 characters of a row all differ, and from one row
    // to the next the pattern moves on by one character. Blanks do not occur, so a cleared cell
    // stands out as well.
    for (int row = 1; row <= ScreenRows; ++row)
      for (int col = 1; col <= ScreenCols; ++col)
        screen.Video().At(col, row) = Cell{static_cast<uint8_t>('!' + (col * 7 + row) % 90), 0x3E};
  }
  // A window of the kind the programs draw: double frame, a centred header.
  void Make(Window& window, Rect interior, const std::string& header, ColorPair text,
            ColorPair frame, int stepDelay = 0) {
    // In a ColorPair the first attribute is for colour displays and the second for monochrome
    // ones. The header pair is set before AddHeader, because a header takes its attribute when it
    // is added.
    ColorSet colors;
    colors.text = text;
    colors.header = {0xE4, 0x07};
    // ASSERT leaves just this helper when it fails; the calling test goes on.
    ASSERT_TRUE(window.Init(interior.left, interior.top, interior.right, interior.bottom, colors));
    window.SetStepDelay(stepDelay);
    window.SetFrameAttr(frame);
    window.SetFrameChars(kDoubleFrame);
    window.AddHeader(header, HeaderPos::TopCentre);
  }
};

TEST_F(WindowTest, FullScreenWindowDrawsFrameHeaderAndBecomesTheArea) {
  Window window(screen);
  Make(window, {2, 2, 79, 24}, kConfigHeader, {0xE9, 0x07}, {0xE9, 0x70});
  window.Draw();
  const VideoMemory& video = screen.Video();

  // The frame lies one cell outside the interior, so for {2, 2, 79, 24} it runs along the edge of
  // the screen: two corners and 78 cells between them.
  std::string top = "\xC9" + std::string(78, '\xCD') + "\xBB";
  top.replace(27, kConfigHeader.size(), kConfigHeader);  // screen column 28
  EXPECT_EQ(video.Text(1), top);
  EXPECT_EQ(video.Text(25), "\xC8" + std::string(78, '\xCD') + "\xBC");
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(video.Text(row), "\xBA" + std::string(78, ' ') + "\xBA") << "row " << row;
    ASSERT_EQ(AttrAt(video, 1, row), 0xE9);
    ASSERT_EQ(AttrAt(video, 80, row), 0xE9);
    for (int col = 2; col <= 79; ++col) ASSERT_EQ(AttrAt(video, col, row), 0xE9);
  }
  for (int col = 1; col <= 80; ++col) {
    // The header's 25 cells, columns 28 to 52, have their own attribute; the rest of the top row
    // has that of the frame.
    bool header = col >= 28 && col < 28 + 25;
    EXPECT_EQ(AttrAt(video, col, 1), header ? 0xE4 : 0xE9) << "column " << col;
  }
  // Draw hands the screen over to the window: writing now starts at the top left of the interior
  // in the window's text attribute.
  EXPECT_EQ(screen.Area(), (Rect{2, 2, 79, 24}));
  EXPECT_EQ(screen.TextAttr(), 0xE9);
  EXPECT_EQ(screen.Cursor().col, 2);
  EXPECT_EQ(screen.Cursor().row, 2);
}

TEST_F(WindowTest, CentredHeaderColumns) {
  struct Case {
    const char* name;
    Rect interior;
    std::string header;
    int startCol;  // screen column
  };
  // The start is left + (width - length) / 2, with the difference halved once and rounded down: 2
  // + (78 - 25) / 2 = 28 for the configuration window. Screen::WriteCentred rounds the two halves
  // separately and would begin one column further right here.
  const Case cases[] = {
      {"configuration window", {2, 2, 79, 24}, kConfigHeader, 28},
      {"background window", {2, 2, 79, 24}, kBackgroundHeader, 33},
      {"title window", {4, 5, 77, 10}, kTitleHeader, 22},
      {"message window", {6, 10, 74, 15}, kMessageHeader, 30},
      {"odd width", {10, 3, 20, 5}, "ab", 14},
  };
  for (const Case& c : cases) {
    HeadlessScreen s;
    Window window(s.screen);
    ColorSet colors;
    ASSERT_TRUE(
        window.Init(c.interior.left, c.interior.top, c.interior.right, c.interior.bottom, colors))
        << c.name;
    window.AddHeader(c.header, HeaderPos::TopCentre);
    window.Draw();
    const int row = c.interior.top - 1;
    const int n = static_cast<int>(c.header.size());
    EXPECT_EQ(s.screen.Video().Text(row, c.startCol, n), c.header) << c.name;
    // Frame characters on both sides show that the header neither starts early nor runs on. No
    // frame was set, so these are the default ones.
    EXPECT_EQ(s.screen.Video().At(c.startCol - 1, row).ch, kDefaultFrame.top) << c.name;
    EXPECT_EQ(s.screen.Video().At(c.startCol + n, row).ch, kDefaultFrame.top) << c.name;
  }
}

TEST_F(WindowTest, OtherHeaderPositionsAndHeadersCutAtTheCorners) {
  Window window(screen);
  ColorSet colors;
  ASSERT_TRUE(window.Init(11, 6, 20, 8, colors));  // frame (10,5)-(21,9), 10 cells between corners
  window.AddHeader("L", HeaderPos::TopLeft);
  window.AddHeader("R", HeaderPos::TopRight);
  window.AddHeader("bl", HeaderPos::BottomLeft);
  window.AddHeader("br", HeaderPos::BottomRight);
  window.Draw();
  // Left headers leave one frame cell after the corner and right headers one before it, and two
  // headers can share an edge.
  EXPECT_EQ(screen.Video().Text(5, 10, 12), "\xD5\xCDL\xCD\xCD\xCD\xCD\xCD\xCDR\xCD\xB8");
  // The literal is split because b is a hex digit: written together, \xCDb would be read as one
  // escape.
  EXPECT_EQ(screen.Video().Text(9, 10, 12),
            "\xD4\xCD"
            "bl\xCD\xCD\xCD\xCD"
            "br\xCD\xBE");
  // Takes the first window away before another is drawn in the same place.
  window.Erase();

  Window wide(screen);
  ASSERT_TRUE(wide.Init(11, 6, 20, 8, colors));
  wide.AddHeader(std::string(30, 'c'), HeaderPos::TopCentre);
  wide.AddHeader(std::string(30, 'l'), HeaderPos::BottomLeft);
  wide.Draw();
  // A centred header may use all 10 cells between the corners. The left one begins a cell further
  // in, so 9 are left for it.
  EXPECT_EQ(screen.Video().Text(5, 10, 12), "\xD5" + std::string(10, 'c') + "\xB8");
  EXPECT_EQ(screen.Video().Text(9, 10, 12), "\xD4\xCD" + std::string(9, 'l') + "\xBE");
}

TEST_F(WindowTest, SeeThroughShadowKeepsTheCharactersBeneath) {
  FillScreenWithPattern();
  const VideoMemory before = screen.Video();
  Window window(screen);
  Make(window, {6, 10, 74, 15}, kMessageHeader, {0x8F, 0x70}, {0x91, 0x70});
  window.AddShadow();
  window.Draw();

  // The shadow is the frame moved two columns right and one row down, to (7,10)-(77,17), less what
  // the frame covers. That leaves columns 76 and 77 from row 10 on, and row 17 from column 7 on.
  const Rect frame{5, 9, 75, 16};
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int col = 1; col <= ScreenCols; ++col) {
      const Cell& cell = screen.Video().At(col, row);
      const bool inFrame =
          col >= frame.left && col <= frame.right && row >= frame.top && row <= frame.bottom;
      const bool rightShadow = (col == 76 || col == 77) && row >= 10 && row <= 17;
      const bool bottomShadow = row == 17 && col >= 7 && col <= 77;
      if (inFrame) continue;
      Cell expected = before.At(col, row);
      // Just the attribute changes, so the character beneath stays in the video memory.
      if (rightShadow || bottomShadow) expected.attr = 0x00;
      ASSERT_EQ(cell, expected) << "column " << col << ", row " << row;
    }
  }
  // The shadow lies outside the frame, so Erase has to put those cells back as well.
  window.Erase();
  EXPECT_TRUE(screen.Video() == before);
}

TEST_F(WindowTest, ShadowPastTheScreenEdgeIsClipped) {
  FillScreenWithPattern();
  const VideoMemory before = screen.Video();
  Window window(screen);
  // The frame fills the screen, so the whole shadow falls outside it and must neither be drawn nor
  // saved. The step delay takes the growing and shrinking through the same case.
  Make(window, {2, 2, 79, 24}, kConfigHeader, {0xE9, 0x07}, {0xE9, 0x70}, 5);
  window.AddShadow();
  window.Draw();
  EXPECT_TRUE(window.IsShown());
  window.Erase();
  EXPECT_TRUE(screen.Video() == before);

  // A frame at the bottom right corner: only the part of the shadow on the screen.
  Window corner(screen);
  ColorSet colors;
  ASSERT_TRUE(corner.Init(75, 20, 78, 23, colors));  // frame (74,19)-(79,24)
  corner.AddShadow();
  corner.Draw();
  // The full shadow would reach column 81, so column 80 is all that remains of its right side. At
  // the bottom it starts in column 74 + 2 = 76, and column 75 keeps the pattern's 0x3E.
  EXPECT_EQ(AttrAt(screen.Video(), 80, 20), 0x00);
  EXPECT_EQ(AttrAt(screen.Video(), 80, 25), 0x00);
  EXPECT_EQ(AttrAt(screen.Video(), 76, 25), 0x00);
  EXPECT_EQ(AttrAt(screen.Video(), 75, 25), 0x3E);
  corner.Erase();
  EXPECT_TRUE(screen.Video() == before);
}

TEST_F(WindowTest, NestedWindowsErasedInReversePutBackScreenAndState) {
  // The start state differs from a fresh screen in area, attribute, cursor place and cursor shape,
  // so a part that is not put back shows at the end.
  FillScreenWithPattern();
  screen.SetArea({10, 10, 30, 12});
  screen.SetTextAttr(0x1B);
  screen.GotoXY(4, 2);
  screen.HiddenCursor();
  const VideoMemory start = screen.Video();
  const ScreenState startState = screen.SaveState();

  Window background(screen), title(screen), message(screen);
  Make(background, {2, 2, 79, 24}, kBackgroundHeader, {0x3E, 0x07}, {0xE9, 0x70}, 20);
  Make(title, {4, 5, 77, 10}, kTitleHeader, {0x04, 0x70}, {0xE4, 0x70}, 5);
  Make(message, {6, 10, 74, 15}, kMessageHeader, {0x8F, 0x70}, {0x91, 0x70}, 5);
  message.AddShadow();

  background.Draw();
  // 78 x 23 = 1794 cells, the whole interior.
  background.Fill(1794, 'M', 1, 1, screen.TextAttr());
  const VideoMemory withBackground = screen.Video();
  title.Draw();
  // Written after Draw, so erasing the message must bring back the title window as it was when the
  // message covered it, not as it was first drawn.
  screen.Write("welcome");
  screen.GotoXY(5, 4);
  const VideoMemory withTitle = screen.Video();
  const ScreenState titleState = screen.SaveState();
  message.Draw();
  EXPECT_EQ(screen.Area(), (Rect{6, 10, 74, 15}));
  screen.Write("copying");

  // The message frame overlaps rows 9 to 11 of the title window, and those cells come back from
  // the message's own copy. Erasing the title first would leave that copy to be put back later,
  // over the wrong screen.
  message.Erase();
  EXPECT_TRUE(screen.Video() == withTitle);
  EXPECT_EQ(screen.Area(), titleState.area);
  EXPECT_EQ(screen.TextAttr(), 0x04);
  EXPECT_EQ(screen.WhereX(), 5);
  EXPECT_EQ(screen.WhereY(), 4);
  title.Erase();
  EXPECT_TRUE(screen.Video() == withBackground);
  background.Erase();
  EXPECT_TRUE(screen.Video() == start);
  EXPECT_EQ(screen.Area(), startState.area);
  EXPECT_EQ(screen.TextAttr(), 0x1B);
  EXPECT_EQ(screen.WhereX(), 4);
  EXPECT_EQ(screen.WhereY(), 2);
  EXPECT_EQ(screen.GetCursorShape(), CursorShape::Hidden);

  // Erasing again, or drawing and erasing anew, changes nothing.
  background.Erase();
  EXPECT_TRUE(screen.Video() == start);
  background.Draw();
  background.Erase();
  EXPECT_TRUE(screen.Video() == start);
}

TEST_F(WindowTest, GrowingAndShrinkingPauseTheStepDelayPerStep) {
  FillScreenWithPattern();
  const VideoMemory before = screen.Video();
  Window window(screen);
  Make(window, {2, 2, 79, 24}, kConfigHeader, {0xE9, 0x07}, {0xE9, 0x70}, 10);
  window.Draw();
  // A pause is logged for a step of the effect, with the screen as it was at that step.
  const auto grow = EventsOf(console, EventKind::Pause);
  ASSERT_GT(grow.size(), 1u);
  for (const auto* pause : grow) EXPECT_EQ(pause->ms, 10);
  // The first step is a small box in the middle; the corners are still the old screen.
  EXPECT_EQ(grow.front()->screen.At(1, 1), before.At(1, 1));
  EXPECT_EQ(grow.front()->screen.At(80, 25), before.At(80, 25));
  EXPECT_NE(grow.front()->screen.At(40, 13), before.At(40, 13));
  EXPECT_EQ(grow.front()->screen.At(40, 13).attr, 0xE9);
  // Each step is at least as large as the one before.
  for (size_t i = 1; i < grow.size(); ++i) {
    int changedBefore = 0, changedNow = 0;
    for (int row = 1; row <= ScreenRows; ++row)
      for (int col = 1; col <= ScreenCols; ++col) {
        // A comparison counts as 0 or 1. A cell the window has drawn differs from the pattern in
        // its attribute even if the character happens to be the same.
        changedBefore += grow[i - 1]->screen.At(col, row) != before.At(col, row);
        changedNow += grow[i]->screen.At(col, row) != before.At(col, row);
      }
    EXPECT_GE(changedNow, changedBefore) << "step " << i;
  }

  console.ClearEvents();
  window.Erase();
  const auto shrink = EventsOf(console, EventKind::Pause);
  ASSERT_GT(shrink.size(), 1u);
  for (const auto* pause : shrink) EXPECT_EQ(pause->ms, 10);
  // At the last pause the corner is free again but a small box still stands in the middle; the
  // rest goes after it.
  EXPECT_EQ(shrink.back()->screen.At(1, 1), before.At(1, 1));
  EXPECT_EQ(shrink.back()->screen.At(40, 13).attr, 0xE9);
  EXPECT_TRUE(screen.Video() == before);
}

// The steps keep to one schedule from the effect's start, so time spent
// drawing is taken from the pauses instead of adding up; drawing slower than
// the steps leaves no pause at all and nothing waits twice.
TEST_F(WindowTest, EffectStepsKeepToOneScheduleHoweverLongDrawingTakes) {
  // A step lasts the longer of its 10 ms and the time presenting takes. At a cost of 3 the pause
  // is 7 and 40 steps take 400 ms; at 12 there is no pause and they take 40 x 12 = 480 ms.
  const struct {
    int presentCost, expectedPause;
    uint64_t expectedLength;
  } cases[] = {{0, 10, 400}, {3, 7, 400}, {10, 0, 400}, {12, 0, 480}};
  for (const auto& c : cases) {
    HeadlessScreen slow;
    slow.console.SetPresentCost(c.presentCost);
    Window window(slow.screen);
    Make(window, {2, 2, 79, 24}, kConfigHeader, {0xE9, 0x07}, {0xE9, 0x70}, 10);
    // Drawing has to come first, since only a window that is shown can shrink.
    for (const bool growing : {true, false}) {
      slow.console.ClearEvents();
      const uint64_t start = slow.console.Now();
      growing ? window.Draw() : window.Erase();
      const auto pauses = EventsOf(slow.console, EventKind::Pause);
      // 40 steps: half the frame's 80 columns.
      ASSERT_EQ(pauses.size(), c.expectedPause > 0 ? 40u : 0u) << c.presentCost;
      for (size_t i = 0; i < pauses.size(); ++i) {
        EXPECT_EQ(pauses[i]->ms, c.expectedPause) << c.presentCost << " step " << i;
        // A pause has to end on a multiple of 10 ms from the start, so a small error per step
        // cannot add up unnoticed.
        EXPECT_EQ(pauses[i]->time + pauses[i]->ms, start + 10 * (i + 1)) << c.presentCost;
      }
      EXPECT_EQ(slow.console.Now() - start, c.expectedLength) << c.presentCost;
    }
  }
}

TEST_F(WindowTest, NoPausesWithoutAStepDelay) {
  Window window(screen);
  Make(window, {4, 5, 77, 10}, kTitleHeader, {0x04, 0x70}, {0xE4, 0x70}, 0);
  window.Draw();
  window.Erase();
  EXPECT_TRUE(EventsOf(console, EventKind::Pause).empty());
}

TEST_F(WindowTest, FillWrapsAtTheRightEdgeAndDropsWhatPassesTheEnd) {
  struct Case {
    const char* name;
    int count, row, col;
    std::vector<std::pair<int, int>> cells;  // screen positions filled, in order
  };
  // Row and column count inside the window, the cells on the screen with the column first. Window
  // column 77 is screen column 2 + 77 - 1 = 78, so three characters take 78 and 79 and then column
  // 2 of the next row. At the last row the three that do not fit are lost, and nothing scrolls.
  const Case cases[] = {
      {"wraps to the next row", 3, 1, 77, {{78, 2}, {79, 2}, {2, 3}}},
      {"dropped past the last cell", 5, 23, 77, {{78, 24}, {79, 24}}},
      {"nothing", 0, 5, 5, {}},
  };
  for (const Case& c : cases) {
    HeadlessScreen s;
    Window window(s.screen);
    ColorSet colors;
    colors.text = {0x3E, 0x07};
    ASSERT_TRUE(window.Init(2, 2, 79, 24, colors));
    window.Draw();
    VideoMemory expected = s.screen.Video();
    for (auto [col, row] : c.cells) expected.At(col, row) = Cell{'x', 0x4E};
    window.Fill(c.count, 'x', c.row, c.col, 0x4E);
    EXPECT_TRUE(s.screen.Video() == expected) << c.name;
  }

  // The whole 78 x 23 interior takes exactly 1794 cells.
  Window window(screen);
  ColorSet colors;
  colors.text = {0x3E, 0x07};
  ASSERT_TRUE(window.Init(2, 2, 79, 24, colors));
  window.SetFrameChars(kDoubleFrame);
  window.Draw();
  const VideoMemory framed = screen.Video();
  window.Fill(1794, 'M', 1, 1, screen.TextAttr());
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int col = 1; col <= ScreenCols; ++col) {
      const bool interior = col >= 2 && col <= 79 && row >= 2 && row <= 24;
      // The frame must be as before, which also rules out a fill that runs over the edges.
      ASSERT_EQ(screen.Video().At(col, row), interior ? (Cell{'M', 0x3E}) : framed.At(col, row))
          << "column " << col << ", row " << row;
    }
  }
}

TEST_F(WindowTest, ClearUsesTheWindowsOwnAttribute) {
  Window title(screen), message(screen);
  Make(title, {4, 5, 77, 10}, kTitleHeader, {0x04, 0x70}, {0xE4, 0x70});
  // Its frame begins in row 11, below the title's interior, so clearing the title later does not
  // touch the message.
  Make(message, {6, 12, 74, 15}, kMessageHeader, {0x8F, 0x70}, {0x91, 0x70});
  title.Draw();
  // Differs from the title's own 0x04, so the cleared cells tell which of the two Clear uses.
  screen.SetTextAttr(0x0E);
  screen.Write("some text");
  // The title is the active window here, so the cursor goes to its first cell as well.
  title.Clear();
  for (int row = 1; row <= 6; ++row)
    EXPECT_EQ(WindowRowText(screen.Video(), title.Interior(), row), std::string(74, ' '));
  EXPECT_EQ(AttrAt(screen.Video(), 4, 5), 0x04);
  EXPECT_EQ(screen.WhereX(), 1);
  EXPECT_EQ(screen.TextAttr(), 0x0E);  // the current attribute stays

  message.Draw();
  screen.GotoXY(7, 3);
  title.Clear();  // not the active window: the cursor stays
  EXPECT_EQ(screen.WhereX(), 7);
  EXPECT_EQ(screen.WhereY(), 3);
}

TEST_F(WindowTest, MonochromeDisplayUsesTheMonochromeAttributes) {
  // The screen already exists at this point, so the kind of display is not fixed when it is built.
  console.SetMonochrome(true);
  Window window(screen);
  Make(window, {6, 10, 74, 15}, kMessageHeader, {0x8F, 0x70}, {0x91, 0x70});
  // Applies to headers added from here on; the one Make added keeps its 0x07.
  window.SetHeaderAttr({0xE9, 0x70});
  window.AddHeader("bottom", HeaderPos::BottomCentre);
  window.Draw();
  EXPECT_EQ(AttrAt(screen.Video(), 5, 9), 0x70);    // frame
  EXPECT_EQ(AttrAt(screen.Video(), 30, 9), 0x07);   // header added before the change
  // The six letters start at 6 + (69 - 6) / 2 = 37.
  EXPECT_EQ(AttrAt(screen.Video(), 37, 16), 0x70);  // header added after it
  EXPECT_EQ(AttrAt(screen.Video(), 6, 10), 0x70);   // interior
  EXPECT_EQ(screen.TextAttr(), 0x70);
}

TEST_F(WindowTest, InitRefusesAFrameOffTheScreen) {
  struct Case {
    Rect interior;
    bool framed;
    bool valid;
  };
  // A framed window needs a free cell on all four sides, so its interior may reach from 2,2 to
  // 79,24. Without a frame it may fill the screen. The last row has its right edge left of its
  // left edge and is refused.
  const Case cases[] = {
      {{2, 2, 79, 24}, true, true},   {{1, 2, 79, 24}, true, false}, {{2, 1, 79, 24}, true, false},
      {{2, 2, 80, 24}, true, false},  {{2, 2, 79, 25}, true, false}, {{1, 1, 80, 25}, false, true},
      {{0, 1, 80, 25}, false, false}, {{10, 5, 9, 5}, true, false},
  };
  for (const Case& c : cases) {
    Window window(screen);
    ColorSet colors;
    const Rect& r = c.interior;
    EXPECT_EQ(window.Init(r.left, r.top, r.right, r.bottom, colors, c.framed), c.valid)
        << r.left << "," << r.top << "-" << r.right << "," << r.bottom << " framed " << c.framed;
    EXPECT_EQ(window.IsValid(), c.valid);
  }

  // An unusable window draws nothing.
  const VideoMemory before = screen.Video();
  Window window(screen);
  ColorSet colors;
  // Framed is the default, so an interior that fills the screen is refused here although it passes
  // unframed above.
  ASSERT_FALSE(window.Init(1, 1, 80, 25, colors));
  window.SetStepDelay(10);
  window.Draw();
  window.Clear();
  window.Fill(10, 'x', 1, 1, 0x70);
  EXPECT_FALSE(window.IsShown());
  EXPECT_TRUE(screen.Video() == before);
  // Even with a step delay set, Draw must return before the first pause.
  EXPECT_TRUE(console.Events().empty());
}

TEST_F(WindowTest, RedrawFrameRestoresFrameAndHeadersOnly) {
  Window window(screen);
  Make(window, {2, 2, 79, 24}, kConfigHeader, {0xE9, 0x07}, {0xE9, 0x70});
  window.Draw();
  const VideoMemory drawn = screen.Video();
  // Column 80 is the right side of the frame, and the text at column 30 of row 1 lies on the
  // header. RedrawFrame has to mend both.
  screen.FastWrite("scroll bar", 80, 5, 0x70);
  screen.FastWrite("header gone", 30, 1, 0x70);
  screen.Write("text");
  VideoMemory expected = drawn;
  // The word written inside the window is copied into the expected screen, because RedrawFrame
  // must leave the interior alone.
  for (int i = 0; i < 4; ++i) expected.At(2 + i, 2) = screen.Video().At(2 + i, 2);
  window.RedrawFrame();
  EXPECT_TRUE(screen.Video() == expected);
}

}  // namespace
}  // namespace screen
