// DOS paths found on the POSIX host (HostDos::HostPath).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/dos_error.h"
#include "platform/posix/host_dos.h"
#include "test_helpers.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDrives;
using testing_support::WriteFile;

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
