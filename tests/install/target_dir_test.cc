/*
 * Checks the steps that turn what a user types into an install target: completing the text,
 * deriving its parent and drive number, then asking DOS whether a directory exists and its drive
 * has room. The first three take text alone and run from tables. The directory check runs on a
 * HostDos over temporary folders, because it must leave each drive's current directory alone. The
 * space check puts a FaultyDos in front of one, so that the free figure can be chosen.
 */
#include "install/target_dir.h"

#include <gtest/gtest.h>

#include <string>

#include "faulty_dos.h"
#include "test_helpers.h"

namespace install {
namespace {

using testing_support::TempDrives;

struct TextCase {
  const char* in;
  const char* out;
};

// Only a single letter counts as a drive: "d" becomes "D:\", while "ab" merely gains a backslash.
// Upper-casing covers the DOS code page too, so byte 0x84 becomes 0x8E.
TEST(NormaliseTargetDirTest, CompletesDriveLettersAndUpperCases) {
  const TextCase cases[] = {
      {"d", "D:\\"},
      {"D", "D:\\"},
      {"d:", "D:\\"},
      {"ab", "AB\\"},
      {"c:\\pbook", "C:\\PBOOK"},
      {"C:\\PBOOK\\", "C:\\PBOOK\\"},
      {"c:\\", "C:\\"},
      {"", ""},
      {"x:\\a b\\\x84", "X:\\A B\\\x8E"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(NormaliseTargetDir(c.in), c.out) << "entry " << c.in;
}

// Cutting "C:\PBOOK" at its backslash would leave "C:", which is not a root, so that backslash is
// kept. "AB\" has only a trailing one and gives an empty parent.
TEST(DeriveParentDirTest, CutsAtTheLastBackslashThatCounts) {
  const TextCase cases[] = {
      {"C:\\PBOOK", "C:\\"},
      {"C:\\A\\B", "C:\\A"},
      {"C:\\A\\", "C:\\"},  // a trailing backslash is passed over
      {"C:\\", "C:\\"},     // a root is its own parent
      {"D:\\", "D:\\"},
      {"C:\\A\\B\\C\\", "C:\\A\\B"},
      {"\\A\\", "\\"},
      {"\\PBOOK", "\\"},
      // No backslash that counts: not a full path.
      {"", ""},
      {"PBOOK", ""},
      {"AB\\", ""},
      {"C:PBOOK", ""},
      {"\\", ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(DeriveParentDir(c.in), c.out) << "target " << c.in;
}

// Numbers count from 1 for A:. Without a colon in second place the answer is 0, even for "C".
TEST(DriveOfPathTest, NumbersTheDriveLetter) {
  const struct {
    const char* path;
    int drive;
  } cases[] = {{"A:\\", 1},    {"b:", 2},    {"C:\\PBOOK", 3}, {"z:x", 26},
               {"\\PBOOK", 0}, {"PBOOK", 0}, {"C", 0},         {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(DriveOfPath(c.path), c.drive) << "path " << c.path;
}

// C: and D: mounted, C:\DIST current, D:\X current on D:.
class IsDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drives.Add('D');
    std::filesystem::create_directories(drives.Root('C') / "DIST" / "SUB");
    std::filesystem::create_directories(drives.Root('D') / "X");
    testing_support::WriteFile(drives.Root('C') / "FILE", "not a folder");
    dos = drives.MakeDos(drives.Root('C') / "DIST");
    // D: gets a directory other than its root, so a check that visits D: and does not return is
    // noticed.
    ASSERT_EQ(dos->ChangeDir("D:\\X"), dos::kOk);
    ASSERT_EQ(dos->ChangeDir("C:\\DIST"), dos::kOk);
  }

  TempDrives drives;
  std::unique_ptr<platform::posix::HostDos> dos;
};

TEST_F(IsDirectoryTest, AnswersAndLeavesEveryDriveAsItWas) {
  const struct {
    const char* path;
    bool directory;
  } cases[] = {
      {"C:\\", true},      {"C:\\DIST", true},     {"C:\\DIST\\SUB\\", true},
      {"D:\\", true},      {"D:\\X", true},        {"\\DIST", true},
      {"SUB", true},       {"D:\\Y", false},       {"E:\\", false},
      {"C:\\FILE", false}, {"C:\\NONE\\A", false}, {"", false},
      {"1:\\", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDirectory(*dos, c.path), c.directory) << "path " << c.path;
    std::string cDir, dDir;
    // CurrentDrive counts from 0, so C: is 2 here, but CurrentDir takes C: as 3.
    EXPECT_EQ(dos->CurrentDrive(), 2) << "after " << c.path;
    ASSERT_EQ(dos->CurrentDir(3, cDir), dos::kOk);
    ASSERT_EQ(dos->CurrentDir(4, dDir), dos::kOk);
    EXPECT_EQ(cDir, "C:\\DIST") << "after " << c.path;
    EXPECT_EQ(dDir, "D:\\X") << "after " << c.path;
  }
}

// The limit is inclusive: 500000 is enough and 499999 is not. The figure is signed, and -1 must
// not pass as a huge unsigned number.
TEST(HasFreeSpaceTest, ComparesTheFigureOfTheTargetDrive) {
  TempDrives drives;
  auto host = drives.MakeDos();
  testing_support::FaultyDos dos(*host);
  const struct {
    int32_t free;
    bool enough;
  } cases[] = {{500000, true}, {499999, false}, {-1, false}, {2147483647, true}, {0, false}};
  for (const auto& c : cases) {
    dos.SetFreeBytes(c.free);
    EXPECT_EQ(HasFreeSpace(dos, "C:\\PBOOK", RequiredFreeBytes), c.enough) << "free " << c.free;
  }
  // A real drive that does not exist has -1 free bytes.
  EXPECT_FALSE(HasFreeSpace(*host, "Q:\\PBOOK", RequiredFreeBytes));
}

}  // namespace
}  // namespace install
