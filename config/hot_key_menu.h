// The two hot-key dialogs of the configuration utility (keys P and A at the
// main menu). Each shows its twelve choices lettered A to L, reads one key,
// writes the chosen code into its field of the working block and confirms the
// choice for three seconds. Esc returns without a change; any other key is an
// improper selection, shown for three seconds before the menu comes again.
#pragma once

#include <string_view>

#include "common/settings_block.h"
#include "config/hot_key_choices.h"
#include "screen/screen.h"

namespace config {

struct HotKeyDialog {
  std::string_view menuHeading;
  std::string_view confirmationHeading;
  const HotKeyTable& choices;
  void (common::SettingsBlock::*setField)(common::HotKeyCode);
};

extern const HotKeyDialog PopupHotKeyDialog;  // writes PopupHotKey
extern const HotKeyDialog PasteHotKeyDialog;  // writes PasteHotKey

void RunHotKeyMenu(screen::Screen& screen, const HotKeyDialog& dialog,
                   common::SettingsBlock& block);

}  // namespace config
