/*
 * Checks the wording, place and clipping of the enlarge notice for windows of several sizes, with
 * rows and columns counted from 0.
 */
#include "screen/enlarge_notice.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace screen {

// Stands outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup in
// the namespace of NoticeLine.
void PrintTo(const NoticeLine& line, std::ostream* out) {
  *out << "{row " << line.row << ", col " << line.col << ", \"" << line.text << "\"}";
}

namespace {

TEST(EnlargeNoticeTest, LinesAreCentredInTheWindowAndCutToFitIt) {
  const std::string kOneLine = "Please enlarge the terminal to at least 80 x 24 characters.";
  const std::string kLeave = "Press Ctrl-C to leave.";
  // At 80 x 23 the three lines start at row (23 - 3) / 2 = 10 and the 59-character sentence at
  // column (80 - 59) / 2 = 10. A window of 59 columns already splits that sentence, so it needs a
  // column to spare.
  const struct {
    int cols, rows;
    std::vector<NoticeLine> lines;
  } cases[] = {
      {80, 23, {{10, 10, kOneLine}, {11, 31, "It is now 80 x 23."}, {12, 29, kLeave}}},
      {60, 20, {{8, 0, kOneLine}, {9, 21, "It is now 60 x 20."}, {10, 19, kLeave}}},
      {59,
       20,
       {{8, 16, "Please enlarge the terminal"},
        {9, 14, "to at least 80 x 24 characters."},
        {10, 20, "It is now 59 x 20."},
        {11, 18, kLeave}}},
      // Narrower and lower than the notice: cut at the right, and what falls
      // below the window left out.
      {20, 2, {{0, 0, "Please enlarge the t"}, {1, 0, "to at least 80 x 24 "}}},
      {100, 1, {{0, 20, kOneLine}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
    EXPECT_EQ(EnlargeNotice(c.cols, c.rows), c.lines);
  }
}

}  // namespace
}  // namespace screen
