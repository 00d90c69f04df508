// The drives of a DOSBox configuration: its [autoexec] mount lines read as
// DOSBox reads them (checked against DOSBox 0.74 itself), and the lines it
// cannot use refused with their line numbers.
#include "dos/dosbox_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dos/drive_map.h"
#include "dos/start_up_check.h"
#include "platform/posix/posix_drive_map.h"
#include "test_helpers.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using platform::posix::PosixDriveMap;
using testing_support::TempDir;

// A home folder with the folders the fixture mounts.
struct Home {
  Home() {
    for (const char* folder : {"dos/c", "dos/Phone Book", "dos/cd", "dos/a", "dos/gone", "work"})
      fs::create_directories(dir / folder);
  }
  std::string operator/(const std::string& name) const { return (dir / name).string(); }
  std::string path() const { return dir.path().string(); }
  TempDir dir;
};

std::string Fixture() {
  const testing_support::Bytes bytes = testing_support::ReadFile(DOSBOX_FIXTURE);
  return std::string(bytes.begin(), bytes.end());
}

TEST(DosboxConfig, ReadsTheMountLinesOfAutoexecOnly) {
  const Home home;
  std::vector<DosboxMount> mounts;
  std::string error;
  ASSERT_FALSE(Fixture().empty());
  ASSERT_TRUE(ReadDosboxMounts(Fixture(), home.path(), home / "work", mounts, error)) << error;
  const std::vector<DosboxMount> expected = {
      {'A', home / "dos/a", false, 23},
      {'C', home / "dos/c", false, 20},
      {'D', home / "dos/Phone Book", false, 21},
      {'E', home / "dos/cd", true, 22},
  };
  EXPECT_EQ(mounts, expected);
}

TEST(DosboxConfig, ReadsEachFormOfAMountLine) {
  const Home home;
  const struct {
    std::string line;
    char letter;
    std::string folder;
    bool readOnly;
  } cases[] = {
      {"mount c ~/dos/c", 'C', home / "dos/c", false},
      {"  Mount C: ~/dos/c/", 'C', home / "dos/c", false},
      {"@mount c \"~/dos/Phone Book\"", 'C', home / "dos/Phone Book", false},
      {"mount c ~/dos/\"Phone Book\"", 'C', home / "dos/Phone Book", false},
      {"mount c ~", 'C', home.path(), false},
      {"mount c ../dos/c", 'C', home / "dos/c", false},
      {"mount c " + home / "dos/cd" + " -t CDROM -usecd 0 -ioctl", 'C', home / "dos/cd", true},
      {"mount -t cdrom -label X c ~/dos/cd", 'C', home / "dos/cd", true},
      {"mount c ~/dos/c -t dir -freesize 100", 'C', home / "dos/c", false},
      {"mount c\t~/dos/c\r", 'C', home / "dos/c", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<DosboxMount> mounts;
    std::string error;
    ASSERT_TRUE(ReadDosboxMounts(std::string("[autoexec]\n") + c.line + "\n", home.path(),
                                 home / "work", mounts, error))
        << error;
    ASSERT_EQ(mounts.size(), 1u);
    EXPECT_EQ(mounts[0].letter, c.letter);
    EXPECT_EQ(mounts[0].folder, c.folder);
    EXPECT_EQ(mounts[0].readOnly, c.readOnly);
    EXPECT_EQ(mounts[0].line, 2);
  }
}

TEST(DosboxConfig, RefusesALineItCannotReadWithItsNumber) {
  const Home home;
  const struct {
    const char* line;
    std::string error;
  } cases[] = {
      {"mount", "line 3: mount needs a drive letter first, as in mount c ~/dos"},
      {"mount cd ~/dos/c", "line 3: mount needs a drive letter first, as in mount c ~/dos"},
      {"mount 1 ~/dos/c", "line 3: mount needs a drive letter first, as in mount c ~/dos"},
      {"mount c", "line 3: mount needs a folder after the letter"},
      {"mount c ~/dos/Phone Book",
       "line 3: a word too many; put a folder with blanks in double quotes"},
      {"mount c \"~/dos/Phone Book", "line 3: a quote is not closed"},
      {"mount c ~/dos/c -t", "line 3: -t needs a value"},
      {"mount c ~/dos/c -t iso",
       "line 3: -t iso is not a type of folder drive (dir, floppy, cdrom)"},
      {"mount c ~/dos/none", "line 3: " + home / "dos/none" + " is not a folder"},
      {"mount c ~/dos/a\nmount C ~/dos/c", "line 4: C: is mounted already, on line 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<DosboxMount> mounts = {{'Z', "/", false, 1}};
    std::string error;
    EXPECT_FALSE(ReadDosboxMounts(std::string("[AutoExec]\n\n") + c.line + "\n", home.path(),
                                  home / "work", mounts, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(mounts.size(), 1u) << "left unchanged";
  }
}

using Environment = std::map<std::string, std::string>;
DriveMap::GetEnv Lookup(const Environment& environment) {
  return [&environment](const char* name) -> const char* {
    const auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
  };
}

TEST(DosboxConfig, DriveVariablesGoOverTheConfiguration) {
  const Home home;
  TempDir other;
  const Environment environment = {
      {"HOME", home.path()},
      {"XDG_DATA_HOME", home / "data"},
      {"DOS_DRIVES_FROM", DOSBOX_FIXTURE},
      {"DOS_DRIVE_D", other.path().string()},
      {"DOS_DRIVE_A", ""},
  };
  const DriveMap map = PosixDriveMap(Lookup(environment));
  EXPECT_FALSE(map.IsMounted('A'));
  EXPECT_EQ(map.MountPoint('C'), home / "dos/c");
  EXPECT_EQ(map.MountPoint('D'), other.path().string());
  EXPECT_EQ(map.MountPoint('E'), home / "dos/cd");
  EXPECT_EQ(map.MountPoint('Z'), "/");
  EXPECT_FALSE(map.IsReadOnly('C'));
  EXPECT_FALSE(map.IsReadOnly('D'));
  EXPECT_TRUE(map.IsReadOnly('E'));
  EXPECT_EQ(StartUpProblem(map, Lookup(environment), home / "dos/c"), "");
}

TEST(DosboxConfig, AConfigurationItCannotReadIsAStartUpProblem) {
  const Home home;
  TempDir dir;
  const std::string bad = (dir / "bad.conf").string();
  testing_support::WriteFile(bad, "[autoexec]\nmount c ~/dos/c\nmount d\n");
  const struct {
    std::string file;
    std::string problem;
  } cases[] = {
      {bad, "DOS_DRIVES_FROM names " + bad +
                ": line 3: mount needs a folder after the letter: mend that line of the DOSBox "
                "configuration or unset DOS_DRIVES_FROM"},
      {(dir / "none.conf").string(),
       "DOS_DRIVES_FROM names " + (dir / "none.conf").string() +
           ": cannot read it: name a DOSBox configuration file or unset DOS_DRIVES_FROM"},
      {dir.path().string(), "DOS_DRIVES_FROM names " + dir.path().string() +
                                ": cannot read it: name a DOSBox configuration file or unset "
                                "DOS_DRIVES_FROM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Environment environment = {{"HOME", home.path()}, {"DOS_DRIVES_FROM", c.file}};
    const DriveMap map = PosixDriveMap(Lookup(environment));
    EXPECT_NE(map.MountPoint('C'), home / "dos/c")
        << "nothing is taken from a file with a bad line";
    EXPECT_EQ(StartUpProblem(map, Lookup(environment), "/"), c.problem);
  }
}

}  // namespace
}  // namespace dos
