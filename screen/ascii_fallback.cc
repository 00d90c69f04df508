/*
 * Single codes are matched in the switch first, and ranges only afterwards.
 */
#include "screen/ascii_fallback.h"

namespace screen {

char AsciiFallback(uint8_t code) {
  switch (code) {
    case 0x00:
    case 0xFF:
      return ' ';
    case 0xB3:
    case 0xBA:
      return '|';
    case 0xC4:
    case 0xCD:
      return '-';
    case 0x10:
    case 0x1A:
    case 0xAF:
      return '>';
    case 0x11:
    case 0x1B:
    case 0xAE:
      return '<';
    case 0x18:
    case 0x1E:
      return '^';
    case 0x19:
    case 0x1F:
      return 'v';
    case 0x07:
    case 0xF9:
    case 0xFA:
      return '.';
    default:
      break;
  }
  if ((code >= 0xB0 && code <= 0xB2) || (code >= 0xDB && code <= 0xDF) || code == 0xFE) return '#';
  // 0xBA, 0xC4 and 0xCD lie in this range too, so the switch must take them first; 0xC5 gets '+'.
  if (code >= 0xB4 && code <= 0xDA) return '+';
  // ASCII letters end here as well: 0x41 gives '?'.
  return '?';
}

}  // namespace screen
