// DOS paths taken apart (ParseDosPath) and found on the host (HostDos::HostPath).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/dos_path.h"
#include "platform/posix/host_dos.h"
#include "test_helpers.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDrives;
using testing_support::WriteFile;

std::string Describe(const DosPath& path) {
  std::string text(1, static_cast<char>('A' + path.drive));
  text += ":";
  for (const auto& name : path.names) text += "\\" + name;
  return path.names.empty() ? text + "\\" : text;
}

TEST(ParseDosPathTest, NamesFromTheRootOfTheirDrive) {
  // Current drive C:, whose current directory is \PBOOK\SUB; D: stands in \X.
  const CurrentDirOf currentDirOf = [](uint8_t drive) -> std::string {
    return drive == 2 ? "\\PBOOK\\SUB" : drive == 3 ? "\\X" : "\\";
  };
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:\\A\\B", "C:\\A\\B"},
      {"c:\\a\\b", "C:\\a\\b"},
      {"\\A", "C:\\A"},
      {"A", "C:\\PBOOK\\SUB\\A"},
      {"D:Y", "D:\\X\\Y"},
      {"d:\\y", "D:\\y"},
      {"D:", "D:\\X"},
      {"E:A", "E:\\A"},
      {"C:\\", "C:\\"},
      {"\\", "C:\\"},
      {"C:\\PBOOK\\", "C:\\PBOOK"},
      {"A\\", "C:\\PBOOK\\SUB\\A"},
      {"A/B", "C:\\PBOOK\\SUB\\A\\B"},
      {".", "C:\\PBOOK\\SUB"},
      {".\\A\\.\\B", "C:\\PBOOK\\SUB\\A\\B"},
      {"..\\A", "C:\\PBOOK\\A"},
      {"..\\..\\..\\..\\A", "C:\\A"},
      {"C:\\..\\A", "C:\\A"},
      {"C:\\A\\..\\..\\B", "C:\\B"},
      {"D:..", "D:\\"},
      {"caf\x82", "C:\\PBOOK\\SUB\\caf\x82"},
      {"\xFF", "C:\\PBOOK\\SUB\\\xFF"},
      {"COM5", "C:\\PBOOK\\SUB\\COM5"},
      {"LPT4", "C:\\PBOOK\\SUB\\LPT4"},
      {"CONSOLE", "C:\\PBOOK\\SUB\\CONSOLE"},
      {"ZOV.EXE", "C:\\PBOOK\\SUB\\ZOV.EXE"},
      {"EXAMPLE.D@T", "C:\\PBOOK\\SUB\\EXAMPLE.D@T"},
      // As DOS takes them: blanks around a name or extension dropped, the
      // dot of a name without an extension too; a name may begin with a dot.
      {"C:\\A.", "C:\\A"},
      {"C:\\A.\\B", "C:\\A\\B"},
      {"C:\\ A", "C:\\A"},
      {"C:\\A \\B C", "C:\\A\\B C"},
      {"C:\\H .T", "C:\\H.T"},
      {"C:\\I. ", "C:\\I"},
      {"C:\\.F", "C:\\.F"},
      {"C:\\. \\A", "C:\\A"},
      // Names too long for DOS or with more dots are the host's, whole.
      {"C:\\LONGFILENAME.TEXT", "C:\\LONGFILENAME.TEXT"},
      {"C:\\ZOV.EXE.PARTIAL-COPY", "C:\\ZOV.EXE.PARTIAL-COPY"},
      {"C:\\..J", "C:\\..J"},
  };
  for (const auto& c : cases) {
    DosPath parsed;
    ASSERT_EQ(ParseDosPath(c.path, 2, currentDirOf, parsed), kOk) << c.path;
    EXPECT_EQ(Describe(parsed), c.expected) << c.path;
  }
}

