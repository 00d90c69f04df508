/*
 * Drives the file viewer over real files in temporary drives and compares the screens it shows. A
 * test writes the document, opens the viewer, queues keys that end in Esc and then runs Process,
 * which reads keys until Esc or an error ends the pass. The headless console keeps a copy of the
 * screen with each key read, so the screen that a key produced is found in the event of the read
 * after it. Failures are seen through the last command, the error code and the keys left unread.
 */
#include "screen/file_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "screen/headless_console.h"
#include "test_helpers.h"

namespace screen {
namespace {

using testing_support::TempDrives;
using testing_support::WriteFile;

const std::string kTitle = "\xF0  Dovrin Phone Documentation  \xF0";
const std::string kScrollHint = "\x10 \x1B\x18\x1A\x19 or PgUp/PgDown to scroll file \x11";
const std::string kEscHint = "\x10 <ESC> to exit \x11";

// "Line 0042" for 42.
std::string Label(int line) {
  // Four digits are the least: 42 becomes 0042, while a longer number stands as it is. The size
  // test keeps the unsigned subtraction from wrapping round.
  const std::string digits = std::to_string(line);
  return "Line " + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

// "Line 0000" onwards, each ending in CR LF: 11 bytes a line, so 1000 lines
// span three 4096-byte pages and line 372 straddles the first boundary.
std::string NumberedLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += Label(i) + "\r\n";
  return text;
}

// Holds a screen with known contents and state beneath the viewer, and the helpers that open the
// document and pick events out of the console's record.
class FileViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three parts get different first attributes, 0x8F, 0xE9 and 0xE4, so that a cell's colour
    // shows which part drew it.
    colors.text = {0x8F, 0x70};
    colors.frame = {0xE9, 0x70};
    colors.header = {0xE4, 0x07};
    // Something beneath the viewer to come back after Erase.
    screen.SetTextAttr(0x3E);
    for (int row = 1; row <= ScreenRows; ++row)
      screen.FastWrite(std::string(ScreenCols, 'M'), 1, row, 0x3E);
    // An area, cursor position and cursor shape of its own, so that
    // EraseBringsBackTheScreenBeneath can tell a restored state from one the viewer left behind.
    screen.SetArea({6, 10, 74, 15});
    screen.GotoXY(4, 3);
    screen.HiddenCursor();
  }

  // The host's path of the file that the viewer opens as C:\PBOOK\README.DOC.
  std::filesystem::path Doc() const { return drives.Root() / "PBOOK" / "README.DOC"; }

  // The installer's sequence up to the first pass.
  void Open(uint32_t memoryLimit = 1 << 20) {
    // The coordinates are those of the text: columns 2 to 79 and rows 2 to 24 make 78 x 23 cells,
    // and the frame takes the screen's outermost cells around them.
    ASSERT_TRUE(viewer.Init(2, 2, 79, 24, colors, memoryLimit));
    viewer.AddHeader(kTitle, HeaderPos::TopCentre);
    viewer.AddHeader(kScrollHint, HeaderPos::BottomRight);
    viewer.AddHeader(kEscHint, HeaderPos::BottomLeft);
    viewer.OpenFile("C:\\PBOOK\\README.DOC");
    ASSERT_EQ(viewer.TakeError(), 0);
    viewer.AddScrollBar(1, 100);
  }
  std::vector<const HeadlessConsole::Event*> KeyReads() const {
    return testing_support::EventsOf(console, HeadlessConsole::EventKind::KeyRead);
  }
  // Counts only the tones of 700 Hz; each comparison adds 1 or 0.
  int Beeps() const {
    int count = 0;
    for (const auto* beep :
         testing_support::EventsOf(console, HeadlessConsole::EventKind::Beep, 100))
      count += beep->hz == 700;
    return count;
  }
  // The row of the slider in column 80, 0 when there is none.
  static int SliderRow(const VideoMemory& video) {
    // Rows 2 and 24 hold the arrows once the bar is drawn, so a slider is found from row 3 to row
    // 23 and 0 can't be mistaken for a row.
    for (int row = 2; row <= 24; ++row)
      if (video.At(80, row).ch == 0xFE) return row;
    return 0;
  }

