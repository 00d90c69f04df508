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

DriveMap FromEnvironment(const Environment& environment) {
  return DriveMap::FromEnvironment([&environment](const char* name) -> const char* {
    const auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
  });
}

std::string MountedLetters(const DriveMap& map) {
  std::string letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (map.IsMounted(letter)) letters += letter;
  }
  return letters;
}

TEST(DriveMapTest, DefaultsAndSettings) {
  const struct {
    const char* name;
    Environment environment;
    std::string letters;
    std::string rootOfC;  // empty when C: is not mounted
    std::string rootOfZ;
  } cases[] = {
      {"defaults under XDG_DATA_HOME",
       {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}},
       "CZ",
       "/data/dovrin-phone/drive_c",
       "/"},
      {"defaults under HOME",
       {{"HOME", "/home/u"}},
       "CZ",
       "/home/u/.local/share/dovrin-phone/drive_c",
       "/"},
      {"a relative XDG_DATA_HOME is not used",
       {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
       "CZ",
       "/home/u/.local/share/dovrin-phone/drive_c",
       "/"},
      {"no data directory at all", {}, "Z", "", "/"},
      {"a setting mounts another letter",
       {{"HOME", "/h"}, {"DOS_DRIVE_A", "/floppy"}},
       "ACZ",
       "/h/.local/share/dovrin-phone/drive_c",
       "/"},
      {"a setting replaces a default",
       {{"HOME", "/h"}, {"DOS_DRIVE_C", "/srv/dos/c"}, {"DOS_DRIVE_Z", "/srv"}},
       "CZ",
       "/srv/dos/c",
       "/srv"},
      {"an empty setting unmounts",
       {{"HOME", "/h"}, {"DOS_DRIVE_C", ""}, {"DOS_DRIVE_Z", ""}},
       "",
       "",
       ""},
      {"lower-case variables are not settings", {{"dos_drive_d", "/d"}}, "Z", "", "/"},
  };
  for (const auto& c : cases) {
    const DriveMap map = FromEnvironment(c.environment);
    EXPECT_EQ(MountedLetters(map), c.letters) << c.name;
    EXPECT_EQ(map.MountPoint('C').value_or(""), c.rootOfC) << c.name;
    EXPECT_EQ(map.MountPoint('z').value_or(""), c.rootOfZ) << c.name;
  }
}

TEST(DriveMapTest, RelativeSettingIsTakenFromTheWorkingDirectory) {
  const DriveMap map = FromEnvironment({{"DOS_DRIVE_D", "dos/d"}});
  EXPECT_EQ(map.MountPoint('D'), (fs::current_path() / "dos/d").string());
}

TEST(DriveMapTest, DefaultDriveCIsCreatedOnFirstUse) {
  TempDir data;
  DriveMap map = FromEnvironment({{"XDG_DATA_HOME", data.path().string()}});
  const fs::path driveC = data / "dovrin-phone/drive_c";
  ASSERT_EQ(map.MountPoint('C'), driveC.string());
  EXPECT_FALSE(fs::exists(driveC)) << "made before it was used";

  EXPECT_EQ(map.Root('C'), driveC.string());
  EXPECT_TRUE(fs::is_directory(driveC));
  EXPECT_EQ(map.Root('C'), driveC.string()) << "second use";
}

TEST(DriveMapTest, RootOfAFolderThatCannotBeHadIsNone) {
  TempDir dir;
  testing_support::WriteFile(dir / "file", "x");
  DriveMap map;
  map.Mount('d', (dir / "missing").string());
  map.Mount('E', (dir / "file").string());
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
  const Environment environment = {
      {"DOS_DRIVE_C", "elsewhere"}, {"DOS_DRIVE_D", ""}, {"DOS_DRIVE_F", "refused"}};
  map.ApplySettings(
      [&environment](const char* name) -> const char* {
        const auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
      },
      [](const std::string& folder) -> std::optional<std::string> {
        if (folder == "refused") return std::nullopt;
        return "X:\\full\\" + folder;
      });
  EXPECT_EQ(MountedLetters(map), "CE");
  EXPECT_EQ(map.MountPoint('C'), "X:\\full\\elsewhere") << "the host's full form";
  EXPECT_EQ(map.MountPoint('E'), "E:\\") << "a letter without a setting keeps its default";
}

}  // namespace
}  // namespace dos
