/*
 * Decodes each input record by itself, with no state kept between records. A key press runs
 * through a fixed order of tests in DecodeKeyDown, and the first that matches settles it:
 * modifiers, named keys, Alt combinations, two special cases, then the plain character. The order
 * matters, since one event can carry Alt, Ctrl and a character at once. A release yields a key
 * only for a character composed with Alt.
 */
#include "platform/windows/console_key_decoder.h"

#include <cstdint>
#include <optional>

#include "dos/code_page_437.h"
#include "screen/pc_key_codes.h"

namespace platform::windows {

using screen::AltKey;
using screen::KeyPress;
using screen::NamedKey;
namespace named = screen::named;

namespace {

std::optional<NamedKey> NamedKeyOf(WORD virtualKey) {
  switch (virtualKey) {
    case VK_UP:
      return named::kUp;
    case VK_DOWN:
      return named::kDown;
    case VK_RIGHT:
      return named::kRight;
    case VK_LEFT:
      return named::kLeft;
    case VK_HOME:
      return named::kHome;
    case VK_END:
      return named::kEnd;
    case VK_PRIOR:
      return named::kPgUp;
    case VK_NEXT:
      return named::kPgDn;
    case VK_INSERT:
      return named::kIns;
    case VK_DELETE:
      return named::kDel;
    default:
      break;
  }
  // These codes are consecutive, so VK_F5 gives 4 + 1 = 5; F13 and above count as no named key.
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12)
    return named::FunctionKey(virtualKey - VK_F1 + 1);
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

// Alt with a letter, a digit, '-' or '=', by the key's meaning in the
// keyboard layout.
std::optional<KeyPress> AltKeyOf(WORD virtualKey) {
  if (virtualKey == VK_OEM_MINUS) return AltKey('-');
  if (virtualKey == VK_OEM_PLUS) return AltKey('=');  // the '=' key
  const bool letterOrDigit =
      (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
  if (!letterOrDigit) return std::nullopt;
  // The virtual key codes of letters and digits equal ASCII capitals and digits, so Alt+a arrives
  // here as 'A'.
  return AltKey(static_cast<char>(virtualKey));
}

// Control codes (Enter, Esc, Backspace, Tab, Ctrl with a letter) are
// themselves, as on the PC; other characters their glyph's code.
std::optional<KeyPress> CharacterKey(wchar_t unit) {
  // Ctrl-C has to be caught before the next test, which would pass it on as plain code 3.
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

  // VK_HOME with the character '7' and no ENHANCED_KEY gives 0x37; with Alt or Ctrl held it stays
  // Home.
  if (const std::optional<NamedKey> named = NamedKeyOf(virtualKey)) {
    // With Num Lock on, the keypad's keys type digits and a point instead.
    if (unit != 0 && (state & ENHANCED_KEY) == 0 && !alt && !ctrl) return CharacterKey(unit);
    return named->With(shift, ctrl, alt);
  }
  // AltGr+Q on a German keyboard sets both flags and carries '@'; without this test it would be
  // taken for Alt+Q.
  const bool altGr =
      (state & RIGHT_ALT_PRESSED) != 0 && (state & LEFT_CTRL_PRESSED) != 0 && unit >= 0x20;
  // Alt with a key that AltKeyOf does not know ends here with nothing, so Alt+Enter is not taken
  // for Enter.
  if (alt && !altGr) return AltKeyOf(virtualKey);
  if (virtualKey == VK_TAB && shift && !ctrl) return KeyPress{0, 0x0F};
  if (ctrl && !altGr && virtualKey == '2') return KeyPress{0, 0x03};  // the PC's Ctrl-@
  // A dead key, for one, carries no character; CharacterKey would turn the 0 into a key with both
  // codes 0.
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
      // DecodeKeyDown would drop this event as a modifier key, so its character is decoded
      // directly.
      if (const std::optional<KeyPress> key = CharacterKey(event.uChar.UnicodeChar))
        keys.push_back(*key);
    }
    return;
  }
  const std::optional<KeyPress> key = DecodeKeyDown(event);
  if (!key) return;
  // A count of 0 still gives one key.
  const int repeats = event.wRepeatCount > 0 ? event.wRepeatCount : 1;
  for (int i = 0; i < repeats; ++i) keys.push_back(*key);
}

}  // namespace platform::windows
