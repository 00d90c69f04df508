/*
 * Checks on real temporary folders that StartUpProblem returns an empty text for a working folder
 * named with a letter code page 437 has, and a message for one it lacks.
 */
#include "dos/start_up_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/windows/wide_text.h"
#include "platform/windows/windows_drive_map.h"
#include "test_helpers.h"

namespace dos {
namespace {

using platform::windows::WideToUtf8;
using platform::windows::WindowsDriveMap;

namespace fs = std::filesystem;
using testing_support::TempDir;

// Windows folders come to the check in UTF-8, names beyond ASCII included.
TEST(StartUpCheckOnWindows, FoldersWithNamesBeyondAsciiAreFound) {
  TempDir root;
  fs::create_directories(root / L"caf\u00e9/pbook");
  fs::create_directories(root / L"\u0436");
  const std::string cafe = WideToUtf8((root / L"caf\u00e9").wstring());
  // Only DOS_DRIVE_C is set. The pointer returned is into cafe, which must outlive the calls.
  const auto settings = [&](const char* name) -> const char* {
    return std::string_view(name) == "DOS_DRIVE_C" ? cafe.c_str() : nullptr;
  };
  const DriveMap drives = WindowsDriveMap(settings, 0);
  EXPECT_EQ(StartUpProblem(drives, settings, cafe), "");
  EXPECT_EQ(StartUpProblem(drives, settings, WideToUtf8((root / L"caf\u00e9/pbook").wstring())),
            "");

  // Mounting the parent as D: puts the second folder on a drive, so its name is what the check
  // objects to.
  DriveMap outer;
  outer.Mount('D', root.Utf8());
  const std::string problem =
      StartUpProblem(outer, nullptr, WideToUtf8((root / L"\u0436").wstring()));
  // The name is quoted escaped, as every text from outside.
  EXPECT_NE(problem.find("has a name DOS cannot hold (\\xD0\\xB6)"), std::string::npos) << problem;
}

}  // namespace
}  // namespace dos
