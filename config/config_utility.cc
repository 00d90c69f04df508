/*
 * Runs the full-screen configuration menu. StartUp opens the window, finds the block and loads it;
 * the loop then hands the block to the sub-menus, which edit it in memory, and only Save sends it
 * back to the file. The ways out of the menu finish with EndProgram, and RunConfigUtility catches
 * the resulting ProgramEnd and returns it. The block, the patcher and the window live in one
 * object for the whole run.
 */
#include "config/config_utility.h"

#include <cstdint>
#include <string_view>

#include "common/exe_patcher.h"
#include "common/settings_block.h"
#include "config/hot_key_menu.h"
#include "config/modem_setup.h"
#include "screen/color_set.h"
#include "screen/key_press.h"
#include "screen/window.h"

namespace config {
namespace {

constexpr std::string_view kExeName = "ZOV.EXE";
constexpr uint8_t kSavedAttr = 0xEC;
constexpr uint8_t kSaveFailedAttr = 0x04;

screen::ColorSet ConfigColors() {
  screen::ColorSet colors;
  colors.text = {0xE9, 0x07};
  colors.header = {0xE4, 0x07};
  colors.prompt = {0xE1, 0x0F};
  colors.field = {0x0A, 0x07};
  return colors;
}

// The program's state for one run: the working block, the patcher on ZOV.EXE
// and the window over the whole screen.
class ConfigUtility {
 public:
  ConfigUtility(screen::Screen& screen, dos::Dos& dos)
      : screen_(screen), colors_(ConfigColors()), window_(screen), patcher_(dos) {}

  // Each round redraws everything, because the sub-menus use the same screen. The cases without a
  // break call functions that do not return, so control never falls into the next case. A key
  // outside the menu ends the program unsaved.
  [[noreturn]] void Run() {
    StartUp();
    for (;;) {
      DrawBanner(screen_);
      ShowMainMenu();
      screen_.HiddenCursor();
      switch (screen_.ReadKeyChar()) {
        case screen::kEsc:
          QuitWithEsc();
        case 'S':
        case 's':
          Save();
        case 'C':
        case 'c':
          RunModemSetup(screen_, colors_, block_);
          break;
        case 'P':
        case 'p':
          RunHotKeyMenu(screen_, PopupHotKeyDialog, block_);
          break;
        case 'A':
        case 'a':
          RunHotKeyMenu(screen_, PasteHotKeyDialog, block_);
          break;
        default:
          QuitAfterPause();
      }
    }
  }

 private:
  void StartUp() {
    // Without the window the whole screen stays the output area, in the
    // attribute found at start, with blinking as it was.
    if (window_.Init(2, 2, 79, 24, colors_)) {
      // With blinking off, the top bit of an attribute such as 0xE9 selects a bright background
      // instead of flashing text. The ways out of the menu switch blinking on again.
      screen_.SetBlink(false);
      window_.SetStepDelay(10);
      window_.SetFrameAttr({0xE9, 0x70});
      window_.SetFrameChars(screen::kDoubleFrame);
      window_.AddHeader("\xAE Configuration Utility \xAF", screen::HeaderPos::TopCentre);
      window_.Draw();
    }
    // The pattern comes from the defaults in block_. When the search fails, those defaults stay,
    // and the menus still work on them.
    if (patcher_.OpenAndFind(kExeName, common::StampMode::LeaveToSystem, block_.Id(),
                             common::IdSize)) {
      // A failed load leaves its error in the patcher's status, so the save
      // writes nothing and reports the failure.
      patcher_.Load(patcher_.FoundOffset(), block_.data(), common::SettingsBlockSize);
    } else {
      screen_.WriteLn("Unable to modify exe file");
      // Without this pause the message would vanish at once, since the loop begins with
      // DrawBanner, which clears the screen.
      screen_.Delay(kMessagePause);
    }
  }

