// The PC's codes of the keys a host names rather than types: the keys
// without a character, alone and with Shift, Ctrl or Alt held, and Alt with a
// letter or digit. Each host's key decoder turns its own names for them
// (escape sequences, virtual keys) into these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "screen/key_press.h"

namespace screen {

// A key without a character, with the scan codes it gives alone and with
// Shift, Ctrl or Alt held.
struct NamedKey {
  uint8_t plain, shift, ctrl, alt;

  // The PC lets Alt win over Ctrl, and Ctrl over Shift.
  constexpr KeyPress With(bool withShift, bool withCtrl, bool withAlt) const {
    if (withAlt) return {0, alt};
    if (withCtrl) return {0, ctrl};
    if (withShift) return {0, shift};
    return {0, plain};
  }
};

namespace named {
inline constexpr NamedKey kUp{scan::kUp, scan::kUp, 0x8D, 0x98};
inline constexpr NamedKey kDown{scan::kDown, scan::kDown, 0x91, 0xA0};
inline constexpr NamedKey kRight{scan::kRight, scan::kRight, 0x74, 0x9D};
inline constexpr NamedKey kLeft{scan::kLeft, scan::kLeft, 0x73, 0x9B};
inline constexpr NamedKey kHome{scan::kHome, scan::kHome, 0x77, 0x97};
inline constexpr NamedKey kEnd{scan::kEnd, scan::kEnd, 0x75, 0x9F};
inline constexpr NamedKey kPgUp{scan::kPgUp, scan::kPgUp, 0x84, 0x99};
inline constexpr NamedKey kPgDn{scan::kPgDn, scan::kPgDn, 0x76, 0xA1};
inline constexpr NamedKey kIns{scan::kIns, scan::kIns, 0x92, 0xA2};
inline constexpr NamedKey kDel{scan::kDel, scan::kDel, 0x93, 0xA3};
inline constexpr NamedKey kBackTab{0x0F, 0x0F, 0x0F, 0x0F};  // Shift+Tab

// F1 to F12. F1-F10 run in steps of one in every column; F11 and F12 lie
// elsewhere.
constexpr NamedKey FunctionKey(int n) {
  if (n == 11) return {scan::kF11, 0x87, 0x89, 0x8B};
  if (n == 12) return {scan::kF12, 0x88, 0x8A, 0x8C};
  const auto i = static_cast<uint8_t>(n - 1);
  return {static_cast<uint8_t>(scan::kF1 + i), static_cast<uint8_t>(0x54 + i),
          static_cast<uint8_t>(0x5E + i), static_cast<uint8_t>(0x68 + i)};
}
}  // namespace named

// Alt with a letter (either case), a digit, '-' or '='; nothing for other
// keys, which the PC's BIOS does not deliver with Alt.
constexpr std::optional<KeyPress> AltKey(char c) {
  // Scan codes of the letter keys A to Z.
  constexpr std::array<uint8_t, 26> kLetterScan = {
      0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (c >= 'a' && c <= 'z') return KeyPress{0, kLetterScan[c - 'a']};
  if (c >= 'A' && c <= 'Z') return KeyPress{0, kLetterScan[c - 'A']};
  if (c >= '1' && c <= '9') return KeyPress{0, static_cast<uint8_t>(0x78 + (c - '1'))};
  if (c == '0') return KeyPress{0, 0x81};
  if (c == '-') return KeyPress{0, 0x82};
  if (c == '=') return KeyPress{0, 0x83};
  return std::nullopt;
}

}  // namespace screen
