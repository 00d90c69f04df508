#include "config/hot_key_menu.h"

#include <cstdint>
#include <string>

#include "config/config_utility.h"
#include "screen/key_press.h"

namespace config {

const HotKeyDialog PopupHotKeyDialog{
    " The pop-up hot-key combinations possible for Dovrin Phone are:",
    "Your hot-key combination for the pop-up configuration window is:",
    PopupKeyChoices,
    &common::SettingsBlock::SetPopupHotKey,
};

const HotKeyDialog PasteHotKeyDialog{
    " The address paste hot-key combinations possible for Dovrin Phone are:",
    "Your hot-key combination for address pasting is:",
    PasteKeyChoices,
    &common::SettingsBlock::SetPasteHotKey,
};

namespace {

constexpr uint8_t kHeadingAttr = 0xE5;
constexpr uint8_t kChoiceAttr = 0xE4;

// The menu runs five rows past the bottom of the window, which scrolls the
// first three banner lines out of sight.
void ShowMenu(screen::Screen& screen, const HotKeyDialog& dialog) {
  DrawBanner(screen);
  screen.WriteLn(dialog.menuHeading);
  screen.WriteLn();
  for (const HotKeyChoice& choice : dialog.choices) {
    screen.WriteLn(std::string(26, ' ') + std::string(choice.menuLine));
  }
  screen.WriteLn();
  screen.WriteLn("                          Make a selection... ");
}

void ShowConfirmation(screen::Screen& screen, const HotKeyDialog& dialog,
                      const HotKeyChoice& choice) {
  DrawBanner(screen);
  screen.WriteCentred(dialog.confirmationHeading, 12, kHeadingAttr);
  screen.WriteCentred(choice.confirmation, 14, kChoiceAttr);
  screen.WriteCentred("One moment please...", 16, kHeadingAttr);
  screen.Delay(kMessagePause);
}

}  // namespace

void RunHotKeyMenu(screen::Screen& screen, const HotKeyDialog& dialog,
                   common::SettingsBlock& block) {
  for (;;) {
    ShowMenu(screen, dialog);
    screen.HiddenCursor();
    // Each code counts as one key: a function key's 0 is an improper
    // selection, and its scan code is then read as the next key.
    const uint8_t key = screen.ReadKeyChar();
    if (const HotKeyChoice* choice = ChoiceOfKey(dialog.choices, key)) {
      (block.*dialog.setField)(choice->code);
      ShowConfirmation(screen, dialog, *choice);
      return;
    }
    if (key == screen::kEsc) return;
    screen.WriteCentred("Improper selection!!!", 23, kChoiceAttr);
    screen.Delay(kMessagePause);
  }
}

}  // namespace config
