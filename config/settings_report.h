// What a settings block holds, written out for people and for scripts. Shared
// by ZOVCFIG's --show and --set (and what --set --dry-run would change) and
// by the stand-in ZOV.EXE, which prints the same lines, so both read a block
// alike.
//
// Both work on the 745 raw bytes of a block and link nothing that carries a
// settings block of its own: the stand-in ZOV.EXE must hold one copy only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/settings_block.h"

namespace config {

// The name a hot key has on the confirmation screens ("CTRL-ALT-P"), looked up
// in both menus; nullopt for a code that neither menu offers.
std::optional<std::string_view> HotKeyName(common::HotKeyCode code);

// Seven lines, each ending in a line feed:
//   Data file:        C:\PBOOK\EXAMPLE.D@T
//   Pop-up hot key:   0x0C19 CTRL-ALT-P
//   Paste hot key:    0x0C1E CTRL-ALT-A
//   Modem present:    no
//   Serial port:      COM2
//   IRQ:              3
//   Dial prefix:      ATDP
// Texts in UTF-8; a hot key outside the menus shows its code alone, a
// ModemPresent other than 0 or 1 its number.
std::string SettingsReport(const uint8_t* block);

// The lines of SettingsReport that differ between two blocks, each with the
// old value and the new one: "Serial port:      COM3 -> COM1"; empty when
// none differs.
std::string SettingsChanges(const uint8_t* before, const uint8_t* after);

// text (UTF-8) as a JSON string, quotes included.
std::string JsonString(std::string_view text);

// One JSON object on one line, ending in a line feed: data_file, popup_hot_key
// and paste_hot_key ({"code": number, "name": text or null}), modem_present
// (true unless the byte is 0), serial_port, irq and dial_prefix.
std::string SettingsJson(const uint8_t* block);

}  // namespace config
