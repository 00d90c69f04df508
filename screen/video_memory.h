// The PC's 80 x 25 text screen: one code-page-437 character byte and one
// attribute byte per cell. Everything drawn goes here; a Console
// shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace screen {

inline constexpr int ScreenCols = 80;
inline constexpr int ScreenRows = 25;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class VideoMemory {
 public:
  // col 1..80, row 1..25 (screen positions). Out-of-range positions are the
  // caller's error; At() asserts in debug builds.
  Cell& At(int col, int row);
  const Cell& At(int col, int row) const;
  // The characters of a row from col on, count cells (to the end by default),
  // as code-page-437 bytes.
  std::string Text(int row, int col = 1, int count = -1) const;
  bool operator==(const VideoMemory&) const = default;

 private:
  std::array<Cell, ScreenCols * ScreenRows> cells_{};
};

}  // namespace screen