  // The order of these members matters: dos is made from drives, screen refers to console, and
  // viewer to both screen and dos. They are built from top to bottom and destroyed in reverse, so
  // the viewer goes before what it uses.
  TempDrives drives;
  std::unique_ptr<platform::posix::HostDos> dos = drives.MakeDos();
  HeadlessConsole console;
  Screen screen{console};
  ColorSet colors;
  FileViewer viewer{screen, *dos};
};

TEST_F(FileViewerTest, FrameTextsAndScrollBarStandOnTheScreenEdge) {
  WriteFile(Doc(), NumberedLines(1000));
  Open();
  console.PushKeys("\x1B");
  viewer.Process();
  EXPECT_EQ(viewer.LastCommand(), FileViewer::kCommandQuit);

  const auto reads = KeyReads();
  // Esc is the only key, so the one read holds the screen as first drawn.
  ASSERT_EQ(reads.size(), 1u);
  const VideoMemory& shown = reads[0]->screen;
  EXPECT_EQ(shown.At(1, 1).ch, 0xD5);
  EXPECT_EQ(shown.At(80, 1).ch, 0xB8);
  EXPECT_EQ(shown.At(1, 25).ch, 0xD4);
  EXPECT_EQ(shown.At(80, 25).ch, 0xBE);
  EXPECT_EQ(shown.At(1, 1).attr, 0xE9);
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(shown.At(1, row).ch, 0xB3) << row;

  // Headers: centred over the 78 columns of the interior, and in the bottom corners.
  EXPECT_EQ(shown.Text(1, 25, 32), kTitle);
  // The title has 32 characters, which leaves 78 - 32 = 46 columns, 23 on each side; it starts at
  // column 2 + 23 = 25.
  EXPECT_EQ(shown.At(25, 1).attr, 0xE4);
  // The position found counts from 0, so 2 is column 3. The scroll hint mirrors it: its last
  // character is at position 77, column 78, two columns short of the screen's edge.
  EXPECT_EQ(shown.Text(25).find(kEscHint), 2u);
  EXPECT_EQ(shown.Text(25).find(kScrollHint), 78u - kScrollHint.size());
  EXPECT_EQ(shown.At(3, 25).attr, 0xE4);

  // Scroll bar: arrows at its ends, a track between, the slider at the top.
  EXPECT_EQ(shown.At(80, 2).ch, 0x1E);
  EXPECT_EQ(shown.At(80, 24).ch, 0x1F);
  EXPECT_EQ(SliderRow(shown), 3);
  for (int row = 4; row <= 23; ++row) EXPECT_EQ(shown.At(80, row).ch, 0xB1) << row;
  EXPECT_EQ(shown.At(80, 2).attr, colors.scrollBar.color);
  EXPECT_EQ(shown.At(80, 3).attr, colors.slider.color);

  // The text in the window's text attribute, from the first line on.
  EXPECT_EQ(shown.Text(2, 2, 78), "Line 0000" + std::string(69, ' '));
  EXPECT_EQ(shown.Text(24, 2, 9), "Line 0022");
  EXPECT_EQ(shown.At(2, 2).attr, 0x8F);
  EXPECT_EQ(shown.At(79, 24).attr, 0x8F);
}

// The first line shown after each key, with the slider row where it matters.
struct PagingStep {
  uint8_t scan;
  // Counted from 0, like the numbers in the labels.
  int firstLine;
  int slider;  // 0: not checked
};

