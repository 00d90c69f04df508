/*
 * Drives the installer with scripted keys on a headless console and checks its screens, pauses,
 * folders and end. A test builds an InstallRun, prepares drives or files in it, then calls Run
 * with the keys. The result holds a value when the program ended; it is empty when the keys ran
 * out at a prompt, and then Waiting gives the text of that prompt. Screens that are gone by the
 * time Run returns are looked up in the console's recorded events, which carry a snapshot of the
 * screen, the cursor and the blink state. Setup must come before Run, since the whole program runs
 * inside that call.
 */
#include "install/installer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "install_run.h"

namespace install_test {
namespace {

using namespace std::string_literals;

// The expected texts are in the form Waiting returns: window lines joined by " | ", without the
// trailing blank that the window itself has after "(Y/N)...".
constexpr char kDefaultQuestion[] =
    "The default path for installation of Dovrin Phone is: | C:\\PBOOK | "
    "Is this acceptable?(Y/N)...";
// The second line is the entry field. It is padded to 25 columns on the screen, but the padding
// does not appear here.
constexpr char kEntry[] = "Enter the full pathname for installation of Dovrin Phone: | C:\\PBOOK";
// Without PlaceDistribution there is no INSTALL.EXE to copy, so this screen serves many tests as
// the sign that the target folder was accepted and copying began.
constexpr char kCopyFailed[] =
    "Error transferring file INSTALL.EXE to destination. | "
    "Check your drives and rerun installation. | Press any key to abort...";
// The last line stands in window row 5 with row 4 empty; the empty row leaves no separator of its
// own.
constexpr char kNoSpace[] =
    "WARNING...not enough space to install Dovrin Phone. | "
    "You must have approximately 500K free disk space... | Press any key to end installation.";

// The path must be given as the program shows it, in upper case and completed: typing "d" is
// answered with "D:\".
std::string Invalid(const std::string& path) {
  return path + " | is NOT a valid path! Continue Installation?(Y/N)...";
}
std::string Root(const std::string& path) {
  return path + " | is the root directory. Proceed with installation?(Y/N)";
}
std::string Exists(const std::string& path) {
  return path + " | already exists! Continue installation?(Y/N)...";
}

// With no keys at all the program stops at the welcome question, so the opening screen can be
// examined cell by cell. Mind the argument order: At takes column then row, Text takes row, column
// and length.
TEST(InstallerStartUpTest, DrawsTheBackgroundAndTheTitleWindowAndAsks) {
  InstallRun run;
  ASSERT_FALSE(run.Run());
  const screen::VideoMemory& v = run.console.Shown();

  // BackgroundWindow: the whole screen, double frame in 0xE9, "M"s in 0x3E.
  EXPECT_EQ(v.At(1, 1).ch, 0xC9);
  EXPECT_EQ(v.At(80, 1).ch, 0xBB);
  EXPECT_EQ(v.At(1, 25).ch, 0xC8);
  EXPECT_EQ(v.At(80, 25).ch, 0xBC);
  EXPECT_EQ(v.At(1, 12).ch, 0xBA);
  EXPECT_EQ(v.At(40, 25).ch, 0xCD);
  EXPECT_EQ(v.At(1, 12).attr, 0xE9);
  const std::string header = "\xAE Dovrin Phone \xAF";
  EXPECT_EQ(v.Text(1, 33, 16), header);
  EXPECT_EQ(v.At(33, 1).attr, 0xE4);
  // The interior is columns 2 to 79, so 78 characters. These rows are chosen to miss the title
  // window, which covers rows 4 to 11.
  for (int row : {2, 3, 12, 24}) EXPECT_EQ(v.Text(row, 2, 78), std::string(78, 'M')) << row;
  EXPECT_EQ(v.At(2, 2).attr, 0x3E);
  EXPECT_EQ(v.At(79, 24).attr, 0x3E);
  // Row 5 does cross the title window, but column 2 is just left of its frame at column 3 and
  // still shows the background.
  EXPECT_EQ(v.Text(5, 2, 1), "M");

  // TitleWindow: frame (3,4)-(78,11) in 0xE4, interior 0x04, the welcome text.
  EXPECT_EQ(v.At(3, 4).ch, 0xC9);
  EXPECT_EQ(v.At(78, 11).ch, 0xBC);
  EXPECT_EQ(v.At(3, 7).attr, 0xE4);
  EXPECT_EQ(v.Text(4, 22, 37), "\xAE Dovrin Phone Installation Utility \xAF");
  EXPECT_EQ(v.At(22, 4).attr, 0xE4);
  EXPECT_EQ(v.At(4, 5).attr, 0x04);
  const std::string line1 = "Installation utility for Dovrin Phone, the EASY phone book.";
  // The three trailing blanks count in the centring. With them the length is 58, half of it 29,
  // the same as for the 59 characters of line1; without them 55 / 2 = 27 would put the text at
  // screen column 14 instead of 12.
  const std::string line2 = "Do you wish to install Dovrin Phone at this time (Y/N)?   ";
  // 74 columns: both start at window column 37 - 29 + 1 = 9, screen column 12.
  EXPECT_EQ(v.Text(6, 12, 59), line1);
  EXPECT_EQ(v.At(12, 6).attr, 0x0E);
  EXPECT_EQ(v.Text(8, 12, 58), line2);
  EXPECT_EQ(v.At(12, 8).attr, 0x0E);
  EXPECT_EQ(v.At(12, 5).attr, 0x04) << "cleared in the title's text attribute";

  EXPECT_FALSE(run.console.ShownBlink()) << "bit 7 is a bright background";
  EXPECT_EQ(run.console.ShownCursor().shape, screen::CursorShape::Hidden);

  // The background grows in 20 ms steps, the title in 5 ms steps after it.
  std::vector<int> steps;
  for (const Event* pause : run.EventsOf(EventKind::Pause)) steps.push_back(pause->ms);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), 20);
  EXPECT_EQ(steps.back(), 5);
  // Reading the list backwards must give ascending values, 5, 5, ... 20, 20, which forwards means
  // that no longer pause follows a shorter one.
  EXPECT_TRUE(std::is_sorted(steps.rbegin(), steps.rend())) << "all 20s come before the 5s";
}

