// The cells a console must send to bring its screen from shown to wanted, as
// runs of neighbouring changed cells within a row, so that each run goes out
// in one write.
#pragma once

#include "screen/video_memory.h"

namespace screen {

// Calls send(row, firstCol, lastCol) for each run of cells where wanted
// differs from *shown, row by row from the top; every cell counts as changed
// when shown is null (nothing known to be on the screen).
template <class Send>
void ForEachChangedRun(const VideoMemory& wanted, const VideoMemory* shown, Send&& send) {
  const auto changed = [&](int col, int row) {
    return shown == nullptr || !(wanted.At(col, row) == shown->At(col, row));
  };
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int col = 1; col <= ScreenCols;) {
      if (!changed(col, row)) {
        ++col;
        continue;
      }
      const int first = col;
      while (col <= ScreenCols && changed(col, row)) ++col;
      send(row, first, col - 1);
    }
  }
}

}  // namespace screen