  // The menu fills rows 12 to 18, below the banner, which leaves row 22 free for the result that
  // Save writes.
  void ShowMainMenu() {
    screen_.GotoXY(2, 12);
    screen_.WriteLn("      Make a selection...");
    screen_.WriteLn();
    screen_.WriteLn("                 <C> to change modem configuration");
    screen_.WriteLn("                 <P> to change pop up hot-key");
    screen_.WriteLn("                 <A> to change address paste hot-key");
    screen_.WriteLn("                 <S> to save configuration changes");
    screen_.Write("                 <ESC> to quit without saving changes");
  }

  // The patcher stays open until the run ends; its destructor closes ZOV.EXE.
  [[noreturn]] void Save() {
    patcher_.Store(patcher_.FoundOffset(), block_.data(), common::SettingsBlockSize);
    // The status also covers a load that failed in StartUp, because nothing has taken it since.
    // Both outcomes end with exit code 0, so only the message tells them apart.
    const uint16_t status = patcher_.TakeStatus();
    screen_.HiddenCursor();
    if (status == 0) {
      screen_.WriteCentred("Configuration data stored successfully!", 22, kSavedAttr);
    } else {
      screen_.WriteCentred("Error storing configuration data", 22, kSaveFailedAttr);
    }
    screen_.Delay(kMessagePause);
    screen_.NormalCursor();
    window_.Erase();
    screen_.SetBlink(true);
    dos::EndProgram(0);
  }

  [[noreturn]] void QuitWithEsc() {
    // The startup attribute has to be back before ClrScr, which fills the screen with the current
    // one; in the other order the program's colours would stay behind.
    screen_.RestoreStartupAttr();
    screen_.NormalCursor();
    patcher_.Close();
    screen_.ClrScr();
    window_.Erase();
    screen_.SetBlink(true);
    dos::EndProgram(0);
  }

  [[noreturn]] void QuitAfterPause() {
    // The file is closed before the three-second wait, so it is not held open while the screen
    // stands still.
    patcher_.Close();
    screen_.Delay(kMessagePause);
    screen_.NormalCursor();
    screen_.RestoreStartupAttr();
    screen_.ClrScr();
    window_.Erase();
    screen_.SetBlink(true);
    dos::EndProgram(0);
  }

  screen::Screen& screen_;
  const screen::ColorSet colors_;
  screen::Window window_;
  // The working copy of the settings. The sub-menus change only this, so leaving without Save
  // drops their edits.
  common::SettingsBlock block_;
  common::ExePatcher patcher_;
};

}  // namespace

dos::ProgramEnd RunConfigUtility(screen::Screen& screen, dos::Dos& dos) {
  try {
    // The temporary object is destroyed while the exception unwinds, and its patcher closes
    // ZOV.EXE, before the handler returns. Run has no normal end, so nothing follows the try
    // block.
    ConfigUtility(screen, dos).Run();
  } catch (const dos::ProgramEnd& end) {
    return end;
  }
}

// Uses only the screen passed in and no state of ConfigUtility, so other screens can call it too.
// The rows are fixed and leave row 12 onward to the caller.
void DrawBanner(screen::Screen& screen) {
  screen.ClrScr();
  screen.WriteCentred("Dovrin Phone", 2, 0xE4);
  screen.WriteCentred("V4.4", 3, 0xE4);
  screen.WriteCentred("Configuration Utility", 5, 0xE0);
  screen.WriteCentred("This utility allows the user to change the default modem setup as well as",
                      7, 0xE5);
  screen.WriteCentred("the pop up and paste hot-key for 'Dovrin Phone', the EASY address/telephone",
                      8, 0xE5);
  screen.WriteCentred("book.  This utility should be run only from the subdirectory where ZOV.EXE",
                      9, 0xE5);
  screen.WriteCentred("is located. Changes are written directly to the ZOV.EXE file.", 10, 0xE5);
  screen.GotoXY(2, 12);
}

}  // namespace config
