// The rules every host's drives follow: mounting, a drive's folder made or
// found, and the settings over the drives a host starts from.
#include "dos/drive_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "test_helpers.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

using Environment = std::map<std::string, std::string>;

// Goes through the letters from A to Z, so the result is in alphabetical order whatever order the
// drives were mounted in. Comparing it with "CE" therefore also proves that no other letter is
// mounted.
std::string MountedLetters(const DriveMap& map) {
  std::string letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (map.IsMounted(letter)) letters += letter;
  }
  return letters;
}

TEST(DriveMapTest, RootOfAFolderThatCannotBeHadIsNone) {
  TempDir dir;
  testing_support::WriteFile(dir / "file", "x");
  DriveMap map;
  map.Mount('d', (dir / "missing").string());
  map.Mount('E', (dir / "file").string());
  // The parent of this folder is a regular file, so the folder cannot be made, and even a drive
  // allowed to create its folder has no root.
  map.Mount('F', (dir / "file/below").string(), /*createOnFirstUse=*/true);
  map.Mount('G', dir.path().string());
  EXPECT_EQ(map.Root('D'), std::nullopt);
  EXPECT_FALSE(fs::exists(dir / "missing")) << "only a default drive is made";
  EXPECT_EQ(map.Root('E'), std::nullopt);
  EXPECT_EQ(map.Root('F'), std::nullopt);
  EXPECT_EQ(map.Root('G'), dir.path().string());
  EXPECT_EQ(map.Root('H'), std::nullopt);
  EXPECT_EQ(map.Root('1'), std::nullopt);

  map.Unmount('G');
  EXPECT_FALSE(map.IsMounted('G'));
  EXPECT_EQ(map.Root('G'), std::nullopt);
}

TEST(DriveMapTest, SettingsGoOverAnotherHostsDefaults) {
  DriveMap map;
  map.Mount('C', "C:\\");
  map.Mount('D', "D:\\");
  map.Mount('E', "E:\\");
  // One setting for each outcome: C gets another folder, the empty value takes D away, and the
  // refused folder leaves F unmounted. E has no setting at all.
  const Environment environment = {
      {"DOS_DRIVE_C", "elsewhere"}, {"DOS_DRIVE_D", ""}, {"DOS_DRIVE_F", "refused"}};
  map.ApplySettings(
      [&environment](const char* name) -> const char* {
        const auto it = environment.find(name);
        // An unset name gives nullptr, which must stay distinct from the empty text set for D. The
        // pointer leads into environment, which outlives the call.
        return it == environment.end() ? nullptr : it->second.c_str();
      },
      [](const std::string& folder) -> std::optional<std::string> {
        if (folder == "refused") return std::nullopt;
        return "X:\\full\\" + folder;
      },
      nullptr);
  EXPECT_EQ(MountedLetters(map), "CE");
  EXPECT_EQ(map.MountPoint('C'), "X:\\full\\elsewhere") << "the host's full form";
  EXPECT_EQ(map.MountPoint('E'), "E:\\") << "a letter without a setting keeps its default";
}

}  // namespace
}  // namespace dos
