// One key as the PC's BIOS delivers it: a character code, or 0 and a scan code
// for a key without a character (function and cursor keys, Alt combinations).
#pragma once

#include <cstdint>

namespace screen {

struct KeyPress {
  uint8_t ch = 0;
  uint8_t scan = 0;
  bool ctrlBreak = false;  // Ctrl-Break (Ctrl-C in a terminal)
  bool operator==(const KeyPress&) const = default;
};

// Names of the scan codes of the keys without a character.
namespace scan {
inline constexpr uint8_t kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F, kF6 = 0x40,
                         kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44, kF11 = 0x85, kF12 = 0x86;
inline constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D,
                         kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
}  // namespace scan

inline constexpr uint8_t kEnter = 13, kEsc = 27, kBackspace = 8, kTab = 9, kCtrlR = 18;

}  // namespace screen