TEST(ParseDosPathTest, RefusedPathsGiveDosCodes) {
  const CurrentDirOf root = [](uint8_t) -> std::string { return "\\"; };
  const struct {
    const char* path;
    ErrorCode code;
  } cases[] = {
      {"", kPathNotFound},
      {"C:\\A\\\\B", kPathNotFound},
      {"C:\\\\", kPathNotFound},
      // One separator may end a path; a second one closes an empty name.
      {"C:\\PBOOK\\X\\\\", kPathNotFound},
      {"A\\/", kPathNotFound},
      {"C:\\\\\\", kPathNotFound},
      {"\\\\SERVER\\A", kPathNotFound},
      {"1:\\A", kPathNotFound},
      {":\\A", kPathNotFound},
      {"AB:C", kPathNotFound},
      {"A*.EXE", kPathNotFound},
      {"ZOV?.EXE", kPathNotFound},
      {"A\"B", kPathNotFound},
      {"A+B", kPathNotFound},
      {"A,B", kPathNotFound},
      {"A;B", kPathNotFound},
      {"A<B", kPathNotFound},
      {"A=B", kPathNotFound},
      {"A>B", kPathNotFound},
      {"[A]", kPathNotFound},
      {"A|B", kPathNotFound},
      {"A\x01", kPathNotFound},
      {"A\x1F", kPathNotFound},
      {"A\tB", kPathNotFound},
      {"CON", kAccessDenied},
      {"nul", kAccessDenied},
      {"Prn", kAccessDenied},
      {"AUX", kAccessDenied},
      {"COM1", kAccessDenied},
      {"com4", kAccessDenied},
      {"LPT1", kAccessDenied},
      {"LPT3", kAccessDenied},
      {"C:\\X\\PRN.TXT", kAccessDenied},
      {"NUL\\A", kAccessDenied},
      {"C:\\AUX ", kAccessDenied},
      {"C:\\NUL .TXT", kAccessDenied},
      {"C:\\CON.", kAccessDenied},
      {"C:\\...", kFileNotFound},
      {"C:\\. . .", kFileNotFound},
      {"C:\\X.Y.", kFileNotFound},
      {"C:\\A..", kFileNotFound},
      {"C:\\.F.", kFileNotFound},
      {"C:\\...\\A", kPathNotFound},
      {"C:\\D.E.\\F", kPathNotFound},
      {"C:\\ \\A", kPathNotFound},
      {"C:\\A\\ ", kPathNotFound},
      {" A", kFileNotFound},
  };
  for (const auto& c : cases) {
    DosPath parsed;
    parsed.drive = 7;
    EXPECT_EQ(ParseDosPath(c.path, 2, root, parsed), c.code) << c.path;
    EXPECT_EQ(parsed.drive, 7) << c.path << ": result changed on failure";
  }
  std::string withNul("A\0B", 3);
  DosPath parsed;
  EXPECT_EQ(ParseDosPath(withNul, 2, root, parsed), kPathNotFound);
}

TEST(ParseDosPathTest, TheCurrentDirectoryIsCheckedLikeThePath) {
  const CurrentDirOf unnameable = [](uint8_t) -> std::string { return "\\C++"; };
  DosPath parsed;
  EXPECT_EQ(ParseDosPath("ZOV.EXE", 2, unnameable, parsed), kPathNotFound);
  EXPECT_EQ(ParseDosPath("\\ZOV.EXE", 2, unnameable, parsed), kOk);
  const CurrentDirOf dotted = [](uint8_t) -> std::string { return "\\A.B."; };
  EXPECT_EQ(ParseDosPath("ZOV.EXE", 2, dotted, parsed), kPathNotFound);
}

// A host name DOS would take as another name is one it cannot hold.
TEST(CheckDosNameTest, OnlyNamesThatStandForThemselves) {
  const struct {
    const char* name;
    ErrorCode code;
  } cases[] = {
      {"PBOOK", kOk},
      {"ZOV.EXE", kOk},
      {".F", kOk},
      {"A.", kPathNotFound},
      {" A", kPathNotFound},
      {"A B", kOk},
      {"A.B.", kFileNotFound},
      {"zov[1].exe", kPathNotFound},
      {"con.exe", kAccessDenied},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckDosName(c.name), c.code) << c.name;
}