// The frame is (5,9)-(75,16), so its shadow covers columns 76 and 77 beside it and row 17 below
// it, from column 7 to 77. Cells just outside these limits are checked to keep their own
// attribute.
TEST(InstallerStartUpTest, MessageWindowHasItsFrameHeaderAndSeeThroughShadow) {
  InstallRun run;
  ASSERT_FALSE(run.Run("Y"));
  const screen::VideoMemory& v = run.console.Shown();
  EXPECT_EQ(v.At(5, 9).ch, 0xC9);
  EXPECT_EQ(v.At(75, 16).ch, 0xBC);
  EXPECT_EQ(v.At(5, 12).attr, 0x91);
  EXPECT_EQ(v.Text(9, 30, 20), "\xCD\xCD\x10 Dovrin Phone \x11\xCD\xCD");
  EXPECT_EQ(v.At(30, 9).attr, 0xE9);
  EXPECT_EQ(v.At(6, 10).attr, 0x8F);
  // Two columns right of the frame, one row below it: characters kept, attribute 0.
  const std::pair<int, int> shadowCells[] = {{76, 12}, {77, 16}, {77, 17}, {7, 17}, {40, 17}};
  for (const auto& [col, row] : shadowCells) {
    EXPECT_EQ(v.At(col, row).attr, 0x00) << col << "," << row;
    EXPECT_EQ(v.At(col, row).ch, 'M') << col << "," << row;
  }
  EXPECT_EQ(v.At(6, 17).attr, 0x3E) << "the shadow starts two columns in";
  EXPECT_EQ(v.At(78, 12).attr, 0x3E);
  // The title window's lower frame lies under MessageWindow's; its right end shows.
  EXPECT_EQ(v.At(78, 11).ch, 0xBC);
  // Row 11 holds the title window's lower frame. At column 76 the shadow darkens it but keeps the
  // line character 0xCD, while column 78 is past the shadow.
  EXPECT_EQ(v.At(76, 11).attr, 0x00) << "the shadow over the title's frame";
  EXPECT_EQ(v.At(76, 11).ch, 0xCD);
  EXPECT_EQ(run.Waiting(), kDefaultQuestion);
  EXPECT_TRUE(ShowsCentred(v, 2, "The default path for installation of Dovrin Phone is:", 0x8F));
  EXPECT_TRUE(ShowsCentred(v, 3, "C:\\PBOOK", 0x0F));
  // The blank at the end is part of the text written, and it shifts the centring, so it has to be
  // in the expected string here.
  EXPECT_TRUE(ShowsCentred(v, 4, "Is this acceptable?(Y/N)... ", 0x8F));
}

