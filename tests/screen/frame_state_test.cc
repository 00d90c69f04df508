/*
 * Checks what FrameState sends to a display: which cells it redraws, where in the window they
 * land, and when a notice, an empty screen or nothing goes out instead. The tests set a window
 * size, call Present or Repaint and compare the log gathered since the last Take, so an entry left
 * unread would turn up in the next comparison. A change of size is expected to draw nothing until
 * a Repaint or Present follows. The fixture starts at 80 by 25, where window and screen
 * coordinates coincide; the size and view tests build their own FrameState.
 */
#include "screen/frame_state.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace screen {
namespace {

// A host screen in memory: the runs land on it (its top left 80 x 25 cells),
// and every call is logged as "run 5 5-6 blink", "end 10,5 shown", "notice",
// "empty".
class RecordingDisplay : public FrameState::Display {
 public:
  void WriteRun(int row, int firstCol, std::span<const Cell> cells, bool blink) override {
    // Columns count from 1 and the logged end is inclusive: two cells from column 5 give 5 + 2 - 1
    // = 6, logged as "5-6".
    const int last = firstCol + static_cast<int>(cells.size()) - 1;
    log.push_back("run " + std::to_string(row) + " " + std::to_string(firstCol) + "-" +
                  std::to_string(last) + (blink ? " blink" : " bright"));
    for (size_t i = 0; i < cells.size(); ++i) {
      const int col = firstCol + static_cast<int>(i);
      // A larger window has columns and rows that VideoMemory lacks. A run over columns 21-100 is
      // logged in full, but its cells past column 80 are not stored.
      if (col <= ScreenCols && row <= ScreenRows) screen.At(col, row) = cells[i];
    }
  }
  void EndFrame(const CursorState& cursor) override {
    log.push_back("end " + std::to_string(cursor.col) + "," + std::to_string(cursor.row) +
                  (cursor.shape == CursorShape::Hidden ? " hidden" : " shown"));
  }
  void ShowNotice(const std::vector<NoticeLine>& lines) override {
    log.push_back("notice");
    notice = lines;
  }
  void ShowEmpty() override { log.push_back("empty"); }

