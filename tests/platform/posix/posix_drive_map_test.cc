// The drives of a POSIX host: its defaults, and the settings over them.
#include "platform/posix/posix_drive_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "test_helpers.h"

namespace dos {
namespace {

using platform::posix::PosixDriveMap;

namespace fs = std::filesystem;
using testing_support::TempDir;

using Environment = std::map<std::string, std::string>;

// The lookup holds the environment by reference, and some tests pass a temporary that is gone
// after the call. It may therefore be called only while PosixDriveMap runs, not by the finished
// map.
DriveMap FromEnvironment(const Environment& environment) {
  return PosixDriveMap([&environment](const char* name) -> const char* {
    const auto it = environment.find(name);
    // Null stands for a variable that is not set, while a variable set to nothing gives an empty
    // string. The table below needs the difference: unset leaves the default drive, empty unmounts
    // it.
    return it == environment.end() ? nullptr : it->second.c_str();
  });
}

// Asks for every letter in order, so comparing the whole string also catches a drive that should
// not be there.
std::string MountedLetters(const DriveMap& map) {
  std::string letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (map.IsMounted(letter)) letters += letter;
  }
  return letters;
}

TEST(PosixDriveMapTest, DefaultsAndSettings) {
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
    // Asked in lower case on purpose: a drive letter is found in either case, unlike the name of a
    // variable.
    EXPECT_EQ(map.MountPoint('z').value_or(""), c.rootOfZ) << c.name;
  }
}

TEST(PosixDriveMapTest, RelativeSettingIsTakenFromTheWorkingDirectory) {
  const DriveMap map = FromEnvironment({{"DOS_DRIVE_D", "dos/d"}});
  EXPECT_EQ(map.MountPoint('D'), (fs::current_path() / "dos/d").string());
}

// A folder means what the kernel makes of it, in a setting and in a DOSBox
// configuration alike: "link/.." is the folder above the link's target.
TEST(PosixDriveMapTest, AFolderIsTakenAsTheKernelFindsIt) {
  TempDir dir;
  fs::create_directories(dir / "real/sub");
  fs::create_directories(dir / "d");
  // With the link leading to real/sub, the kernel takes "link/.." to real. Shortening the text
  // first would give the temporary folder itself, and both checks below would fail.
  fs::create_symlink(dir / "real/sub", dir / "link");
  const std::string config = (dir / "dosbox.conf").string();
  testing_support::WriteFile(config, "[autoexec]\nmount d " + (dir / "link/..").string() + "\n");
  const DriveMap map =
      FromEnvironment({{"DOS_DRIVE_C", (dir / "link/..").string()}, {"DOS_DRIVES_FROM", config}});
  // Canonical, because the temporary folder may itself be reached through a link.
  const std::string real = fs::canonical(dir / "real").string();
  EXPECT_EQ(map.MountPoint('C'), real);
  EXPECT_EQ(map.MountPoint('D'), real);
}

TEST(PosixDriveMapTest, DefaultDriveCIsCreatedOnFirstUse) {
  TempDir data;
  DriveMap map = FromEnvironment({{"XDG_DATA_HOME", data.path().string()}});
  const fs::path driveC = data / "dovrin-phone/drive_c";
  ASSERT_EQ(map.MountPoint('C'), driveC.string());
  // Asking for the mount point only names the folder; the call to Root below is what creates it.
  EXPECT_FALSE(fs::exists(driveC)) << "made before it was used";

  EXPECT_EQ(map.Root('C'), driveC.string());
  EXPECT_TRUE(fs::is_directory(driveC));
  // The folder exists by now, and that must not count as a failure.
  EXPECT_EQ(map.Root('C'), driveC.string()) << "second use";
}

}  // namespace
}  // namespace dos