TEST(InstallerStartUpTest, MonochromeDisplaysUseTheMonochromeAttributes) {
  InstallRun run(/*monochrome=*/true);
  ASSERT_FALSE(run.Run("Y"));
  const screen::VideoMemory& v = run.console.Shown();
  EXPECT_EQ(v.At(1, 12).attr, 0x70);
  EXPECT_EQ(v.At(33, 1).attr, 0x07);
  EXPECT_EQ(v.At(2, 2).attr, 0x07);
  EXPECT_EQ(v.At(3, 7).attr, 0x70);
  EXPECT_EQ(v.At(5, 12).attr, 0x70);
  EXPECT_EQ(v.At(30, 9).attr, 0x70);
  EXPECT_EQ(v.At(6, 10).attr, 0x70);
  // Centred texts keep the attribute they are given.
  EXPECT_TRUE(ShowsCentred(v, 3, "C:\\PBOOK", 0x0F));
}

TEST(InstallerWelcomeTest, EscAndNEndAtOnceAndOtherKeysAreIgnored) {
  // The last entry is four keys: x, then a key without a character, which arrives as 0 followed by
  // its scan code 0x31, then n. The s suffix is needed because a plain literal would be cut at the
  // 0.
  for (const std::string& keys : {"\x1b"s, "N"s, "n"s, "x\0\x31n"s}) {
    SCOPED_TRACE(testing::Message() << "keys " << keys);
    InstallRun run;
    ASSERT_TRUE(run.Run(keys));
    ExpectOrderlyEnd(run);
    EXPECT_FALSE(std::filesystem::exists(run.Target()));
    // An ignored key changes nothing on the screen.
    const auto reads = run.EventsOf(EventKind::KeyRead);
    // The snapshots are taken as each key is read, so the closing of the windows after the last
    // key is not part of the comparison.
    for (size_t i = 1; i < reads.size(); ++i) EXPECT_EQ(reads[i]->screen, reads[0]->screen);
  }
}

TEST(InstallerWelcomeTest, CtrlBreakEndsWith255WithoutTheExitRoutine) {
  InstallRun run;
  run.console.PushCtrlBreak();
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(run.end.code, 255);
  // The program draws with blinking off and an exit routine switches it on, so the state left
  // behind tells whether one ran.
  EXPECT_FALSE(run.screen.BlinkOn()) << "the exit routine did not run";
}