// A drive C: holding, in host names:
//   Mixed/file.txt, ZOV.EXE, Zov.exe, zov.EXE, café/, plain (a file), 日本
// and a drive D: that is empty.
class HostPathTest : public ::testing::Test {
 protected:
  HostPathTest() {
    drives_.Add('D');
    WriteFile(C() / "Mixed/file.txt", "x");
    WriteFile(C() / "ZOV.EXE", "1");
    WriteFile(C() / "Zov.exe", "2");
    WriteFile(C() / "zov.EXE", "3");
    fs::create_directories(C() / "caf\xC3\xA9");
    WriteFile(C() / "plain", "p");
    WriteFile(C() / "\xE6\x97\xA5\xE6\x9C\xAC", "j");
  }
  fs::path C() const { return drives_.Root('C'); }
  fs::path D() const { return drives_.Root('D'); }

  TempDrives drives_;
};

TEST_F(HostPathTest, FindsNamesExactlyFirstThenRegardlessOfCase) {
  const auto dos = drives_.MakeDos(C() / "Mixed");
  const struct {
    const char* path;
    fs::path expected;
  } cases[] = {
      {"C:\\ZOV.EXE", C() / "ZOV.EXE"},
      {"C:\\Zov.exe", C() / "Zov.exe"},
      {"C:\\zov.EXE", C() / "zov.EXE"},
      // No exact match: the smallest of the names that differ only in case.
      {"C:\\zov.exe", C() / "ZOV.EXE"},
      {"C:\\mixed\\FILE.TXT", C() / "Mixed/file.txt"},
      {"C:\\MIXED", C() / "Mixed"},
      {"C:\\MIXED\\", C() / "Mixed"},
      {"C:\\", C()},
      {"C:\\CAF\x90", C() / "caf\xC3\xA9"},
      {"C:\\caf\x82", C() / "caf\xC3\xA9"},
      // Relative to the current directory of each drive.
      {"FILE.TXT", C() / "Mixed/file.txt"},
      {"..\\PLAIN", C() / "plain"},
      {"\\Plain", C() / "plain"},
      {"D:x", D() / "x"},
      // ".." stops at the root of the drive.
      {"..\\..\\..\\ZOV.EXE", C() / "ZOV.EXE"},
      {"D:\\..\\..\\x", D() / "x"},
      // New names as given, inside their existing folder.
      {"C:\\Mixed\\New.Txt", C() / "Mixed/New.Txt"},
      {"C:\\MIXED\\N\x82W", C() / "Mixed/N\xC3\xA9W"},
  };
  for (const auto& c : cases) {
    std::string host;
    ASSERT_EQ(dos->HostPath(c.path, host), kOk) << c.path;
    EXPECT_EQ(fs::path(host).lexically_normal(), c.expected.lexically_normal()) << c.path;
  }
}

TEST_F(HostPathTest, RefusesPathsThatLeadNowhere) {
  const auto dos = drives_.MakeDos();
  const std::string longName(256, 'A');
  const std::string longGlyphs(128, '\x82');  // 256 bytes on the host
  const struct {
    std::string path;
    ErrorCode code;
  } cases[] = {
      {"C:\\MISSING\\X", kPathNotFound},
      {"C:\\PLAIN\\X", kPathNotFound},
      {"Q:\\X", kPathNotFound},
      {"Q:X", kPathNotFound},
      {"C:\\CON", kAccessDenied},
      {"C:\\MIXED\\AUX.DAT", kAccessDenied},
      {"C:\\??", kPathNotFound},  // the Japanese name has no DOS spelling
      {"C:\\" + longName, kPathNotFound},
      {"C:\\" + longGlyphs, kPathNotFound},
      {"C:\\" + longName + "\\X", kPathNotFound},
  };
  for (const auto& c : cases) {
    std::string host = "unchanged";
    EXPECT_EQ(dos->HostPath(c.path, host), c.code) << c.path.substr(0, 40);
    EXPECT_EQ(host, "unchanged") << c.path.substr(0, 40);
  }
  std::string host;
  EXPECT_EQ(dos->HostPath("C:\\" + std::string(255, 'A'), host), kOk) << "the longest host name";
}

}  // namespace
}  // namespace dos
