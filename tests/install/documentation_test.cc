/*
 * Checks how the installer shows README.DOC, first through whole runs fed with scripted keys, then
 * by calling ShowDocumentation directly on a fixture. The console records an event with a copy of
 * the screen at each key read, pause or beep, and the tests judge the viewer from those copies
 * after the run. A screen counts as the viewer's by its top row, which lets the tests pick out the
 * keys the viewer itself consumed.
 */
#include "install/documentation.h"

#include <gtest/gtest.h>

#include <string>

#include "install_run.h"
#include "screen/frame_state.h"

namespace install_test {
namespace {

using namespace std::string_literals;

constexpr char kTitle[] = "\xF0  Dovrin Phone Documentation  \xF0";
constexpr char kScrollHint[] = "\x10 \x1B\x18\x1A\x19 or PgUp/PgDown to scroll file \x11";
constexpr char kEscHint[] = "\x10 <ESC> to exit \x11";
constexpr char kFinal[] = "Press any key to exit the installation program...";

bool IsViewer(const screen::VideoMemory& v) {
  return v.Text(1).find("Dovrin Phone Documentation") != std::string::npos;
}

// The pointers lead into the console's own event list, so run must outlive the result. Each screen
// is the one shown before its key took effect: the result of key n appears in read n + 1.
std::vector<const Event*> ViewerReads(const InstallRun& run) {
  std::vector<const Event*> reads;
  for (const Event* event : run.EventsOf(EventKind::KeyRead))
    if (IsViewer(event->screen)) reads.push_back(event);
  return reads;
}

TEST(DocumentationTest, ShowsReadmeOverTheWholeScreenWithItsFrameTexts) {
  InstallRun run;
  run.PlaceDistribution();
  // Dialing N, N at the store's wait, Y at the offer; then Esc in the viewer.
  ASSERT_TRUE(
      run.Run("YY"
              "N"
              "Y"
              "\x1b"
              "x"));
  ExpectOrderlyEnd(run);
  const auto reads = ViewerReads(run);
  ASSERT_EQ(reads.size(), 1u) << "Esc ends the viewing at once";
  const screen::VideoMemory& v = reads[0]->screen;

  EXPECT_EQ(v.At(1, 1).ch, 0xD5);
  EXPECT_EQ(v.At(80, 1).ch, 0xB8);
  EXPECT_EQ(v.At(1, 25).ch, 0xD4);
  EXPECT_EQ(v.At(80, 25).ch, 0xBE);
  EXPECT_EQ(v.At(1, 12).ch, 0xB3);
  EXPECT_EQ(v.At(30, 25).ch, 0xCD);
  // The title is 32 characters long, which leaves 24 columns on either side and so starts it at
  // column 25.
  EXPECT_EQ(v.Text(1, 25, 32), kTitle) << "centred on the top edge";
  const std::string bottom = v.Text(25);
  EXPECT_LT(bottom.find(kEscHint), 5u) << "at the left of the bottom edge";
  // The hint is 38 characters long, so in 80 columns its offset can be 42 at most; above 37 means
  // within five columns of the right corner. A missing hint gives npos, which also passes this
  // comparison, hence the separate check below.
  EXPECT_GT(bottom.find(kScrollHint), 80u - 38u - 5u) << "at the right of the bottom edge";
  EXPECT_NE(bottom.find(kScrollHint), std::string::npos);
  // The line has 28 characters; the seven blanks after it show that nothing of the installer's
  // screen remains behind the text.
  EXPECT_EQ(v.Text(2, 2, 35), "Line 1 of the documentation.       ");
  EXPECT_EQ(v.At(2, 2).attr, 0x8F);
  EXPECT_EQ(v.At(79, 24).attr, 0x8F);
  EXPECT_EQ(v.Text(24, 2, 29), "Line 23 of the documentation.");
  // The scroll bar lies in the right edge, between the corners.
  bool barDrawn = false;
  for (int row = 2; row <= 24; ++row) barDrawn = barDrawn || v.At(80, row).ch != 0xB3;
  EXPECT_TRUE(barDrawn);

  // After Esc the installer's screen is back as it was, but for MessageWindow.
  const Event* offer = nullptr;
  // Ends with offer at the last event before the viewer's first read, which is the screen the
  // viewer covered.
  for (const Event& event : run.console.Events()) {
    if (&event == reads[0]) break;
    offer = &event;
  }
  const Event* final = run.Showing(kFinal);
  ASSERT_NE(offer, nullptr);
  ASSERT_NE(final, nullptr);
  for (int row = 1; row <= 25; ++row) {
    // Inside these rows only columns 1 to 5 and 75 to 80 are compared, because the message between
    // them has changed from the offer to the final prompt.
    if (row >= kMessage.top && row <= kMessage.bottom) {
      EXPECT_EQ(final->screen.Text(row, 1, 5), offer->screen.Text(row, 1, 5)) << row;
      EXPECT_EQ(final->screen.Text(row, 75), offer->screen.Text(row, 75)) << row;
    } else {
      EXPECT_EQ(final->screen.Text(row), offer->screen.Text(row)) << row;
    }
  }
}

// A window of 24 rows shows rows 1 to 24 of every screen of the installer but
// the viewer's, whose bottom line names its keys.
TEST(DocumentationTest, OnlyTheViewerTakesRowTwentyFiveIntoTwentyFourRows) {
  InstallRun run;
  run.PlaceDistribution();
  ASSERT_TRUE(run.Run("YYNY\x1bx"));
  ExpectOrderlyEnd(run);
  ASSERT_EQ(ViewerReads(run).size(), 1u);
  for (const Event& event : run.console.Events()) {
    // A result of 2 means rows 2 to 25 are visible: the viewer gives up its title row to keep the
    // key hints.
    EXPECT_EQ(screen::FirstRowShown(24, event.screen, event.cursor), IsViewer(event.screen) ? 2 : 1)
        << event.screen.Text(25);
  }
}

TEST(DocumentationTest, ScrollsAndIgnoresKeysItDoesNotKnowUntilEsc) {
  InstallRun run;
  run.PlaceDistribution();
  // The s suffix applies to the whole joined literal and keeps its zero bytes; as a plain C string
  // the keys would end before the first one. A zero byte and the code after it make up one key.
  ASSERT_TRUE(
      run.Run("YY"
              "N"
              "Y"
              "\0\x51"
              "q"
              "\0\x3F"
              "\x1b"
              "x"s));
  ExpectOrderlyEnd(run);
  const auto reads = ViewerReads(run);
  // PgDn, q, F5 and Esc: a two-byte key counts as one read.
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_EQ(reads[1]->screen.Text(2, 2, 29), "Line 24 of the documentation.") << "PgDn";
  EXPECT_EQ(reads[2]->screen, reads[1]->screen) << "q changes nothing";
  EXPECT_EQ(reads[3]->screen, reads[1]->screen) << "F5 changes nothing";
}

TEST(DocumentationTest, EmptyReadmeBeepsAndGoesOnToTheFinalPrompt) {
  InstallRun run;
  run.PlaceDistribution();
  testing_support::WriteFile(run.Dist() / "README.DOC", testing_support::Bytes{});
  ASSERT_TRUE(
      run.Run("YY"
              "N"
              "Y"
              "x"));
  ExpectOrderlyEnd(run);
  EXPECT_TRUE(ViewerReads(run).empty());
  const auto beeps = run.EventsOf(EventKind::Beep);
  ASSERT_EQ(beeps.size(), 1u);
  EXPECT_EQ(beeps[0]->hz, 700);
  EXPECT_EQ(beeps[0]->ms, 100);
  // The failure message does not wait: the final prompt is the next key read.
  const auto& events = run.console.Events();
  const Event* beep = beeps[0];
  // EventsOf returns pointers into the contiguous event list, so beep + 1 is the event that
  // followed; this makes sure there is one before it is read.
  ASSERT_NE(beep + 1, events.data() + events.size());
  EXPECT_EQ(beep[1].kind, EventKind::KeyRead);
  // Message joins all non-blank rows, so equality also proves that the failure text has been
  // cleared.
  EXPECT_EQ(Message(beep[1].screen), kFinal);
}

// ShowDocumentation on its own, over a drawn MessageWindow.
class ShowDocumentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installer.InstallerColors.text = {0x8F, 0x70};
    installer.MessageWindow.Init(6, 10, 74, 15, installer.InstallerColors);
    installer.MessageWindow.Draw();
  }
  // Members are built in this order and destroyed in reverse: the installer is constructed from
  // screen and *dos, so it must stay last.
  testing_support::TempDrives drives;
  std::unique_ptr<platform::posix::HostDos> dos = drives.MakeDos();
  screen::HeadlessConsole console;
  screen::Screen screen{console};
  install::Installer installer{screen, *dos};
};

