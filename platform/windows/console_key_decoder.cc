#include "platform/windows/console_key_decoder.h"

#include <array>
#include <cstdint>
#include <optional>

#include "dos/code_page_437.h"

namespace platform::windows {

using screen::KeyPress;
namespace scan = screen::scan;

namespace {

// A key without a character, with the PC scan codes it gives alone and with
// Shift, Ctrl or Alt held.
struct NamedKey {
  uint8_t plain, shift, ctrl, alt;
};

// F1-F10 run in steps of one in every column; F11 and F12 lie elsewhere.
constexpr NamedKey FunctionKey(int n) {
  if (n == 11) return {scan::kF11, 0x87, 0x89, 0x8B};
  if (n == 12) return {scan::kF12, 0x88, 0x8A, 0x8C};
  const auto i = static_cast<uint8_t>(n - 1);
  return {static_cast<uint8_t>(scan::kF1 + i), static_cast<uint8_t>(0x54 + i),
          static_cast<uint8_t>(0x5E + i), static_cast<uint8_t>(0x68 + i)};
}

std::optional<NamedKey> NamedKeyOf(WORD virtualKey) {
  switch (virtualKey) {
    case VK_UP:
      return NamedKey{scan::kUp, scan::kUp, 0x8D, 0x98};
    case VK_DOWN:
      return NamedKey{scan::kDown, scan::kDown, 0x91, 0xA0};
    case VK_RIGHT:
      return NamedKey{scan::kRight, scan::kRight, 0x74, 0x9D};
    case VK_LEFT:
      return NamedKey{scan::kLeft, scan::kLeft, 0x73, 0x9B};
    case VK_HOME:
      return NamedKey{scan::kHome, scan::kHome, 0x77, 0x97};
    case VK_END:
      return NamedKey{scan::kEnd, scan::kEnd, 0x75, 0x9F};
    case VK_PRIOR:
      return NamedKey{scan::kPgUp, scan::kPgUp, 0x84, 0x99};
    case VK_NEXT:
      return NamedKey{scan::kPgDn, scan::kPgDn, 0x76, 0xA1};
    case VK_INSERT:
      return NamedKey{scan::kIns, scan::kIns, 0x92, 0xA2};
    case VK_DELETE:
      return NamedKey{scan::kDel, scan::kDel, 0x93, 0xA3};
    default:
      break;
  }
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) return FunctionKey(virtualKey - VK_F1 + 1);
  return std::nullopt;
}

bool IsModifierKey(WORD virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

// PC scan codes of the letter keys A to Z.
constexpr std::array<uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Alt with a letter, a digit, '-' or '=', by the key's meaning in the
// keyboard layout; nothing for other keys, which the PC's BIOS does not
// deliver with Alt.
std::optional<KeyPress> AltKey(WORD virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return KeyPress{0, kLetterScan[virtualKey - 'A']};
  if (virtualKey >= '1' && virtualKey <= '9')
    return KeyPress{0, static_cast<uint8_t>(0x78 + (virtualKey - '1'))};
  if (virtualKey == '0') return KeyPress{0, 0x81};
  if (virtualKey == VK_OEM_MINUS) return KeyPress{0, 0x82};
  if (virtualKey == VK_OEM_PLUS) return KeyPress{0, 0x83};  // the '=' key
  return std::nullopt;
}

// Control codes (Enter, Esc, Backspace, Tab, Ctrl with a letter) are
// themselves, as on the PC; other characters their glyph's code.
std::optional<KeyPress> CharacterKey(wchar_t unit) {
  if (unit == 0x03) return KeyPress{0, 0, true};
  if (unit < 0x20 || unit == 0x7F) return KeyPress{static_cast<uint8_t>(unit), 0};
  const std::optional<uint8_t> code = dos::UnicodeToCp437(static_cast<char32_t>(unit));
  if (!code) return std::nullopt;
  return KeyPress{*code, 0};
}

std::optional<KeyPress> DecodeKeyDown(const KEY_EVENT_RECORD& event) {
  const WORD virtualKey = event.wVirtualKeyCode;
  const DWORD state = event.dwControlKeyState;
  const bool shift = (state & SHIFT_PRESSED) != 0;
  const bool ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  const bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  // Wine gives Esc without its character.
  const wchar_t unit =
      virtualKey == VK_ESCAPE && event.uChar.UnicodeChar == 0 ? L'\x1B' : event.uChar.UnicodeChar;
  if (IsModifierKey(virtualKey) || virtualKey == VK_CANCEL) return std::nullopt;

  if (const std::optional<NamedKey> named = NamedKeyOf(virtualKey)) {
    // With Num Lock on, the keypad's keys type digits and a point instead.
    if (unit != 0 && (state & ENHANCED_KEY) == 0 && !alt && !ctrl) return CharacterKey(unit);
    if (alt) return KeyPress{0, named->alt};
    if (ctrl) return KeyPress{0, named->ctrl};
    if (shift) return KeyPress{0, named->shift};
    return KeyPress{0, named->plain};
  }
  const bool altGr =
      (state & RIGHT_ALT_PRESSED) != 0 && (state & LEFT_CTRL_PRESSED) != 0 && unit >= 0x20;
  if (alt && !altGr) return AltKey(virtualKey);
  if (virtualKey == VK_TAB && shift && !ctrl) return KeyPress{0, 0x0F};
  if (ctrl && !altGr && virtualKey == '2') return KeyPress{0, 0x03};  // the PC's Ctrl-@
  if (unit == 0) return std::nullopt;
  return CharacterKey(unit);
}

}  // namespace

void DecodeInputRecord(const INPUT_RECORD& record, std::vector<KeyPress>& keys) {
  if (record.EventType != KEY_EVENT) return;
  const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
  if (!event.bKeyDown) {
    // Alt and digits on the keypad: the character comes with Alt's release.
    if (event.wVirtualKeyCode == VK_MENU && event.uChar.UnicodeChar != 0) {
      if (const std::optional<KeyPress> key = CharacterKey(event.uChar.UnicodeChar))
        keys.push_back(*key);
    }
    return;
  }
  const std::optional<KeyPress> key = DecodeKeyDown(event);
  if (!key) return;
  const int repeats = event.wRepeatCount > 0 ? event.wRepeatCount : 1;
  for (int i = 0; i < repeats; ++i) keys.push_back(*key);
}

}  // namespace platform::windows
