// Colour sets: pairs of attributes, one for colour displays and one for
// monochrome ones, chosen by the kind of display.
#pragma once

#include <cstdint>

namespace screen {

struct ColorPair {
  uint8_t color = 0x07;
  uint8_t mono = 0x07;
  uint8_t Pick(bool monochrome) const { return monochrome ? mono : color; }
};

struct ColorSet {
  ColorPair text{0x07, 0x07};  // window text, teletype output, clearing
  ColorPair frame{0xE1, 0x1A};
  ColorPair header{0xE4, 0x07};  // header texts on the frame
  ColorPair shadow{0x00, 0x00};
  ColorPair field{0x0A, 0x07};      // line-editor field while it is edited
  ColorPair prompt{0xE1, 0x0F};     // line-editor prompt
  ColorPair scrollBar{0x70, 0x07};  // scroll-bar track
  ColorPair slider{0x0F, 0x70};     // scroll-bar slider
};

}  // namespace screen
