#include "screen/frame_state.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace screen {
namespace {

// A host screen in memory: the runs land on it, and every call is logged as
// "run 5 5-6 blink", "end 10,5 shown", "notice", "empty".
class RecordingDisplay : public FrameState::Display {
 public:
  void WriteRun(int row, int firstCol, std::span<const Cell> cells, bool blink) override {
    const int last = firstCol + static_cast<int>(cells.size()) - 1;
    log.push_back("run " + std::to_string(row) + " " + std::to_string(firstCol) + "-" +
                  std::to_string(last) + (blink ? " blink" : " bright"));
    for (size_t i = 0; i < cells.size(); ++i)
      screen.At(firstCol + static_cast<int>(i), row) = cells[i];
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
  RecordingDisplay display_;
  FrameState frame_{display_};
};

TEST_F(FrameStateTest, TheFirstFrameIsDrawnWholeAndThenOnlyTheRunsThatChanged) {
  frame_.Repaint();
  EXPECT_EQ(display_.Take(), std::vector<std::string>{"empty"});

  VideoMemory video;
  video.At(5, 5) = Cell{'x', 0x1F};
  frame_.Present(video, CursorState{10, 5}, true);
  EXPECT_EQ(display_.Take(), WholeFrame("10,5 shown"));
  EXPECT_TRUE(display_.screen == video);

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
  frame_.Present(video, CursorState{3, 4, CursorShape::Hidden}, true);
  EXPECT_EQ(display_.Take(), std::vector<std::string>{"end 3,4 hidden"});
}

TEST_F(FrameStateTest, ANewBlinkSettingRedrawsEveryCell) {
  VideoMemory video;
  video.At(1, 1).attr = 0x8F;
  frame_.Present(video, CursorState{}, true);
  display_.Take();
  frame_.Present(video, CursorState{}, false);
  EXPECT_EQ(display_.Take(), WholeFrame("1,1 shown", false));
}

TEST_F(FrameStateTest, TheCursorIsKeptOnTheScreen) {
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
  display_.screen = VideoMemory{};  // whatever the host's screen holds now
  frame_.Repaint();
  EXPECT_EQ(display_.Take(), WholeFrame("2,3 shown"));
  EXPECT_TRUE(display_.screen == video);
}

TEST_F(FrameStateTest, ATooSmallWindowShowsTheNoticeAndTheLastFrameOnceEnlarged) {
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
  frame_.SetWindowSize(100, 24);
  frame_.Repaint();
  EXPECT_EQ(display_.Take(), std::vector<std::string>{"notice"});
  EXPECT_EQ(display_.notice, EnlargeNotice(100, 24));
  frame_.Present(last, CursorState{5, 6}, true);
  EXPECT_EQ(display_.Take(), std::vector<std::string>{});
}

TEST(FrameStateSize, TooSmallBelowEightyByTwentyFive) {
  const struct {
    int cols, rows;
    bool tooSmall;
  } cases[] = {{80, 25, false}, {200, 60, false}, {79, 25, true}, {80, 24, true},
               {60, 20, true},  {0, 0, true},     {81, 1, true}};
  RecordingDisplay display;
  FrameState frame(display);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
    frame.SetWindowSize(c.cols, c.rows);
    EXPECT_EQ(frame.TooSmall(), c.tooSmall);
  }
}

}  // namespace
}  // namespace screen
