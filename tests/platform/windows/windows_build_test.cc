// The shared code built for Windows: a program of this build runs as a
// Windows program and the platform-neutral layers work there as on Linux.
#include <gtest/gtest.h>

#include "dos/code_page_437.h"

namespace {

TEST(WindowsBuild, RunsTheSharedCodeAsAWindowsProgram) {
#ifndef _WIN32
  FAIL() << "not a Windows build";
#endif
  EXPECT_EQ(dos::Cp437ToUnicode(0xC9), U'\u2554');
  EXPECT_EQ(dos::Utf8ToCp437("\u2554\u2550\u2557"), "\xC9\xCD\xBB");
}

}  // namespace