  // The log since the last call.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  VideoMemory screen;
  std::vector<NoticeLine> notice;
  std::vector<std::string> log;
};

// Every row written whole, then the cursor.
std::vector<std::string> WholeFrame(const std::string& cursor, bool blink = true) {
  std::vector<std::string> log;
  for (int row = 1; row <= ScreenRows; ++row)
    log.push_back("run " + std::to_string(row) + " 1-80" + (blink ? " blink" : " bright"));
  log.push_back("end " + cursor);
  return log;
}

class FrameStateTest : public ::testing::Test {
 protected:
  FrameStateTest() { frame_.SetWindowSize(80, 25); }
  // Declared before frame_, because members are built in order of declaration and frame_ is
  // constructed from it.
  RecordingDisplay display_;
  FrameState frame_{display_};
};

TEST_F(FrameStateTest, TheFirstFrameIsDrawnWholeAndThenOnlyTheRunsThatChanged) {
  // Nothing has been presented yet, so there is no frame to repeat.
  frame_.Repaint();
  EXPECT_EQ(display_.Take(), std::vector<std::string>{"empty"});

  VideoMemory video;
  video.At(5, 5) = Cell{'x', 0x1F};
  frame_.Present(video, CursorState{10, 5}, true);
  EXPECT_EQ(display_.Take(), WholeFrame("10,5 shown"));
  EXPECT_TRUE(display_.screen == video);

  // Columns 5 and 6 are neighbours and share one run, while the unchanged column 7 keeps column 8
  // in a run of its own.
  video.At(5, 5) = Cell{'y', 0x1F};
  video.At(6, 5) = Cell{'z', 0x07};
  video.At(8, 5).attr = 0x70;  // a change of colour alone
  video.At(80, 25) = Cell{'#', 0x4E};
  frame_.Present(video, CursorState{10, 5}, true);
  EXPECT_EQ(display_.Take(), (std::vector<std::string>{"run 5 5-6 blink", "run 5 8-8 blink",
                                                       "run 25 80-80 blink", "end 10,5 shown"}));
  EXPECT_TRUE(display_.screen == video);
}

TEST_F(FrameStateTest, AFrameThatIsShownAlreadySendsNothingNotEvenTheCursor) {
  VideoMemory video;
  frame_.Present(video, CursorState{}, true);
  display_.Take();
  frame_.Present(video, CursorState{}, true);
  EXPECT_EQ(display_.Take(), std::vector<std::string>{});
  // The cells are the same as before, so the moved and hidden cursor goes out without a run.
  frame_.Present(video, CursorState{3, 4, CursorShape::Hidden}, true);
  EXPECT_EQ(display_.Take(), std::vector<std::string>{"end 3,4 hidden"});
}

TEST_F(FrameStateTest, ANewBlinkSettingRedrawsEveryCell) {
  VideoMemory video;
  // Bit 7 of an attribute means blinking or a bright background, depending on the setting. The
  // cells stay equal when the setting flips, so comparing cells alone would miss the change.
  video.At(1, 1).attr = 0x8F;
  frame_.Present(video, CursorState{}, true);
  display_.Take();
  frame_.Present(video, CursorState{}, false);
  EXPECT_EQ(display_.Take(), WholeFrame("1,1 shown", false));
}

TEST_F(FrameStateTest, TheCursorIsKeptOnTheScreen) {
  // Columns are held to 1-80 and rows to 1-25, each by itself: {-5, 99} becomes 1,25. The position
  // shown must differ from one case to the next, as a cursor that stays put sends nothing and the
  // log would be empty.
  const struct {
    CursorState cursor;
    const char* shown;
  } cases[] = {
      {{1, 1}, "end 1,1 shown"},   {{80, 25}, "end 80,25 shown"}, {{0, 26}, "end 1,25 shown"},
      {{81, 0}, "end 80,1 shown"}, {{-5, 99}, "end 1,25 shown"},
  };
  VideoMemory video;
  frame_.Present(video, CursorState{40, 12}, true);
  display_.Take();
  for (const auto& c : cases) {
    SCOPED_TRACE("cursor at " + std::to_string(c.cursor.col) + "," + std::to_string(c.cursor.row));
    frame_.Present(video, c.cursor, true);
    EXPECT_EQ(display_.Take(), std::vector<std::string>{c.shown});
  }
}

TEST_F(FrameStateTest, ARepaintDrawsTheLastFrameWhole) {
  VideoMemory video;
  video.At(2, 3).ch = 'R';
  frame_.Present(video, CursorState{2, 3}, true);
  display_.Take();
  // With the old cells wiped, the comparison below depends on what Repaint sends.
  display_.screen = VideoMemory{};  // whatever the host's screen holds now
  frame_.Repaint();
  EXPECT_EQ(display_.Take(), WholeFrame("2,3 shown"));
  EXPECT_TRUE(display_.screen == video);
}

TEST_F(FrameStateTest, ATooSmallWindowShowsTheNoticeAndTheLastFrameOnceEnlarged) {
  // The digits tell the frames apart: both are presented under the notice, and the later one must
  // be what the repaint brings out.
  VideoMemory first, last;
  first.At(1, 1).ch = '1';
  last.At(1, 1).ch = '2';
  frame_.SetWindowSize(79, 25);
  ASSERT_TRUE(frame_.TooSmall());
  frame_.Repaint();
  EXPECT_EQ(display_.Take(), std::vector<std::string>{"notice"});
  EXPECT_EQ(display_.notice, EnlargeNotice(79, 25));

  frame_.Present(first, CursorState{}, true);
  frame_.Present(last, CursorState{5, 6}, true);
  EXPECT_EQ(display_.Take(), std::vector<std::string>{}) << "drawn over the notice";

  frame_.SetWindowSize(80, 25);
  ASSERT_FALSE(frame_.TooSmall());
  EXPECT_EQ(display_.Take(), std::vector<std::string>{}) << "drawn before the repaint";
  frame_.Repaint();
  EXPECT_EQ(display_.Take(), WholeFrame("5,6 shown"));
  EXPECT_TRUE(display_.screen == last);

  // Smaller again: the notice for the new size, the frame kept for later.
  frame_.SetWindowSize(100, 23);
  frame_.Repaint();
  EXPECT_EQ(display_.Take(), std::vector<std::string>{"notice"});
  EXPECT_EQ(display_.notice, EnlargeNotice(100, 23));
  frame_.Present(last, CursorState{5, 6}, true);
  EXPECT_EQ(display_.Take(), std::vector<std::string>{});
}

TEST(FrameStateSize, TooSmallBelowEightyByTwentyFourAndCentredAbove) {
  const struct {
    int cols, rows;
    bool tooSmall;
    // Left and top offsets from 0, then the width and height shown. Halves round down: 40 rows
    // leave 15 spare, so the top offset is 7.
    Placement where;  // while not too small
  } cases[] = {
      {80, 25, false, {0, 0, 80, 25}},
      {80, 24, false, {0, 0, 80, 24}},
      {81, 24, false, {0, 0, 80, 24}},
      {120, 40, false, {20, 7, 80, 25}},
      {121, 26, false, {20, 0, 80, 25}},
      {200, 60, false, {60, 17, 80, 25}},
      {79, 25, true, {}},
      {80, 23, true, {}},
      {60, 20, true, {}},
      {0, 0, true, {}},
      {81, 1, true, {}},
  };
  RecordingDisplay display;
  FrameState frame(display);
  // One FrameState goes through the whole table, so a size must fully replace the one before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
    frame.SetWindowSize(c.cols, c.rows);
    EXPECT_EQ(frame.TooSmall(), c.tooSmall);
    if (!c.tooSmall) {
      EXPECT_EQ(frame.Where(), c.where);
    }
  }
}

