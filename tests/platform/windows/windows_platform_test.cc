// The Windows side of the programs' main: a file named on the command line is
// C:\name (its name as given) on a Dos of its own folder, relative names
// counting from the working directory, and the working directory comes back
// as a host path.
#include "platform/host_platform.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/windows/wide_text.h"
#include "test_helpers.h"

namespace platform {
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

TEST(WindowsPlatform, AHostFileIsDriveCOfItsFolder) {
  TempDir folder;
  testing_support::WriteFile(folder / L"site" / L"zov.exe", "settings");
  InFolder in(folder.path());
  const std::string cases[] = {
      (folder.path() / "site" / "zov.exe").string(),
      "site\\zov.exe",
      "site/zov.exe",
      ".\\site\\..\\site\\zov.exe",
  };
  for (const std::string& hostPath : cases) {
    std::string dosPath;
    const std::unique_ptr<dos::Dos> dos = MakeHostFileDos(hostPath, dosPath);
    ASSERT_NE(dos, nullptr) << hostPath;
    EXPECT_EQ(dosPath, "C:\\zov.exe") << hostPath;
    EXPECT_EQ(FirstBytes(*dos, dosPath), "settings") << hostPath;
  }
  // The file need not be there yet; a path to no file in a folder is refused.
  std::string dosPath;
  EXPECT_NE(MakeHostFileDos("site\\new.ans", dosPath), nullptr);
  EXPECT_EQ(dosPath, "C:\\new.ans");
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
}  // namespace platform
