#include "screen/attribute_style.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace screen {

void PrintTo(const AttributeStyle& style, std::ostream* out) {
  *out << "{" << style.foreground << " on " << style.background << (style.bold ? ", bold" : "")
       << (style.underline ? ", underline" : "") << (style.reverse ? ", reverse" : "")
       << (style.blink ? ", blink" : "") << (style.blank ? ", blank" : "") << "}";
}

namespace {

constexpr ColorSetting kMono{ColorMode::Mono, false};
constexpr ColorSetting kEight{ColorMode::Eight, false};
constexpr ColorSetting kLinux{ColorMode::Eight, true};
constexpr ColorSetting kSixteen{ColorMode::Sixteen, false};

struct Case {
  ColorSetting colors;
  uint8_t attr;
  bool blink;
  AttributeStyle style;
};

std::string Described(const Case& c) {
  const char* mode = c.colors.mode == ColorMode::Mono    ? "monochrome"
                     : c.colors.mode == ColorMode::Eight ? "8 colours"
                                                         : "16 colours";
  char text[96];
  std::snprintf(text, sizeof text, "attr 0x%02X, blink %s, %s%s", c.attr, c.blink ? "on" : "off",
                mode, c.colors.linuxConsole ? " (Linux console)" : "");
  return text;
}

// Colours as ANSI numbers: PC 1 blue is ANSI 4, PC 4 red ANSI 1, PC 6 brown ANSI 3.
const Case kCases[] = {
    // The monochrome adapter: 0x07 normal, 0x70 reverse, foreground 1
    // underlined, bit 3 bold, nothing at all for 0x00 and 0x08.
    {kMono, 0x07, true, {}},
    {kMono, 0x70, true, {.reverse = true}},
    {kMono, 0x78, true, {.bold = true, .reverse = true}},
    {kMono, 0x0F, true, {.bold = true}},
    {kMono, 0x01, true, {.underline = true}},
    {kMono, 0x09, true, {.bold = true, .underline = true}},
    {kMono, 0x71, true, {.underline = true}},
    {kMono, 0x1F, true, {.bold = true}},
    {kMono, 0x00, true, {.blank = true}},
    {kMono, 0x08, true, {.blank = true}},
    {kMono, 0x87, true, {.blink = true}},
    {kMono, 0x87, false, {}},
    {kMono, 0xF0, true, {.reverse = true, .blink = true}},
    // Eight colours: bright foregrounds bold, bright backgrounds dark.
    {kEight, 0x07, true, {}},
    {kEight, 0x1F, true, {.foreground = 7, .background = 4, .bold = true}},
    {kEight, 0x4E, true, {.foreground = 3, .background = 1, .bold = true}},
    {kEight, 0x30, true, {.foreground = 0, .background = 6}},
    {kEight, 0x14, true, {.foreground = 1, .background = 4}},
    {kEight, 0xCE, true, {.foreground = 3, .background = 1, .bold = true, .blink = true}},
    {kEight, 0xCE, false, {.foreground = 3, .background = 1, .bold = true}},
    // The Linux console shows its blink attribute as a bright background, so
    // a blinking cell does not blink there.
    {kLinux, 0xCE, true, {.foreground = 3, .background = 1, .bold = true}},
    {kLinux, 0xCE, false, {.foreground = 3, .background = 1, .bold = true, .blink = true}},
    {kLinux, 0x4E, false, {.foreground = 3, .background = 1, .bold = true}},
    // Sixteen colours: the PC's as they are, bright backgrounds with blinking off.
    {kSixteen, 0x07, true, {}},
    {kSixteen, 0x1F, true, {.foreground = 15, .background = 4}},
    {kSixteen, 0x14, true, {.foreground = 1, .background = 4}},
    {kSixteen, 0xE9, false, {.foreground = 12, .background = 11}},
    {kSixteen, 0xE9, true, {.foreground = 12, .background = 3, .blink = true}},
    {kSixteen, 0x8F, true, {.foreground = 15, .background = 0, .blink = true}},
    {kSixteen, 0x8F, false, {.foreground = 15, .background = 8}},
    {kSixteen, 0x00, true, {.foreground = 0, .background = 0}},
};

TEST(AttributeStyleTest, EachByteInEachColourMode) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(Described(c));
    EXPECT_EQ(StyleOf(c.attr, c.blink, c.colors), c.style);
  }
}

}  // namespace
}  // namespace screen
