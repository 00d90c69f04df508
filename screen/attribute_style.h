// How a terminal shows a PC attribute byte: the colours as ANSI numbers and
// the terminal's own attributes, for each of the ways it can show colour. A
// pure function, so that every byte's reading is tested without a terminal;
// the console turns the result into its library's calls.
#pragma once

#include <cstdint>

namespace screen {

enum class ColorMode {
  Mono,     // no colours: the monochrome adapter's reading of the byte
  Eight,    // eight colours: bright foregrounds bold, bright backgrounds dark
  Sixteen,  // sixteen colours or more: the PC's sixteen as they are
};

struct AttributeStyle {
  int foreground = 7, background = 0;  // ANSI colour numbers; 7 on 0 in Mono
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  // The glyph is not shown: in Mono, a byte with neither foreground nor
  // background (0x00, 0x08, 0x80, 0x88).
  bool blank = false;
  bool operator==(const AttributeStyle&) const = default;
};

struct ColorSetting {
  ColorMode mode = ColorMode::Mono;
  // The Linux console, whose blink attribute shows a bright background in
  // eight colours.
  bool linuxConsole = false;
};

// The style of attr. With blink on, bit 7 makes the cell blink; with it off,
// bit 7 brightens the background.
AttributeStyle StyleOf(uint8_t attr, bool blink, const ColorSetting& colors);

}  // namespace screen