TEST_F(FileViewerTest, PagesAcrossThePageBoundaries) {
  // A page is the 23 rows shown, so PgDn goes from 0 to 23 and PgUp from 977 to 954. The last
  // possible first line is 1000 - 23 = 977, where PgDn and Down stay put, as Up does at 0. The
  // slider stands on row 3 at the top and on row 23 at the end.
  const PagingStep steps[] = {
      {scan::kPgDn, 23, 0},  {scan::kDown, 24, 0},  {scan::kUp, 23, 0},     {scan::kPgUp, 0, 3},
      {scan::kUp, 0, 3},     {scan::kEnd, 977, 23}, {scan::kPgDn, 977, 23}, {scan::kDown, 977, 23},
      {scan::kPgUp, 954, 0}, {scan::kHome, 0, 3},
  };
  WriteFile(Doc(), NumberedLines(1000));
  // Two pages only: paging back and forth has to read pages again.
  Open(2 * FileViewer::kPageSize);
  for (const PagingStep& step : steps) console.PushExtended(step.scan);
  // From the top, 16 pages down: lines 368 to 390, with line 372 split by the
  // first page boundary.
  for (int i = 0; i < 16; ++i) console.PushExtended(scan::kPgDn);
  console.PushKeys("\x1B");
  viewer.Process();
  ASSERT_EQ(viewer.LastCommand(), FileViewer::kCommandQuit);

  const auto reads = KeyReads();
  // One read for each step, 16 for the pages down and one for Esc.
  ASSERT_EQ(reads.size(), std::size(steps) + 17);
  for (size_t i = 0; i < std::size(steps); ++i) {
    // The read that takes step i still shows the screen before it; its effect is in the next one.
    const VideoMemory& shown = reads[i + 1]->screen;
    SCOPED_TRACE("after step " + std::to_string(i) + " to line " +
                 std::to_string(steps[i].firstLine));
    // Row 2 holds the first line, hence row - 2. The blank after the label shows that neither CR
    // nor LF is drawn.
    for (int row = 2; row <= 24; ++row)
      EXPECT_EQ(shown.Text(row, 2, 10), Label(steps[i].firstLine + row - 2) + " ") << "row " << row;
    if (steps[i].slider != 0) {
      EXPECT_EQ(SliderRow(shown), steps[i].slider);
    }
  }
  const VideoMemory& deep = reads.back()->screen;
  EXPECT_EQ(deep.Text(2, 2, 9), "Line 0368");
  // The split line is the fifth shown, 368 + 4, and comes out in one piece.
  EXPECT_EQ(deep.Text(6, 2, 10), "Line 0372 ");
  EXPECT_EQ(deep.Text(24, 2, 9), "Line 0390");
}

TEST_F(FileViewerTest, ShowsLinesAsTextWithTabsExpanded) {
  std::string text = "a\tb\r\n";  // tab to column 9
  text += "\x01\x03\x7F\xDB\n";   // LF alone; control bytes as glyphs
  text += "x\r\n";
  text += std::string(100, '=') + "<\r\n";  // wider than the window
  // The literal is broken after the mark because a hex escape takes in every hex digit that
  // follows, and the a and f of "after" are such digits.
  text +=
      "last\r\n\x1A"
      "after the end mark\r\n";  // DOS's end-of-file mark
  WriteFile(Doc(), text);
  Open();
  console.PushExtended(scan::kRight);
  console.PushExtended(scan::kEnd);  // nothing to scroll: five lines fit
  console.PushKeys("\x1B");
  viewer.Process();

  const auto reads = KeyReads();
  ASSERT_EQ(reads.size(), 3u);
  const VideoMemory& first = reads[0]->screen;
  EXPECT_EQ(first.Text(2, 2, 10), "a       b ");
  EXPECT_EQ(first.Text(3, 2, 5), "\x01\x03\x7F\xDB ");
  EXPECT_EQ(first.Text(4, 2, 2), "x ");
  // Only 78 of the 101 characters fit; the rest is cut off, not wrapped on to the next row.
  EXPECT_EQ(first.Text(5, 2, 78), std::string(78, '='));
  EXPECT_EQ(first.Text(6, 2, 5), "last ");
  EXPECT_EQ(first.Text(7, 2, 78), std::string(78, ' ')) << "nothing after the end mark";

  const VideoMemory& scrolled = reads[1]->screen;
  // Tabs are expanded by the column in the line, not in the window: b keeps its column 9 and now
  // shows in the eighth cell.
  EXPECT_EQ(scrolled.Text(2, 2, 9), "       b ") << "one column to the left";
  EXPECT_EQ(scrolled.Text(6, 2, 4), "ast ");
  // This covers the sideways position too, which End leaves one column to the right.
  EXPECT_EQ(reads[2]->screen, scrolled) << "End on a file that fits changes nothing";
}

TEST_F(FileViewerTest, OtherKeysChangeNothing) {
  WriteFile(Doc(), NumberedLines(100));
  Open();
  console.PushKeys("x\r ");
  console.PushExtended(scan::kF1);
  // Ctrl-Break is read like the other keys here and doesn't end the pass.
  console.PushCtrlBreak();
  console.PushKeys("\x1B");
  viewer.Process();
  EXPECT_EQ(viewer.LastCommand(), FileViewer::kCommandQuit);
  const auto reads = KeyReads();
  ASSERT_EQ(reads.size(), 6u);
  for (size_t i = 1; i < reads.size(); ++i) EXPECT_EQ(reads[i]->screen, reads[0]->screen) << i;
}

