// The drives of a DOSBox configuration: its [autoexec] mount lines read as
// DOSBox reads them (checked against DOSBox 0.74 itself), and the lines it
// cannot use refused with their line numbers.
#include "dos/dosbox_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/dosbox_home.h"
#include "test_helpers.h"

namespace dos {
namespace {

using Home = testing_support::DosboxHome;

std::string Fixture() {
  const testing_support::Bytes bytes = testing_support::ReadFile(DOSBOX_FIXTURE);
  return std::string(bytes.begin(), bytes.end());
}

TEST(DosboxConfig, ReadsTheMountLinesOfAutoexecOnly) {
  const Home home;
  std::vector<DosboxMount> mounts;
  std::string error;
  ASSERT_FALSE(Fixture().empty());
  ASSERT_TRUE(ReadDosboxMounts(Fixture(), home.homeOf(), home / "work", mounts, error)) << error;
  const std::vector<DosboxMount> expected = {
      {'A', home / "dos/a", false, 23},
      {'C', home / "dos/c", false, 20},
      {'D', home / "dos/Phone Book", false, 21},
      {'E', home / "dos/cd", true, 22},
      {'F', "", false, 25},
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
      {"z:\\mount.com c ~/dos/c", 'C', home / "dos/c", false},
      {"MOUNT.COM c ~/dos/c", 'C', home / "dos/c", false},
      {"@ z:mount c ~/dos/c", 'C', home / "dos/c", false},
      {"mount c ~/dos/c > nul", 'C', home / "dos/c", false},
      {"mount c ~/dos/c >>c:\\log.txt <nul", 'C', home / "dos/c", false},
      {"mount c ~/dos >> c:\\log.txt", 'C', home / "dos", false},
      {"mount c \"~/dos/Phone Book\" | more", 'C', home / "dos/Phone Book", false},
      {"mount c ~pat", 'C', home / "users/pat", false},
      {"mount c ~pat/../../dos/c", 'C', home / "dos/c", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<DosboxMount> mounts;
    std::string error;
    ASSERT_TRUE(ReadDosboxMounts(std::string("[autoexec]\n") + c.line + "\n", home.homeOf(),
                                 home / "work", mounts, error))
        << error;
    ASSERT_EQ(mounts.size(), 1u);
    EXPECT_EQ(mounts[0].letter, c.letter);
    EXPECT_EQ(mounts[0].folder, c.folder);
    EXPECT_EQ(mounts[0].readOnly, c.readOnly);
    EXPECT_EQ(mounts[0].line, 2);
  }
}

// Each as DOSBox 0.74 took it: what the mount command then listed.
TEST(DosboxConfig, TakesTheLinesDosboxRunsAndNoOthers) {
  const Home home;
  const DosboxMount c = {'C', home / "dos/c", false, 2};
  const struct {
    const char* text;
    std::vector<DosboxMount> mounts;
  } cases[] = {
      {"[autoexec]\nmount c ~/dos/c\nmount -u c\n", {{'C', "", false, 3}}},
      {"[autoexec]\nmount -u d\n", {{'D', "", false, 2}}},
      {"[AUTOEXEC] # the drives\nmount c ~/dos/c\n", {c}},
      {"[autoexec]\nmount c ~/dos/c\n[sdl]\nmount d ~/dos/a\n", {c}},
      {"[autoexec]\nmount c ~/dos/c\n[site drives]\nmount d ~/dos/a\n",
       {c, {'D', home / "dos/a", false, 4}}},
      {"[autoexec]\nmount c ~/dos/c\n[autoexec\nmount d ~/dos/a\n",
       {c, {'D', home / "dos/a", false, 4}}},
      {"[autoexec]\nmount c ~/dos/c\n[cpu]\n[autoexec]\nmount -u c\nmount c ~/dos/a\n",
       {{'C', home / "dos/a", false, 6}}},
      {"[autoexec]\nmount c ~/dos/c\nmount\n%mount d ~/dos/a\nmount > nul\n", {c}},
      {"[autoexec]\nmount c ~/dos/c\nEXIT\nmount d ~/dos/a\nimgmount e x.img\n[autoexec]\n"
       "mount -u c\n",
       {c}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<DosboxMount> mounts;
    std::string error;
    ASSERT_TRUE(ReadDosboxMounts(c.text, home.homeOf(), home / "work", mounts, error)) << error;
    EXPECT_EQ(mounts, c.mounts);
  }
}

TEST(DosboxConfig, RefusesALineItCannotReadWithItsNumber) {
  const Home home;
  const struct {
    std::string line;
    std::string error;
  } cases[] = {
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
      // What the line quotes is escaped, and cut when long: no ESC of the file
      // reaches the terminal.
      {"mount c ~/dos/n\x1B[2Jo\x7F",
       "line 3: " + home / "dos/n\\x1B[2Jo\\x7F" + " is not a folder"},
      {"mount c ~/dos/c -t is\x1B[31mo",
       "line 3: -t is\\x1B[31mo is not a type of folder drive (dir, floppy, cdrom)"},
      {"mount c ~/dos/c -t " + std::string(300, 'x'),
       "line 3: -t " + std::string(200, 'x') +
           "... (100 more bytes) is not a type of folder drive (dir, floppy, cdrom)"},
      {"mount c ~/dos/a\nmount C ~/dos/c", "line 4: C: is mounted already, on line 3"},
      {"mount z ~/dos/c", "line 3: Z: is DOSBox's own drive, which mount does not change"},
      {"mount c ~other", "line 3: " + home / "work/~other" + " is not a folder"},
      {"imgmount g ~/dos/disk.img -t iso",
       "line 3: imgmount mounts a disk image, which these programs cannot read: mount a folder"},
      {"z:\\imgmount.com g ~/dos/disk.img",
       "line 3: imgmount mounts a disk image, which these programs cannot read: mount a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<DosboxMount> mounts = {{'Z', "/", false, 1}};
    std::string error;
    EXPECT_FALSE(ReadDosboxMounts("[AutoExec]\n\n" + c.line + "\n", home.homeOf(), home / "work",
                                  mounts, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(mounts.size(), 1u) << "left unchanged";
  }
}

}  // namespace
}  // namespace dos