TEST_F(ShowDocumentationTest, ReadsReadmeOfTheTarget) {
  testing_support::WriteFile(drives.Root() / "README.DOC", "In the root\r\n");
  testing_support::WriteFile(drives.Root() / "PBOOK" / "README.DOC", "In PBOOK\r\n");
  // Two different files tell the root from the folder, and the last case checks that a trailing
  // backslash still finds the folder's file.
  const struct {
    const char* target;
    std::string first;
  } cases[] = {{"C:\\PBOOK", "In PBOOK"}, {"C:\\", "In the root"}, {"C:\\PBOOK\\", "In PBOOK"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    installer.TargetDir = c.target;
    console.PushKeys("\x1b");
    install::ShowDocumentation(installer);
    // Events pile up over the cases, so the last one belongs to this case's Esc. It holds the
    // viewer's screen, while screen.Video() below is the state after the return.
    ASSERT_TRUE(IsViewer(console.Events().back().screen));
    EXPECT_EQ(console.Events().back().screen.Text(2, 2, static_cast<int>(c.first.size())), c.first);
    EXPECT_FALSE(IsViewer(screen.Video())) << "erased";
  }
}

TEST_F(ShowDocumentationTest, MissingReadmeIsReportedOnRow4) {
  installer.TargetDir = "C:\\NONE";
  install::ShowDocumentation(installer);
  EXPECT_EQ(Message(screen.Video()), "Failed to find README.DOC. Aborting file browse...");
  EXPECT_TRUE(
      ShowsCentred(screen.Video(), 4, "Failed to find README.DOC. Aborting file browse...", 0x84));
  ASSERT_EQ(console.Events().size(), 1u) << "a beep, and no key is read";
  EXPECT_EQ(console.Events()[0].kind, EventKind::Beep);
}

TEST_F(ShowDocumentationTest, NoRoomForTheViewerIsReportedOnRow4) {
  testing_support::WriteFile(drives.Root() / "PBOOK" / "README.DOC", "Text\r\n");
  // README.DOC exists here, so the size passed as second argument is what makes the opening fail.
  // Unlike a missing file, this failure is silent.
  install::ShowDocumentation(installer, screen::FileViewer::kPageSize);
  EXPECT_TRUE(
      ShowsCentred(screen.Video(), 4, "Unable to open README.DOC! Aborting file browse...", 0x84));
  EXPECT_TRUE(console.Events().empty()) << "no beep, no key";
}

}  // namespace
}  // namespace install_test