TEST_F(FileViewerTest, EraseBringsBackTheScreenBeneath) {
  WriteFile(Doc(), NumberedLines(100));
  // Both copies are taken before Open, which is where the viewer may begin to draw.
  const VideoMemory before = screen.Video();
  const ScreenState state = screen.SaveState();
  Open();
  console.PushExtended(scan::kPgDn);
  console.PushKeys("\x1B");
  viewer.Process();
  viewer.Erase();
  EXPECT_EQ(screen.Video(), before);
  EXPECT_EQ(screen.Area(), state.area);
  EXPECT_EQ(screen.TextAttr(), state.attr);
  EXPECT_EQ(screen.WhereX(), state.col);
  EXPECT_EQ(screen.WhereY(), state.row);
  EXPECT_EQ(screen.GetCursorShape(), state.shape);
}

TEST_F(FileViewerTest, MissingOrEmptyFilesAreErrors) {
  struct Case {
    const char* name;
    bool folder, file;
    uint16_t error;
  };
  const Case cases[] = {
      {"no folder", false, false, dos::kPathNotFound},
      {"no file", true, false, FileViewer::kErrorNoFile},
      {"empty file", true, true, FileViewer::kErrorEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without the folder, so nothing of the one before it can turn up.
    std::filesystem::remove_all(Doc().parent_path());
    if (c.folder) std::filesystem::create_directories(Doc().parent_path());
    if (c.file) WriteFile(Doc(), "");
    // Makes the beep counted below belong to this case alone.
    console.ClearEvents();
    const VideoMemory before = screen.Video();
    FileViewer failing(screen, *dos);
    ASSERT_TRUE(failing.Init(2, 2, 79, 24, colors, 1 << 20));
    failing.OpenFile("C:\\PBOOK\\README.DOC");
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(failing.TakeError(), c.error);
    EXPECT_EQ(failing.TakeError(), 0) << "taking the error clears it";
    console.PushKeys("\x1B");
    // The error code was taken above, yet the pass still ends in kCommandError: taking the code
    // doesn't make a failed viewer usable.
    failing.Process();
    EXPECT_EQ(failing.LastCommand(), FileViewer::kCommandError);
    EXPECT_EQ(console.KeysLeft(), 1u) << "no key is read";
    EXPECT_EQ(screen.Video(), before) << "nothing is drawn";
    // The unread Esc would otherwise be counted in the next case.
    console.FlushKeys();
  }
}

TEST_F(FileViewerTest, AFileThatShrinksWhileShownEndsThePassWithAnError) {
  WriteFile(Doc(), NumberedLines(1000));
  Open(2 * FileViewer::kPageSize);
  console.PushKeys("\x1B");
  viewer.Process();
  ASSERT_EQ(viewer.LastCommand(), FileViewer::kCommandQuit);

  // Paging down needs the second page again, which is gone now.
  std::filesystem::resize_file(Doc(), 100);
  for (int i = 0; i < 20; ++i) console.PushExtended(scan::kPgDn);
  console.PushKeys("\x1B");
  viewer.Process();
  EXPECT_EQ(viewer.LastCommand(), FileViewer::kCommandError);
  // Keys are left over because the error ended the pass before Esc was reached.
  EXPECT_GT(console.KeysLeft(), 0u);
  EXPECT_NE(viewer.TakeError(), 0);
  viewer.Erase();
}

TEST_F(FileViewerTest, InitNeedsRoomForTwoPages) {
  FileViewer small(screen, *dos);
  // One byte less than two pages is refused, and exactly two pages are accepted below.
  EXPECT_FALSE(small.Init(2, 2, 79, 24, colors, 2 * FileViewer::kPageSize - 1));
  FileViewer enough(screen, *dos);
  EXPECT_TRUE(enough.Init(2, 2, 79, 24, colors, 2 * FileViewer::kPageSize));
  FileViewer offScreen(screen, *dos);
  EXPECT_FALSE(offScreen.Init(1, 1, 80, 25, colors, 1 << 20)) << "the frame would leave the screen";
}

}  // namespace
}  // namespace screen