// Row 25 of a screen: a window's bottom frame, with or without a shadow, or
// a line that names keys.
VideoMemory WithLastRow(const std::string& row25) {
  // row25 needs at least 80 bytes, as column 80 reads index 79.
  VideoMemory video;
  for (int col = 1; col <= ScreenCols; ++col)
    video.At(col, ScreenRows).ch = static_cast<uint8_t>(row25[static_cast<size_t>(col - 1)]);
  return video;
}

TEST(FrameStateView, TwentyFourRowsShowRowTwentyFiveOnlyWhileItHoldsTextOrTheCursor) {
  const std::string frame = "\xC8" + std::string(78, '\xCD') + "\xBC";
  const std::string blank(80, ' ');
  // Three leading glyphs, 15 characters of text, the closing arrow, 60 line glyphs and the corner
  // make exactly 80.
  std::string hint = "\xD4\xCD\x10 <ESC> to exit \x11" + std::string(60, '\xCD') + "\xBE";
  const struct {
    const char* what;
    std::string row25;
    CursorState cursor;
    int firstRow;
  } cases[] = {
      {"a bottom frame", frame, {1, 1}, 1},
      {"blanks and shades", std::string(40, '\xB1') + blank.substr(40), {1, 24}, 1},
      {"0xDF shades only, the last of the frame glyphs", std::string(80, '\xDF'), {1, 1}, 1},
      {"a hidden cursor on row 25", frame, {1, 25, CursorShape::Hidden}, 1},
      {"a line naming keys", hint, {1, 1, CursorShape::Hidden}, 2},
      {"one letter", "x" + blank.substr(1), {1, 1}, 2},
      {"a sign past the lines", "\xE1" + blank.substr(1), {1, 1}, 2},
      {"the cursor on row 25", blank, {40, 25}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const VideoMemory video = WithLastRow(c.row25);
    EXPECT_EQ(FirstRowShown(24, video, c.cursor), c.firstRow);
    // From 25 rows up the whole screen fits, so neither text nor the cursor on row 25 moves the
    // view.
    EXPECT_EQ(FirstRowShown(25, video, c.cursor), 1);
    EXPECT_EQ(FirstRowShown(40, video, c.cursor), 1);
  }
}

TEST(FrameStateView, TheCentredScreenIsDrawnAtItsPlaceInTheWindow) {
  RecordingDisplay display;
  FrameState frame(display);
  // The offsets are 20 and 7, so screen cell 1,1 lands on window cell 21,8 and 80,25 on 100,32.
  frame.SetWindowSize(120, 40);
  VideoMemory video;
  frame.Present(video, CursorState{80, 25}, true);
  std::vector<std::string> log = display.Take();
  ASSERT_EQ(log.size(), 26u);
  EXPECT_EQ(log.front(), "run 8 21-100 blink");
  EXPECT_EQ(log[24], "run 32 21-100 blink");
  EXPECT_EQ(log.back(), "end 100,32 shown");
  video.At(1, 1).ch = 'a';
  frame.Present(video, CursorState{1, 1}, true);
  EXPECT_EQ(display.Take(), (std::vector<std::string>{"run 8 21-21 blink", "end 21,8 shown"}));
}

TEST(FrameStateView, TwentyFourRowsFollowRowTwentyFiveAndRedrawWholeWhenItChanges) {
  RecordingDisplay display;
  FrameState frame(display);
  // Ten spare columns give an offset of 5, so columns 1-80 land on 6-85. A whole frame is 24 runs
  // and the cursor, 25 entries.
  frame.SetWindowSize(90, 24);
  VideoMemory video;
  video.At(1, 1).ch = 'T';
  frame.Present(video, CursorState{1, 1}, true);
  std::vector<std::string> log = display.Take();
  ASSERT_EQ(log.size(), 25u);
  EXPECT_EQ(log.front(), "run 1 6-85 blink") << "rows 1 to 24";
  EXPECT_EQ(log[23], "run 24 6-85 blink");
  EXPECT_EQ(log.back(), "end 6,1 shown");
  EXPECT_EQ(display.screen.At(6, 1).ch, 'T');

  video.At(3, 25).ch = 'K';  // text on row 25: rows 2 to 25, every cell moves
  // With row 2 at the top, a cursor on row 1 would fall above the window; it is held to window row
  // 1.
  frame.Present(video, CursorState{1, 1}, true);
  log = display.Take();
  ASSERT_EQ(log.size(), 25u);
  EXPECT_EQ(log[23], "run 24 6-85 blink");
  EXPECT_EQ(log.back(), "end 6,1 shown") << "the cursor kept in the rows shown";
  EXPECT_EQ(display.screen.At(8, 24).ch, 'K');

  // The view already starts at row 2, so one changed cell costs one run: column 4 + 5 = 9, and row
  // 25 shows as row 24.
  video.At(4, 25).ch = 'L';
  frame.Present(video, CursorState{4, 25}, true);
  EXPECT_EQ(display.Take(), (std::vector<std::string>{"run 24 9-9 blink", "end 9,24 shown"}));

  // 0xCD is a line glyph and does not count as text. The cursor has to leave row 25 too, or the
  // view would stay on rows 2 to 25.
  video.At(3, 25).ch = 0xCD;
  video.At(4, 25).ch = 0xCD;
  frame.Present(video, CursorState{1, 1, CursorShape::Hidden}, true);
  log = display.Take();
  ASSERT_EQ(log.size(), 25u) << "back to rows 1 to 24";
  EXPECT_EQ(display.screen.At(6, 1).ch, 'T');
}

}  // namespace
}  // namespace screen
