/*
 * Drives the whole installer with keys on a headless console and checks the part after the copy:
 * the questions on dialing, modem, port, IRQ and dialing method, and the store of the answers in
 * the installed ZOV.EXE. Each run starts with "YY", or with "YN" and a typed target, to get
 * through the earlier screens. The console logs its events with the screen at that moment, and
 * WaitsAfterCopying turns that log into a short list of waits. ExpectZov compares the installed
 * program with one rebuilt from the shipped settings, so an unwanted change of any byte fails.
 */
#include "install/settings_step.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "install_run.h"

namespace install_test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing_support::ReadFile;

// The texts are in the form that Message gives for a screen, with " | " between the lines of the
// window.
constexpr char kDialing[] = "Do you wish to enable dialing support?(Y/N)...";
constexpr char kModem[] = "Do you have a modem?(Y/N)...";
constexpr char kStored[] =
    "Your configuration has been stored successfully. | Press any key to continue...";
constexpr char kStoreFailed[] = "Error storing configuration data";
constexpr char kSorry[] =
    "Sorry. You cannot enable dialing support. | Press any key to continue...";
constexpr char kUnable[] =
    "Unable to modify exe file | Your copy of Dovrin Phone may be defective. | "
    "Press any key to continue...";
constexpr char kOffer[] =
    "The installation is complete. | "
    "Do you care to read the documentation at this time(Y/N)?...";
constexpr char kFinal[] = "Press any key to exit the installation program...";
// A label of this test and not a text on the screen; it stands for any page of the documentation
// viewer in the lists of waits.
constexpr char kViewer[] = "(viewer)";

// Every wait after the copying: "R " key read, "W " key wait, "P " a long
// pause, each with what MessageWindow showed. A wait that ended at once on a
// key still unread, and a question answered by that key, leave no trace.
std::vector<std::string> WaitsAfterCopying(const InstallRun& run) {
  std::vector<std::string> waits;
  bool copied = false;
  const Event* previous = nullptr;
  for (const Event& event : run.console.Events()) {
    // Taken before any continue, so that before is the event directly ahead of this one even where
    // that was left out of the list.
    const Event* before = std::exchange(previous, &event);
    if (!copied) {
      // The pause of 3000 ms marks the end of the copying and is itself not listed. The failed
      // store pauses just as long, but comes later and is listed.
      copied = event.kind == EventKind::Pause && event.ms == 3000;
      continue;
    }
    // The viewer fills the screen, so it is known by its title in row 1 instead of by the message
    // window.
    const std::string shown =
        event.screen.Text(1).find("Dovrin Phone Documentation") != std::string::npos
            ? kViewer
            : Message(event.screen);
    // The screen layer takes the key that ends a wait at once, to hold it.
    if (event.kind == EventKind::KeyRead && before->kind == EventKind::KeyWait) continue;
    // Only pauses of a second or more are listed, which keeps short ones out of the expected
    // lists.
    if (event.kind == EventKind::KeyRead) waits.push_back("R " + shown);
    if (event.kind == EventKind::KeyWait) waits.push_back("W " + shown);
    if (event.kind == EventKind::Pause && event.ms >= 1000) waits.push_back("P " + shown);
  }
  return waits;
}

// The installed ZOV.EXE must be the shipped one with only these fields changed.
struct BlockFields {
  // The defaults are what a run without a modem leaves in C:\PBOOK. A test names just the fields
  // that differ, in the order declared here, as designated initializers require.
  std::string dataFilePath = "C:\\PBOOK\\EXAMPLE.D@T";
  uint8_t modemPresent = 0, comPort = 2, comIrq = 3;
  std::string dialPrefix = "ATDP";
};

void ExpectZov(const fs::path& path, const BlockFields& fields) {
  common::SettingsBlock block = ShippedBlock();
  block.SetDataFilePath(fields.dataFilePath);
  block.SetModemPresent(fields.modemPresent);
  block.SetComPort(fields.comPort);
  block.SetComIrq(fields.comIrq);
  block.SetDialPrefix(fields.dialPrefix);
  const Bytes file = ReadFile(path);
  // The fields are compared one by one first, so that a failure names the wrong setting. The
  // comparison of the whole file after them would only say that some byte differs.
  const common::SettingsBlock stored = BlockIn(file, kBlockOffset);
  EXPECT_EQ(stored.DataFilePath(), fields.dataFilePath);
  EXPECT_EQ(stored.ModemPresent(), fields.modemPresent);
  EXPECT_EQ(stored.ComPort(), fields.comPort);
  EXPECT_EQ(stored.ComIrq(), fields.comIrq);
  EXPECT_EQ(stored.DialPrefix(), fields.dialPrefix);
  EXPECT_EQ(file, MakeExeBytes(kZovSize, kBlockOffset, block))
      << "nothing else of the file changed";
}

