#include "screen/attribute_style.h"

namespace screen {
namespace {

// ANSI colour numbers have red and blue the other way round.
int AnsiColor(int pc) {
  return (pc & 0x0A) | ((pc & 1) << 2) | ((pc >> 2) & 1);
}

}  // namespace

AttributeStyle StyleOf(uint8_t attr, bool blink, const ColorSetting& colors) {
  const int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  const bool bit7 = (attr & 0x80) != 0;
  const bool blinking = bit7 && blink;
  if (bit7 && !blink) bg |= 0x08;

  AttributeStyle style;
  switch (colors.mode) {
    case ColorMode::Mono: {
      const int shape = attr & 0x77;
      if (shape == 0) {
        style.blank = true;
      } else if (shape == 0x70) {
        style.reverse = true;
      } else if ((attr & 0x07) == 1) {
        style.underline = true;
      }
      style.bold = shape != 0 && (attr & 0x08) != 0;
      style.blink = blinking;
      break;
    }
    case ColorMode::Eight:
      style.bold = (fg & 0x08) != 0;
      // The Linux console shows its blink attribute as a bright background.
      style.blink = colors.linuxConsole ? (bg & 0x08) != 0 : blinking;
      style.foreground = AnsiColor(fg & 0x07);
      style.background = AnsiColor(bg & 0x07);
      break;
    case ColorMode::Sixteen:
      style.blink = blinking;
      style.foreground = AnsiColor(fg);
      style.background = AnsiColor(bg);
      break;
  }
  return style;
}

}  // namespace screen
