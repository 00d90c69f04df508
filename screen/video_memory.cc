/*
 * Stores the screen's cells row by row in one array, reached through IndexOf with positions from
 * 1.
 */
#include "screen/video_memory.h"

#include <algorithm>
#include <cassert>

namespace screen {

namespace {

size_t IndexOf(int col, int row) {
  assert(col >= 1 && col <= ScreenCols && row >= 1 && row <= ScreenRows);
  return static_cast<size_t>((row - 1) * ScreenCols + (col - 1));
}

}  // namespace

Cell& VideoMemory::At(int col, int row) {
  return cells_[IndexOf(col, row)];
}

const Cell& VideoMemory::At(int col, int row) const {
  return cells_[IndexOf(col, row)];
}

std::string VideoMemory::Text(int row, int col, int count) const {
  std::string text;
  if (row < 1 || row > ScreenRows || col < 1 || col > ScreenCols) return text;
  // A negative count means the rest of the row; column 5 with count 3 ends at 7, and count 0
  // yields an empty text.
  int last = count < 0 ? ScreenCols : std::min(ScreenCols, col + count - 1);
  for (int c = col; c <= last; ++c) text.push_back(static_cast<char>(At(c, row).ch));
  return text;
}

}  // namespace screen