TEST(SettingsStepTest, StoresTheDataPathAndTheModemSettings) {
  InstallRun run;
  run.PlaceDistribution();
  // After "YY" the keys choose dialing, modem, port 3, the IRQ kept and tone. The single N ends
  // the wait after the store and also declines the documentation; x leaves.
  ASSERT_TRUE(
      run.Run("YY"
              "YY3NT"
              "N"
              "x"));
  ExpectOrderlyEnd(run);
  // The IRQ stays at the 3 of the defaults although the screen offers 4 for port 3: declining the
  // change stores nothing new.
  ExpectZov(run.Target() / "ZOV.EXE", {.modemPresent = 1, .comPort = 3, .dialPrefix = "ATDT"});
  EXPECT_EQ(WaitsAfterCopying(run),
            (std::vector<std::string>{
                "R "s + kDialing, "R "s + kModem,
                "R Which serial port does your modem use? | 1) Serial port  1 | "
                "2) Serial port  2 | 3) Serial port  3 | 4) Serial port  4",
                "R The default IRQ for Com Port 3 is | IRQ  4 | Do you wish to change it? (Y/N)...",
                "R Does your modem use Pulse or Tone dialing? | P)ulse | T)one", "W "s + kStored,
                "R "s + kFinal}))
      << "the N that ends the wait answers the documentation question";
  const Event* final = run.Showing(kFinal);
  ASSERT_NE(final, nullptr);
  EXPECT_TRUE(
      ShowsCentred(final->screen, 3, "  Press any key to exit the installation program... ", 0x8E));
  const Event* stored = run.Showing(kStored);
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(
      ShowsCentred(stored->screen, 3, "Your configuration has been stored successfully.", 0x8E));
  EXPECT_TRUE(ShowsCentred(stored->screen, 5, "Press any key to continue...", 0x8E));
}

