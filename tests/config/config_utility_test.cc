// The main flow of the configuration utility: start-up, banner and menu, the
// save, the two ways out without saving, Ctrl-Break, and the files it cannot
// use.
#include "config/config_utility.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config_run.h"
#include "screen/frame_state.h"
#include "screen/key_press.h"

namespace config_test {
namespace {

constexpr uint8_t kText = 0xE9;

struct Placed {
  int col, row;
  std::string_view text;
  uint8_t attr;
};

// The banner and the main menu as every pass of the main loop draws them.
const std::vector<Placed> kBanner = {
    {34, 2, "Dovrin Phone", 0xE4},
    {38, 3, "V4.4", 0xE4},
    {30, 5, "Configuration Utility", 0xE0},
    {4, 7, "This utility allows the user to change the default modem setup as well as", 0xE5},
    {3, 8, "the pop up and paste hot-key for 'Dovrin Phone', the EASY address/telephone", 0xE5},
    {3, 9, "book.  This utility should be run only from the subdirectory where ZOV.EXE", 0xE5},
    {10, 10, "is located. Changes are written directly to the ZOV.EXE file.", 0xE5},
};
const std::vector<Placed> kMenu = {
    {8, 12, "Make a selection...", kText},
    {18, 14, "<C> to change modem configuration", kText},
    {18, 15, "<P> to change pop up hot-key", kText},
    {18, 16, "<A> to change address paste hot-key", kText},
    {18, 17, "<S> to save configuration changes", kText},
    {18, 18, "<ESC> to quit without saving changes", kText},
};

void ExpectMainMenu(const screen::VideoMemory& video) {
  for (const Placed& line : kBanner) {
    EXPECT_TRUE(WindowRowIs(video, line.row, line.col, line.text));
    EXPECT_TRUE(InWindow(video, line.col, line.row, line.text, line.attr));
  }
  for (const Placed& line : kMenu) {
    EXPECT_TRUE(WindowRowIs(video, line.row, line.col, line.text));
    EXPECT_TRUE(InWindow(video, line.col, line.row, line.text, line.attr));
  }
  for (int row : {1, 4, 6, 11, 13, 19, 20, 21, 22, 23}) {
    EXPECT_TRUE(BlankWindowRow(video, row)) << "row " << row;
    EXPECT_TRUE(InWindow(video, 1, row, std::string(78, ' '), kText)) << "row " << row;
  }
}

TEST(ConfigMainFlow, StartUpGrowsTheFramedWindowAndShowsBannerAndMenu) {
  ConfigRun run;
  run.PlaceExe();
  EXPECT_EQ(run.Run("\x1b"), 0);

  const auto reads = run.KeyReads();
  ASSERT_EQ(reads.size(), 1u);
  const Event& menu = *reads[0];
  ExpectMainMenu(menu.screen);
  EXPECT_FALSE(menu.blink);
  EXPECT_EQ(menu.cursor.shape, screen::CursorShape::Hidden);

  // The double frame on the screen's edge, the header centred on its top line.
  const screen::VideoMemory& video = menu.screen;
  EXPECT_TRUE(OnScreen(video, 1, 1, "\xC9\xCD\xCD", kText));
  EXPECT_TRUE(OnScreen(video, 78, 1, "\xCD\xCD\xBB", kText));
  EXPECT_TRUE(OnScreen(video, 1, 25, "\xC8" + std::string(78, '\xCD') + "\xBC", kText));
  for (int row = 2; row <= 24; ++row) {
    EXPECT_TRUE(OnScreen(video, 1, row, "\xBA", kText)) << "row " << row;
    EXPECT_TRUE(OnScreen(video, 80, row, "\xBA", kText)) << "row " << row;
  }
  EXPECT_TRUE(OnScreen(video, 28, 1, "\xAE Configuration Utility \xAF", 0xE4));
  EXPECT_TRUE(OnScreen(video, 27, 1, "\xCD", kText));
  EXPECT_TRUE(OnScreen(video, 53, 1, "\xCD", kText));

  // The window grows in steps of 10 ms; a usable ZOV.EXE brings no message.
  const auto steps = run.EventsOf(EventKind::Pause, 10);
  ASSERT_FALSE(steps.empty());
  EXPECT_LT(steps.front(), reads[0]);
  EXPECT_TRUE(run.MessagePauses().empty());
}

TEST(ConfigMainFlow, MonochromeDisplayUsesTheMonochromeAttributes) {
  ConfigRun run(/*monochrome=*/true);
  run.PlaceExe();
  EXPECT_EQ(run.Run("\x1b"), 0);
  const screen::VideoMemory& video = run.KeyReads().at(0)->screen;
  EXPECT_TRUE(OnScreen(video, 1, 1, "\xC9", 0x70));
  EXPECT_TRUE(OnScreen(video, 28, 1, "\xAE Configuration Utility \xAF", 0x07));
  EXPECT_TRUE(InWindow(video, 8, 12, "Make a selection...", 0x07));
  // Centred writes keep their bytes on every display.
  EXPECT_TRUE(InWindow(video, 34, 2, "Dovrin Phone", 0xE4));
}

TEST(ConfigMainFlow, SaveWithoutChangesRewritesTheSameBytesAndEnds) {
  ConfigRun run;
  const Bytes original = run.PlaceExe();
  EXPECT_EQ(run.Run("S"), 0);
  EXPECT_EQ(run.ExeBytes(), original);
  EXPECT_TRUE(run.ExeWritten());

  const auto pauses = run.MessagePauses();
  ASSERT_EQ(pauses.size(), 1u);
  const Event& saved = *pauses[0];
  EXPECT_GT(&saved, run.KeyReads().back());
  EXPECT_TRUE(WindowRowIs(saved.screen, 22, 21, "Configuration data stored successfully!"));
  EXPECT_TRUE(InWindow(saved.screen, 21, 22, "Configuration data stored successfully!", 0xEC));
  EXPECT_TRUE(InWindow(saved.screen, 18, 18, "<ESC> to quit without saving changes"));
  EXPECT_EQ(saved.cursor.shape, screen::CursorShape::Hidden);

  // The window is gone, the screen as it was found, blinking on again.
  ExpectScreenRestored(run);
}

TEST(ConfigMainFlow, ChangesMadeInSeveralDialogsAreStoredTogether) {
  ConfigRun run;
  const Bytes original = run.PlaceExe();
  EXPECT_EQ(run.Run("CY1Nt"
                    "PB"
                    "aL"
                    "S"),
            0);

  common::SettingsBlock expected = LoadedBlock();
  expected.SetComPort(1);
  expected.SetDialPrefix("ATDT");
  expected.SetPopupHotKey(0x0647);
  expected.SetPasteHotKey(0x0A1A);
  EXPECT_EQ(run.ExeBytes(), WithBlock(original, expected, kBlockOffset));

  // Row 25 holds only the window's bottom frame: 24 rows show rows 1 to 24.
  for (const Event& event : run.console.Events())
    EXPECT_EQ(screen::FirstRowShown(24, event.screen, event.cursor), 1) << event.screen.Text(25);
}

TEST(ConfigMainFlow, EscQuitsAtOnceWithoutWriting) {
  ConfigRun run;
  const Bytes original = run.PlaceExe();
  // A changed hot key is discarded.
  EXPECT_EQ(run.Run("PH\x1b"), 0);
  EXPECT_EQ(run.ExeBytes(), original);
  EXPECT_FALSE(run.ExeWritten());
  // Only the confirmation of H pauses; the ESC ends without a message pause.
  const auto pauses = run.MessagePauses();
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_LT(pauses[0], run.KeyReads().back());
  ExpectScreenRestored(run);
}

TEST(ConfigMainFlow, AnyOtherKeyEndsAfterAPauseWithoutSaving) {
  struct Case {
    const char* name;
    std::string keys;
    int scan;  // a key without a character when not 0
  };
  const std::vector<Case> cases = {
      {"Enter", "\r", 0},
      {"X", "X", 0},
      {"lower-case q", "q", 0},
      {"digit", "1", 0},
      {"blank", " ", 0},
      {"F1", "", screen::scan::kF1},
      {"Down", "", screen::scan::kDown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigRun run;
    const Bytes original = run.PlaceExe();
    // Changes in the dialogs do not survive this way out.
    run.console.PushKeys(
        "PH"
        "CN" +
        c.keys);
    if (c.scan != 0) run.console.PushExtended(static_cast<uint8_t>(c.scan));
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(run.ExeBytes(), original);
    EXPECT_FALSE(run.ExeWritten());
    // The last message pause follows the last key read and shows the menu alone.
    const auto pauses = run.MessagePauses();
    ASSERT_FALSE(pauses.empty());
    const Event& last = *pauses.back();
    EXPECT_GT(&last, run.KeyReads().back());
    ExpectMainMenu(last.screen);
    EXPECT_EQ(last.cursor.shape, screen::CursorShape::Hidden);
    ExpectScreenRestored(run);
  }
}

TEST(ConfigMainFlow, CtrlBreakAtAnyKeyPromptEndsWith255AndWritesNothing) {
  const std::vector<std::string> prompts = {
      "",      // the main menu
      "PH",    // the main menu after a change
      "C",     // the modem question
      "CY",    // the serial port
      "CY2",   // the IRQ question
      "CY2N",  // the dialing method
      "P",     // the pop-up menu
      "A",     // the paste menu
      "PM",    // the pop-up menu after an improper selection
  };
  for (const std::string& keys : prompts) {
    SCOPED_TRACE("keys \"" + keys + "\", then Ctrl-Break");
    ConfigRun run;
    const Bytes original = run.PlaceExe();
    run.console.PushKeys(keys);
    run.console.PushCtrlBreak();
    run.console.PushKeys("S");
    EXPECT_EQ(run.Run(), 255);
    EXPECT_EQ(run.ExeBytes(), original);
    EXPECT_FALSE(run.ExeWritten());
    EXPECT_EQ(run.console.KeysLeft(), 0u) << "Ctrl-Break empties the key buffer";
  }
}

TEST(ConfigMainFlow, CtrlBreakAtTheMainMenuWritesCaretCAndLeavesTheWindow) {
  ConfigRun run;
  run.PlaceExe();
  run.console.PushCtrlBreak();
  EXPECT_EQ(run.Run(), 255);
  // The menu's last line ends at window column 53; the read writes there.
  EXPECT_TRUE(InWindow(run.screen.Video(), 18, 18, "<ESC> to quit without saving changes^C"));
  EXPECT_TRUE(OnScreen(run.screen.Video(), 28, 1, "\xAE Configuration Utility \xAF", 0xE4));
}

TEST(ConfigMainFlow, FailedStoreIsReportedAndEndsWithZero) {
  ConfigRun run;
  const Bytes original = run.PlaceExe();
  run.Dos().FailNext(testing_support::FaultyDos::Op::Write, dos::kWriteProtected);
  EXPECT_EQ(run.Run("PHS"), 0);
  EXPECT_EQ(run.ExeBytes(), original);
  const auto pauses = run.MessagePauses();
  ASSERT_FALSE(pauses.empty());
  EXPECT_TRUE(WindowRowIs(pauses.back()->screen, 22, 24, "Error storing configuration data"));
  EXPECT_TRUE(InWindow(pauses.back()->screen, 24, 22, "Error storing configuration data", 0x04));
  EXPECT_EQ(run.screen.Video(), run.before);
}

// ZOV.EXE files that cannot be patched: the dialogs work as usual, S reports
// the failure, and no file is written or created.
TEST(ConfigMainFlow, UnusableExeShowsItsMessagesAndWritesNothing) {
  struct Case {
    const char* name;
    bool startMessage;  // "Unable to modify exe file" at start
  };
  const std::vector<Case> cases = {
      {"no ZOV.EXE", true},
      {"no identifier", true},
      {"read-only ZOV.EXE", true},
      {"block in the last 744 bytes", false},
      {"ZOV.EXE a link out of the drive", true},
      // Loaded without the lock, which only the store waits for.
      {"ZOV.EXE locked by another program beyond the wait", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigRun run;
    const std::string name = c.name;
    std::optional<Bytes> original;
    testing_support::TempDir outside;
    std::unique_ptr<dos::Dos> holder;  // the other program, holding its lock to the end
    if (name == "no identifier") {
      // "PHONE" behind a byte other than 05 is no identifier.
      common::SettingsBlock block = LoadedBlock();
      block.data()[0] = 0x06;
      original = run.PlaceExe(block);
    } else if (name == "read-only ZOV.EXE") {
      original = run.PlaceExe();
      ASSERT_EQ(chmod(run.ExePath().c_str(), 0444), 0);
    } else if (name == "block in the last 744 bytes") {
      original = run.PlaceExe(LoadedBlock(), kExeSize, kExeSize - 744);
    } else if (name == "ZOV.EXE a link out of the drive") {
      // A good ZOV.EXE, but in a folder that is no drive: it is never written.
      original = MakeExeBytes(kExeSize, kBlockOffset, LoadedBlock());
      testing_support::WriteFile(outside / "ZOV.EXE", Bytes{});
      fs::create_symlink(outside / "ZOV.EXE", run.ExePath());
      run.PlaceExeBytes(*original);
    } else if (name == "ZOV.EXE locked by another program beyond the wait") {
      original = run.PlaceExe();
      holder = run.drives.MakeDos();
      dos::Handle held = -1;
      ASSERT_EQ(holder->Open("ZOV.EXE", dos::Access::ReadWrite, held), dos::kOk);
      ASSERT_EQ(holder->Lock(held), dos::kOk);
    }
    EXPECT_EQ(run.Run("PHS"), 0);

    const auto pauses = run.MessagePauses();
    const auto reads = run.KeyReads();
    ASSERT_FALSE(reads.empty());
    if (c.startMessage) {
      ASSERT_FALSE(pauses.empty());
      EXPECT_LT(pauses.front(), reads.front());
      EXPECT_TRUE(WindowRowIs(pauses.front()->screen, 1, 1, "Unable to modify exe file"));
      EXPECT_TRUE(InWindow(pauses.front()->screen, 1, 1, "Unable to modify exe file", kText));
      for (int row = 2; row <= 23; ++row)
        EXPECT_TRUE(BlankWindowRow(pauses.front()->screen, row)) << "row " << row;
    } else {
      ASSERT_FALSE(pauses.empty());
      EXPECT_GT(pauses.front(), reads.front()) << "no message at start";
    }
    ExpectMainMenu(reads.front()->screen);

    ASSERT_FALSE(pauses.empty());
    const Event& saved = *pauses.back();
    EXPECT_TRUE(WindowRowIs(saved.screen, 22, 24, "Error storing configuration data"));
    EXPECT_TRUE(InWindow(saved.screen, 24, 22, "Error storing configuration data", 0x04));

    if (original) {
      EXPECT_EQ(run.ExeBytes(), *original);
      EXPECT_FALSE(run.ExeWritten());
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(run.drives.Root()))
      files.push_back(entry.path());
    EXPECT_EQ(files, original ? std::vector<fs::path>{run.ExePath()} : std::vector<fs::path>{});
  }
}

// A console on which, just before the last key is read, another program
// changes ZOV.EXE: as another shell or a reinstallation would while ZOVCFIG
// waits for S.
class ChangingConsole : public screen::HeadlessConsole {
 public:
  explicit ChangingConsole(std::function<void()> change) : change_(std::move(change)) {}
  screen::KeyPress ReadKey() override {
    if (KeysLeft() == 1 && change_) std::exchange(change_, nullptr)();
    return HeadlessConsole::ReadKey();
  }

 private:
  std::function<void()> change_;
};

TEST(ConfigMainFlow, AFileChangedAfterTheLoadIsNeverWritten) {
  const Bytes original = MakeExeBytes(kExeSize, kBlockOffset, LoadedBlock());
  common::SettingsBlock other = LoadedBlock();
  other.SetDialPrefix("ATDP");
  const struct {
    const char* name;
    Bytes now;      // what the other program leaves
    bool replaced;  // a new file under the name rather than a rewrite in place
    bool stored;
  } cases[] = {
      {"rewritten in place, the block 1000 bytes later",
       MakeExeBytes(kExeSize + 1000, kBlockOffset + 1000, LoadedBlock(), 2), false, false},
      {"rewritten in place, another block", WithBlock(original, other, kBlockOffset), false, false},
      {"replaced by a copy of itself", original, true, false},
      {"rewritten in place with the same bytes", original, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDrives drives;
    const fs::path exe = drives.Root() / "ZOV.EXE";
    testing_support::WriteFile(exe, original);
    ChangingConsole console([&] {
      if (!c.replaced) {
        testing_support::WriteFile(exe, c.now);
        return;
      }
      testing_support::WriteFile(drives.Root() / "NEW.TMP", c.now);
      fs::rename(drives.Root() / "NEW.TMP", exe);
    });
    screen::Screen screen(console);
    console.PushKeys("PHS");
    auto dos = drives.MakeDos();
    EXPECT_EQ(config::RunConfigUtility(screen, *dos).code, 0);

    const auto pauses = testing_support::EventsOf(console, EventKind::Pause, config::kMessagePause);
    ASSERT_FALSE(pauses.empty());
    const Event* saved = pauses.back();
    common::SettingsBlock changed = LoadedBlock();
    changed.SetPopupHotKey(0x0A19);
    if (c.stored) {
      EXPECT_TRUE(WindowRowIs(saved->screen, 22, 21, "Configuration data stored successfully!"));
      EXPECT_EQ(testing_support::ReadFile(exe), WithBlock(original, changed, kBlockOffset));
    } else {
      EXPECT_TRUE(WindowRowIs(saved->screen, 22, 24, "Error storing configuration data"));
      EXPECT_EQ(testing_support::ReadFile(exe), c.now) << "nothing written";
    }
  }
}

// While ZOVCFIG waits at its menu, ZOV.EXE is not locked: another program
// (a --set) locks and changes it meanwhile without waiting, and the S that
// follows, now stale, writes nothing.
TEST(ConfigMainFlow, TheMenuHoldsNoLockOnZovExe) {
  testing_support::TempDrives drives;
  const fs::path exe = drives.Root() / "ZOV.EXE";
  const Bytes original = MakeExeBytes(kExeSize, kBlockOffset, LoadedBlock());
  testing_support::WriteFile(exe, original);
  common::SettingsBlock other = LoadedBlock();
  other.SetDialPrefix("ATDP");
  const Bytes theirs = WithBlock(original, other, kBlockOffset);
  auto otherDos = drives.MakeDos();
  dos::ErrorCode locked = dos::kGeneralFailure;
  ChangingConsole console([&] {
    dos::Handle handle = -1;
    ASSERT_EQ(otherDos->Open("ZOV.EXE", dos::Access::ReadWrite, handle), dos::kOk);
    locked = otherDos->Lock(handle);
    uint32_t written = 0;
    otherDos->Write(handle, theirs.data(), static_cast<uint32_t>(theirs.size()), written);
    otherDos->Close(handle);
  });
  screen::Screen screen(console);
  console.PushKeys("PHS");
  auto dos = drives.MakeDos();
  EXPECT_EQ(config::RunConfigUtility(screen, *dos).code, 0);
  EXPECT_EQ(locked, dos::kOk);
  EXPECT_EQ(testing_support::ReadFile(exe), theirs);
}

}  // namespace
}  // namespace config_test