// The three ends differ in when blinking and the cursor are switched: as the
// first window starts to shrink away, the first exit shows the normal cursor
// with blinking still off, CloseScreenAndExit the hidden cursor with blinking
// off, the final exit the normal cursor with blinking already on. Blinking
// stays so until the background, the last window, is gone.
TEST(InstallerExitTest, EachEndSwitchesBlinkAndCursorInItsOwnOrder) {
  const struct {
    const char* name;
    // Typed ends the entry as well as filling it, so the N after it answers the question about the
    // missing parent folder.
    std::string keys;
    bool blinkWhileErasing;
    screen::CursorShape cursorAtFirstStep;
  } cases[] = {
      {"first exit", "N", false, screen::CursorShape::Normal},
      {"CloseScreenAndExit", "YN" + Typed("C:\\A\\B") + "N", false, screen::CursorShape::Hidden},
      // Dialing N, N at the store's wait and the offer, x at the last prompt.
      {"final exit", "YYNNx", true, screen::CursorShape::Normal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallRun run;
    run.PlaceDistribution();
    ASSERT_TRUE(run.Run(c.keys)) << "waiting on: " << run.Waiting();
    ExpectOrderlyEnd(run);
    const auto& events = run.console.Events();
    const Event* lastRead = testing_support::LastKeyRead(run.console);
    ASSERT_NE(lastRead, nullptr);
    std::vector<int> steps;
    // The events are contiguous, so pointer steps from the last key read reach everything that
    // followed it. Only the pauses of the shrinking windows may be there; another key read or
    // other event fails the case.
    for (const Event* e = lastRead + 1; e != events.data() + events.size(); ++e) {
      ASSERT_EQ(e->kind, EventKind::Pause);
      steps.push_back(e->ms);
      EXPECT_EQ(e->blink, c.blinkWhileErasing);
    }
    // Also guards the next check: lastRead[1] exists only if something was recorded after the last
    // key.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(lastRead[1].cursor.shape, c.cursorAtFirstStep);
    EXPECT_EQ(steps.back(), 20) << "the background shrinks last";
    // The reverse of start-up: the inner windows go first in 5 ms steps, then the background in 20
    // ms steps.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end())) << "after the 5 ms windows";
  }
}

// One row of the state table: what is there, the keys after "Y" at the
// welcome question, and either the question then waited on or an orderly end.
struct StateCase {
  const char* name;
  std::string keys;
  std::string waiting;  // empty: the program ended with code 0
  // Called on the fresh InstallRun before any key is read. Null leaves the drives as InstallRun
  // makes them: C: with a DIST folder and no D:.
  std::function<void(InstallRun&)> setup = nullptr;
};

void MakeFolder(InstallRun& run, const char* name) {
  std::filesystem::create_directories(run.drives.Root() / name);
}

// Each row runs in an InstallRun of its own, so a folder made by one row cannot turn up as
// existing in the next. Rows that accept a target stop at kCopyFailed unless a further key ends
// that screen.
TEST(InstallerTargetDirTest, StateTable) {
  const auto pbookExists = [](InstallRun& run) { MakeFolder(run, "PBOOK"); };
  const auto withD = [](InstallRun& run) { run.drives.Add('D'); };
  // C:\A does not exist, so C:\A\B has no parent to be made in. The leading N refuses the default
  // path and opens the entry field.
  const std::string missingParent = "N" + Typed("C:\\A\\B");
  // A single drive letter is completed to the root, C:\, which has a question of its own.
  const std::string root = "N" + Typed("C");
  const StateCase cases[] = {
      {"default: N types", "N", kEntry},
      {"default: n types", "n", kEntry},
      {"default: Y accepts", "Y", kCopyFailed},
      {"default: Esc accepts", "\x1b", kCopyFailed},
      {"default: other key accepts", "x", kCopyFailed},
      // 0 accepts; its scan code is the key that ends the copying's error screen.
      {"default: key without character accepts", "\0\x31"s, ""},
      {"entry: Enter keeps C:\\PBOOK", "N\r", kCopyFailed},
      {"entry: Esc keeps C:\\PBOOK", "N\x1b", kCopyFailed},
      {"entry: lower case", "N" + Typed("c:\\pbook"), kCopyFailed},
      {"entry: d without D:", "N" + Typed("d"), Invalid("D:\\")},
      {"entry: D with D:", "N" + Typed("D"), Root("D:\\"), withD},
      {"entry: d with D:", "N" + Typed("d"), Root("D:\\"), withD},
      {"entry: missing parent", missingParent, Invalid("C:\\A\\B")},
      {"entry: relative name", "N" + Typed("pbook"), Invalid("PBOOK")},
      {"entry: root", root, Root("C:\\")},
      {"entry: existing folder", "N" + Typed("c:\\dist"), Exists("C:\\DIST")},
      {"entry: folder that cannot be made", "N" + Typed("C:\\DIST\\INSTALL.EXE"), kDefaultQuestion,
       [](InstallRun& run) { run.PlaceDistribution(); }},
      {"invalid parent: N ends", missingParent + "N", ""},
      {"invalid parent: n ends", missingParent + "n", ""},
      {"invalid parent: Y proposes the default", missingParent + "Y", kDefaultQuestion},
      {"invalid parent: y proposes the default", missingParent + "y", kDefaultQuestion},
      {"invalid parent: Esc repeats", missingParent + "\x1b", Invalid("C:\\A\\B")},
      {"invalid parent: other repeats", missingParent + "x", Invalid("C:\\A\\B")},
      {"root: N proposes the default", root + "N", kDefaultQuestion},
      {"root: n proposes the default", root + "n", kDefaultQuestion},
      {"root: Esc ends", root + "\x1b", ""},
      {"root: Y proceeds", root + "Y", kCopyFailed},
      {"root: other repeats", root + "x", Root("C:\\")},
      {"root: Alt+2 is 0 and then y", root + "\0\x79"s, kCopyFailed},
      {"existing: default path", "Y", Exists("C:\\PBOOK"), pbookExists},
      {"existing: N ends", "YN", "", pbookExists},
      {"existing: n ends", "Yn", "", pbookExists},
      {"existing: Y proceeds", "YY", kCopyFailed, pbookExists},
      {"existing: y proceeds", "Yy", kCopyFailed, pbookExists},
      {"existing: Esc repeats", "Y\x1b", Exists("C:\\PBOOK"), pbookExists},
      {"existing: other repeats", "Yx", Exists("C:\\PBOOK"), pbookExists},
      {"round again: a path after Y at invalid parent", missingParent + "YY", kCopyFailed},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    InstallRun run;
    if (c.setup) c.setup(run);
    // The added Y answers the welcome question, so the rows begin at the default path.
    const bool ended = run.Run("Y" + c.keys).has_value();
    if (c.waiting.empty()) {
      // A failed ASSERT leaves the whole test, not just this row; the rows after it are then not
      // run.
      ASSERT_TRUE(ended) << "waiting on: " << run.Waiting();
      ExpectOrderlyEnd(run);
    } else {
      ASSERT_FALSE(ended);
      EXPECT_EQ(run.Waiting(), c.waiting);
    }
  }
}

// The path is in window row 2 and the question in row 3. The root question differs from the other
// two: attribute 0x0F, and no blank at its end.
TEST(InstallerTargetDirTest, QuestionTextsHaveTheirAttributes) {
  const struct {
    std::string keys, path, question;
    uint8_t questionAttr;
  } cases[] = {
      {"YN" + Typed("C:\\A\\B"), "C:\\A\\B", "is NOT a valid path! Continue Installation?(Y/N)... ",
       0x8F},
      {"YN" + Typed("C"), "C:\\", "is the root directory. Proceed with installation?(Y/N)", 0x0F},
      {"YN" + Typed("C:\\DIST"), "C:\\DIST", "already exists! Continue installation?(Y/N)... ",
       0x8F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    InstallRun run;
    ASSERT_FALSE(run.Run(c.keys));
    EXPECT_TRUE(ShowsCentred(run.console.Shown(), 2, c.path, 0x0F));
    EXPECT_TRUE(ShowsCentred(run.console.Shown(), 3, c.question, c.questionAttr));
  }
}

TEST(InstallerTargetDirTest, EntryFieldStartsWithTheDefaultAtRow13Column28) {
  InstallRun run;
  ASSERT_FALSE(run.Run("YN"));
  const screen::VideoMemory& v = run.console.Shown();
  EXPECT_TRUE(
      ShowsCentred(v, 2, "Enter the full pathname for installation of Dovrin Phone:", 0x8F));
  // The 8 characters of the default and 17 blanks fill the 25 columns, screen columns 28 to 52.
  EXPECT_EQ(v.Text(13, 28, 25), "C:\\PBOOK" + std::string(17, ' '));
  EXPECT_EQ(v.At(28, 13).attr, 0x0A);
  EXPECT_EQ(v.At(52, 13).attr, 0x0A);
  EXPECT_EQ(v.At(53, 13).attr, 0x8F) << "25 columns wide";
  EXPECT_EQ(run.console.ShownCursor().row, 13);
  EXPECT_NE(run.console.ShownCursor().shape, screen::CursorShape::Hidden);
}

TEST(InstallerTargetDirTest, EntryTakesAtMostFiftyCharacters) {
  InstallRun run;
  ASSERT_FALSE(run.Run("YN" + Typed("C:\\X\\" + std::string(60, 'a'))));
  // "C:\X\" takes 5 of the 50 characters, so 45 of the 60 letters get in and the rest are dropped.
  // The missing folder C:\X makes the program show the path back, in upper case.
  EXPECT_EQ(run.Waiting(), Invalid("C:\\X\\" + std::string(45, 'A')));
}

TEST(InstallerTargetDirTest, TypedPathIsMadeAndCopyingBegins) {
  InstallRun run;
  ASSERT_FALSE(run.Run("YN" + Typed("c:\\newdir")));
  EXPECT_EQ(run.Waiting(), kCopyFailed);
  EXPECT_TRUE(std::filesystem::is_directory(run.drives.Root() / "NEWDIR"));
}

TEST(InstallerTargetDirTest, RootIsNeitherMadeNorAskedAboutAgain) {
  InstallRun run;
  ASSERT_FALSE(run.Run("YN" + Typed("c") + "Y"));
  EXPECT_EQ(run.Waiting(), kCopyFailed);
  // A root always exists, so the "already exists" question must be left out for it. DIST is there
  // from the start; any other entry would be something the installer made.
  for (const auto& entry : std::filesystem::directory_iterator(run.drives.Root()))
    EXPECT_EQ(entry.path().filename(), "DIST") << "nothing made on C:\\";
}

TEST(InstallerTargetDirTest, FolderThatCannotBeMadeIsReportedFor2000Ms) {
  InstallRun run;
  testing_support::WriteFile(run.drives.Root() / "FILE", "a file, not a folder");
  ASSERT_FALSE(run.Run("YN" + Typed("C:\\FILE")));
  EXPECT_EQ(run.Waiting(), kDefaultQuestion);
  // This message waits for no key, and the default question has replaced it when Run returns, so
  // it is checked in the snapshot of its pause.
  const auto pauses = run.LongPauses();
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_EQ(pauses[0]->ms, 2000);
  EXPECT_EQ(Message(pauses[0]->screen), "Cannot create | C:\\FILE | Invalid path...");
  EXPECT_TRUE(ShowsCentred(pauses[0]->screen, 2, "Cannot create ", 0x8F));
  EXPECT_TRUE(ShowsCentred(pauses[0]->screen, 3, "C:\\FILE", 0x0F));
  EXPECT_TRUE(ShowsCentred(pauses[0]->screen, 4, "Invalid path...", 0x8F));
}

TEST(InstallerTargetDirTest, FreeSpaceOfExactly500000BytesIsEnough) {
  const struct {
    int32_t free;
    bool enough;
  } cases[] = {{500000, true}, {499999, false}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "free " << c.free);
    InstallRun run;
    run.Dos().SetFreeBytes(c.free);
    // Y and Y lead to the space check, and Enter ends whichever screen follows: the warning, or
    // the copy error, as no distribution is placed. Both cases therefore end, and only the
    // recorded screens tell them apart. A negative amount of free space counts as too little.
    const bool ended = run.Run("YY\r").has_value();
    if (c.enough) {
      EXPECT_TRUE(ended);
      EXPECT_NE(run.Showing(kCopyFailed), nullptr);
      EXPECT_EQ(run.Showing(kNoSpace), nullptr);
      continue;
    }
    ASSERT_TRUE(ended);
    ExpectOrderlyEnd(run);
    const Event* warning = run.Showing(kNoSpace);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->kind, EventKind::KeyRead);
    const screen::VideoMemory& v = warning->screen;
    EXPECT_TRUE(ShowsCentred(v, 2, "WARNING...not enough space to install Dovrin Phone.", 0x8E));
    EXPECT_TRUE(ShowsCentred(v, 3, "You must have approximately 500K free disk space...", 0x8F));
    EXPECT_TRUE(ShowsCentred(v, 5, "Press any key to end installation.", 0x8F));
  }
}