TEST(SettingsStepTest, KeysThatEndAWaitAnswerTheNextQuestion) {
  // A key that ends a wait is held and answers the next question. In "NY\x1bx" N declines dialing,
  // Y ends the wait after the store and opens the documentation, Esc closes it and x leaves; the
  // offer is therefore not in the list. Without a settings block, the key that ends the "Unable"
  // message answers the dialing question in the same way. The long pause after the failed store
  // takes no key, so a held N still declines the documentation after it.
  const struct {
    const char* name;
    bool withBlock;
    std::string keys;  // after the copy
    std::vector<std::string> waits;
  } cases[] = {
      {"Y after the store opens the documentation",
       true,
       "NY\x1bx",
       {"R "s + kDialing, "W "s + kStored, "R "s + kViewer, "R "s + kFinal}},
      {"N after the store skips it",
       true,
       "NNx",
       {"R "s + kDialing, "W "s + kStored, "R "s + kFinal}},
      {"Enter and Space are no answer",
       true,
       "N\r Nx",
       {"R "s + kDialing, "W "s + kStored, "R "s + kOffer, "R "s + kOffer, "R "s + kFinal}},
      {"the key after Sorry goes through the store's wait",
       true,
       "YNY\x1bx",
       {"R "s + kDialing, "R "s + kModem, "W "s + kSorry, "R "s + kViewer, "R "s + kFinal}},
      {"the key after Unable answers dialing support",
       false,
       "NNx",
       {"W "s + kUnable, "P "s + kStoreFailed, "R "s + kOffer, "R "s + kFinal}},
      {"a Y after Unable asks for the modem",
       false,
       "YNNx",
       {"W "s + kUnable, "R "s + kModem, "W "s + kSorry, "P "s + kStoreFailed, "R "s + kFinal}},
      {"other keys are ignored by the questions",
       true,
       "x\rNq Nx",
       {"R "s + kDialing, "R "s + kDialing, "R "s + kDialing, "W "s + kStored, "R "s + kOffer,
        "R "s + kOffer, "R "s + kFinal}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallRun run;
    run.PlaceDistribution();
    // Replaces the program by one of the same size without a settings block, so the copy goes as
    // usual and the settings step cannot find where to store.
    if (!c.withBlock) testing_support::WriteFile(run.Dist() / "ZOV.EXE", Pattern(kZovSize, 7));
    ASSERT_TRUE(run.Run("YY" + c.keys)) << "waiting on: " << run.Waiting();
    ExpectOrderlyEnd(run);
    EXPECT_EQ(WaitsAfterCopying(run), c.waits);
    if (c.withBlock) {
      // The defaults hold for each of these cases, also where dialing was accepted, because
      // without a modem nothing but the data path is changed.
      ExpectZov(run.Target() / "ZOV.EXE", {});
    } else {
      EXPECT_EQ(ReadFile(run.Target() / "ZOV.EXE"), Pattern(kZovSize, 7)) << "left as copied";
    }
  }
}

TEST(SettingsStepTest, StoreFailureIsShownFor3000MsInRed) {
  InstallRun run;
  run.PlaceDistribution();
  // The copy commits each of the eight files first.
  run.Dos().FailNth(testing_support::FaultyDos::Op::Commit, 8 + 1, 5);
  // The first N declines dialing and leads to the store. As the failure is shown by a pause and
  // not by a wait, the second N is the plain answer to the documentation question.
  ASSERT_TRUE(
      run.Run("YY"
              "N"
              "Nx"));
  ExpectOrderlyEnd(run);
  const Event* failed = run.Showing(kStoreFailed);
  ASSERT_NE(failed, nullptr);
  // The message goes away by itself; a key wait here would use up a key and shift the answers
  // after it.
  EXPECT_EQ(failed->kind, EventKind::Pause);
  EXPECT_EQ(failed->ms, 3000);
  EXPECT_TRUE(ShowsCentred(failed->screen, 3, kStoreFailed, 0x04));
  EXPECT_EQ(run.Showing(kStored), nullptr);
}

TEST(SettingsStepTest, KeysWithoutACharacterCountByTheirScanCode) {
  InstallRun run;
  run.PlaceDistribution();
  // Alt+2 is 0 and y, Alt+N is 0 and 1, Down is 0 and P.
  ASSERT_TRUE(
      run.Run("YY"
              "\0\x79"
              "Y"
              "\0\x31"
              "N"
              "\0\x50"
              "N"
              "x"s));
  ExpectOrderlyEnd(run);
  // Port 1 shows IRQ 4, but declining keeps the loaded 3.
  EXPECT_NE(run.Showing("The default IRQ for Com Port 1 is | IRQ  4 | "
                        "Do you wish to change it? (Y/N)..."),
            nullptr);
  // The second bytes counted as y, 1 and P, and the zeros were ignored as no answer. The s at the
  // end of the keys covers the whole joined literal; without it the string would end at the first
  // zero.
  ExpectZov(run.Target() / "ZOV.EXE", {.modemPresent = 1, .comPort = 1, .dialPrefix = "ATDP"});
}

TEST(SettingsStepTest, ShowsThePortsDefaultIrqInRedOnGrey) {
  for (int port = 1; port <= 4; ++port) {
    SCOPED_TRACE(testing::Message() << "port " << port);
    InstallRun run;
    run.PlaceDistribution();
    // The keys run out at the IRQ question, so Run returns false and the console still shows the
    // screen to be checked.
    ASSERT_FALSE(
        run.Run("YY"
                "YY" +
                std::to_string(port)));
    const screen::VideoMemory& v = run.console.Shown();
    // Ports 1 and 3 share IRQ 4, and ports 2 and 4 share IRQ 3, as is usual on a PC.
    const std::string irq = port == 1 || port == 3 ? "4" : "3";
    EXPECT_TRUE(
        ShowsCentred(v, 2, "The default IRQ for Com Port " + std::to_string(port) + " is", 0x8E));
    EXPECT_EQ(v.Text(12, kMessage.left + 28, 3), "IRQ");
    EXPECT_EQ(v.At(kMessage.left + 28, 12).attr, 0x8E);
    EXPECT_EQ(v.Text(12, kMessage.left + 32, 3), " " + irq + " ");
    // The columns count from 1 here, so 33 to 35 are the three cells at left + 32 that hold the
    // number and the blanks around it.
    for (int col = 33; col <= 35; ++col) EXPECT_EQ(v.At(kMessage.left + col - 1, 12).attr, 0x74);
    EXPECT_TRUE(ShowsCentred(v, 4, "Do you wish to change it? (Y/N)...", 0x8E));
  }
}

TEST(SettingsStepTest, IrqEntryTakesOnlyWholeNumbersFrom1To15) {
  // The 9 after a refused entry shows that the question is asked again. 260 must be refused before
  // it is narrowed to a byte, where it would become 4. Text after a blank is ignored, so "12 more
  // words" gives 12, but "7x" is no number.
  const struct {
    const char* typed;
    int irq;
  } cases[] = {
      {"7\r", 7},      {"0\r9\r", 9},           {"16\r9\r", 9}, {"260\r9\r", 9}, {"-1\r9\r", 9},
      {"ten\r9\r", 9}, {"12 more words\r", 12}, {"\r8\r", 8},   {"   5\r", 5},   {"15\r", 15},
      {"1\r", 1},      {"7x\r9\r", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    InstallRun run;
    run.PlaceDistribution();
    ASSERT_TRUE(
        run.Run("YY"
                "YY2y" +
                std::string(c.typed) + "tNx"));
    ExpectOrderlyEnd(run);
    ExpectZov(run.Target() / "ZOV.EXE", {.modemPresent = 1,
                                         .comPort = 2,
                                         .comIrq = static_cast<uint8_t>(c.irq),
                                         .dialPrefix = "ATDT"});
  }
}

TEST(SettingsStepTest, RejectedIrqIsTypedOverAndAnEmptyLineMovesDown) {
  InstallRun run;
  run.PlaceDistribution();
  ASSERT_FALSE(
      run.Run("YY"
              "YY2Y"
              "260\r9"));
  const screen::VideoMemory& over = run.console.Shown();
  EXPECT_TRUE(ShowsCentred(over, 3, "Enter the new IRQ... ", 0x8E));
  // After a refusal the old digits stay on the screen and the cursor goes back to the first: 9
  // over 260 shows 960. Only what is typed counts, as "260\r9\r" gives 9 in the test above.
  EXPECT_EQ(over.Text(12, kMessage.left + 45, 3), "960");
  EXPECT_EQ(over.At(kMessage.left + 45, 12).attr, 0x74);
  EXPECT_EQ(run.console.ShownCursor().shape, screen::CursorShape::Normal);

  InstallRun empty;
  empty.PlaceDistribution();
  ASSERT_FALSE(
      empty.Run("YY"
                "YY2Y"
                "\r8"));
  const screen::VideoMemory& down = empty.console.Shown();
  // Enter on an empty field moves to the start of the next row, 13 instead of 12, and the number
  // is then typed there in the same colours.
  EXPECT_EQ(down.At(kMessage.left, 13).ch, '8');
  EXPECT_EQ(down.At(kMessage.left, 13).attr, 0x74);
}

TEST(SettingsStepTest, DataFilePathFollowsTheTarget) {
  // A root already ends in a backslash, so no second one may be added before EXAMPLE.D@T, and a
  // backslash typed after a folder must not be doubled either. The stored path is in capitals
  // whatever was typed.
  const struct {
    const char* name;
    std::string keys;
    std::string target;  // host folder under C:
    std::string dataFilePath;
  } cases[] = {
      {"C:\\PBOOK", "YY", "PBOOK", "C:\\PBOOK\\EXAMPLE.D@T"},
      {"the root C:\\", "YN" + Typed("c") + "Y", "", "C:\\EXAMPLE.D@T"},
      {"typed with a backslash", "YN" + Typed("c:\\pbook\\"), "PBOOK", "C:\\PBOOK\\EXAMPLE.D@T"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallRun run;
    run.PlaceDistribution();
    ASSERT_TRUE(run.Run(c.keys + "NNx")) << "waiting on: " << run.Waiting();
    ExpectOrderlyEnd(run);
    ExpectZov(run.drives.Root() / c.target / "ZOV.EXE", {.dataFilePath = c.dataFilePath});
  }
}

}  // namespace
}  // namespace install_test
