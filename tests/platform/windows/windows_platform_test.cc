// The Windows side of the programs' main: a file named on the command line is
// C:\name (its name as given) on a Dos of its own folder, relative names
// counting from the working directory, and the working directory comes back
// as a host path.
#include "program/host_platform.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/windows/wide_text.h"
#include "test_helpers.h"

namespace program {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Runs in folder as the working directory, and goes back after.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : before_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~InFolder() { fs::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path before_;
};

std::string FirstBytes(dos::Dos& dos, const std::string& dosPath) {
  dos::Handle handle = 0;
  if (dos.Open(dosPath, dos::Access::ReadOnly, handle) != dos::kOk) return "(cannot open)";
  char buffer[16] = {};
  uint32_t got = 0;
  dos.Read(handle, buffer, sizeof buffer, got);
  dos.Close(handle);
  return std::string(buffer, got);
}

// Whatever its name, which DOS need not hold, the file is C:\ZOV.EXE.
TEST(WindowsPlatform, AHostFileIsDriveCOfItsFolder) {
  TempDir folder;
  const std::string longName = std::string(77, 'z') + ".exe";
  testing_support::WriteFile(folder / L"site" / L"zov.exe", "settings");
  testing_support::WriteFile(folder / L"site" / L"zov[1].exe", "bracketed");
  testing_support::WriteFile(folder / L"site" / longName, "long");
  InFolder in(folder.path());
  const struct {
    std::string hostPath;
    const char* content;
  } cases[] = {
      {(folder.path() / "site" / "zov.exe").string(), "settings"},
      {"site\\zov.exe", "settings"},
      {"site/zov.exe", "settings"},
      {".\\site\\..\\site\\zov.exe", "settings"},
      {"site\\zov[1].exe", "bracketed"},
      {"site\\" + longName, "long"},
  };
  for (const auto& c : cases) {
    std::string dosPath;
    const std::unique_ptr<dos::Dos> dos = MakeHostFileDos(c.hostPath, dosPath);
    ASSERT_NE(dos, nullptr) << c.hostPath;
    EXPECT_EQ(dosPath, "C:\\ZOV.EXE") << c.hostPath;
    EXPECT_EQ(FirstBytes(*dos, dosPath), c.content) << c.hostPath;
  }
  // The file need not be there yet; a path to no file in a folder is refused.
  std::string dosPath;
  EXPECT_NE(MakeHostFileDos("site\\new.ans", dosPath), nullptr);
  EXPECT_EQ(dosPath, "C:\\ZOV.EXE");
  EXPECT_EQ(MakeHostFileDos("", dosPath), nullptr);
  EXPECT_EQ(MakeHostFileDos("site\\", dosPath), nullptr);
}

TEST(WindowsPlatform, TheWorkingDirectoryIsAHostPath) {
  TempDir folder;
  InFolder in(folder.path());
  const std::string cwd = HostWorkingDirectory();
  ASSERT_FALSE(cwd.empty());
  EXPECT_TRUE(fs::equivalent(fs::path(platform::windows::Utf8ToWide(cwd)), folder.path())) << cwd;
}

}  // namespace
}  // namespace program