TEST(InstallerTargetDirTest, FreeSpaceMustHoldTheFilesAsTheyAreNow) {
  // A ZOV.EXE of 600000 bytes: the eight files need more than 500000.
  const common::SettingsBlock block = ShippedBlock();
  const Bytes zov = MakeExeBytes(600000, kBlockOffset, block);
  // The space needed is the sum of the actual file sizes, with the large ZOV.EXE counted in place
  // of the one DistributionFiles lists.
  int32_t total = static_cast<int32_t>(zov.size());
  for (const auto& [name, bytes] : DistributionFiles())
    if (name != "ZOV.EXE") total += static_cast<int32_t>(bytes.size());
  const struct {
    int32_t free;
    bool enough;
  } cases[] = {{total, true}, {total - 1, false}, {500000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "free " << c.free << " of " << total);
    InstallRun run;
    run.PlaceDistribution();
    // Must come after PlaceDistribution, which puts its own ZOV.EXE there and would replace this
    // one.
    testing_support::WriteFile(run.Dist() / "ZOV.EXE", zov);
    run.Dos().SetFreeBytes(c.free);
    // The result is not checked, since the keys end the warning in one case and run on past the
    // copying in the other.
    run.Run("YY\r");
    EXPECT_EQ(run.Showing(kNoSpace) == nullptr, c.enough);
    // Enough room: the copy went through to ZOV.EXE.
    EXPECT_EQ(testing_support::ReadFile(run.Target() / "ZOV.EXE") == zov, c.enough);
  }
}

}  // namespace
}  // namespace install_test
