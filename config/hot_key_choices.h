// The two tables of hot keys the configuration utility offers, lettered A to
// L, and the one rule by which a key or a text names a row of one: the menus
// and ZOVCFIG --set take a hot key alike.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/settings_block.h"

namespace config {

struct HotKeyChoice {
  char letter;
  std::string_view menuLine;      // shown after 26 blanks on the menu screen
  std::string_view confirmation;  // shown after the choice
  common::HotKeyCode code;
};

using HotKeyTable = std::array<HotKeyChoice, 12>;

inline constexpr HotKeyTable PopupKeyChoices = {{
    {'A', "A)  CTRL-ALT-M", "CTRL-ALT-M", 0x0C32},
    {'B', "B)  CTRL-LEFT SHIFT-HOME", "CTRL-LEFT SHIFT-HOME", 0x0647},
    {'C', "C)  CTRL-DEL", "CTRL-DEL", 0x0453},
    {'D', "D)  ALT-RIGHT SHIFT-*", "ALT-RIGHT SHIFT-*", 0x0909},
    {'E', "E)  CTRL-LEFT SHIFT->", "CTRL-LEFT SHIFT->", 0x0634},
    {'F', "F)  CTRL-BACKSPACE", "CTRL-BACKSPACE", 0x040E},
    {'G', "G)  CTRL-ALT-P", "CTRL-ALT-P", 0x0C19},
    {'H', "H)  ALT-LEFT SHIFT-P", "ALT-LEFT SHIFT-P", 0x0A19},
    {'I', "I)  CTRL-RIGHT SHIFT-P", "CTRL-RIGHT SHIFT-P", 0x0519},
    {'J', "J)  CTRL-F10", "CTRL-F10", 0x0444},
    {'K', "K)  CTRL-ALT-F9", "CTRL-ALT-F9", 0x0C43},
    {'L', "L)  CTRL-ALT-HOME", "CTRL-ALT-HOME", 0x0C47},
}};

// Row F's menu line holds a blank after "SHIFT-" that its confirmation does not.
inline constexpr HotKeyTable PasteKeyChoices = {{
    {'A', "A)  CTRL-ALT-A", "CTRL-ALT-A", 0x0C1E},
    {'B', "B)  CTRL-ALT-Z", "CTRL-ALT-Z", 0x0C2C},
    {'C', "C)  CTRL-F9", "CTRL-F9", 0x0443},
    {'D', "D)  ALT-F8", "ALT-F8", 0x0842},
    {'E', "E)  ALT-RIGHT SHIFT-INSERT", "ALT-RIGHT SHIFT-INSERT", 0x0952},
    {'F', "F)  ALT-LEFT SHIFT- PAGE UP", "ALT-LEFT SHIFT-PAGE UP", 0x0A49},
    {'G', "G)  CTRL-INSERT", "CTRL-INSERT", 0x0452},
    {'H', "H)  CTRL-ALT-UP ARROW", "CTRL-ALT-UP ARROW", 0x0C48},
    {'I', "I)  CTRL-RIGHT SHIFT-DOWN ARROW", "CTRL-RIGHT SHIFT-DOWN ARROW", 0x0550},
    {'J', "J)  CTRL-LEFT SHIFT-*", "CTRL-LEFT SHIFT-*", 0x0609},
    {'K', "K)  ALT-RIGHT SHIFT-+", "ALT-RIGHT SHIFT-+", 0x090D},
    {'L', "L)  ALT-LEFT SHIFT-{", "ALT-LEFT SHIFT-{", 0x0A1A},
}};

// The row that a key chooses in a menu: its letter, in either case; nullptr
// for any other key.
const HotKeyChoice* ChoiceOfKey(const HotKeyTable& table, uint8_t key);

// The code of the row that value names in table: its letter (as ChoiceOfKey),
// its code in hex ("0x0C19", "0X0C19") or in decimal ("3097"), its
// confirmation name with blanks and case aside ("ctrl-alt-p"), or code and
// name of one row as a report writes them ("0x0C19 CTRL-ALT-P"); nullopt for
// a value that names no row of table.
std::optional<common::HotKeyCode> HotKeyOf(const HotKeyTable& table, std::string_view value);

}  // namespace config
