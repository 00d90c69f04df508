/*
 * Checks how WindowsDriveMap builds a drive map from the drives Windows reports and the settings
 * in the environment. Most tests pass a made-up environment and drive mask through
 * FromEnvironment, so the machine's own drives and variables do not decide the result; one test
 * sets real variables and deletes them again. A setting can give one drive's folder, or name a
 * DOSBox configuration whose mount lines give several.
 */
#include "platform/windows/windows_drive_map.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/windows/wide_text.h"
#include "test_helpers.h"

namespace dos {
namespace {

using platform::windows::WideToUtf8;
using platform::windows::WindowsDriveMap;

namespace fs = std::filesystem;
using Environment = std::map<std::string, std::string>;

// Bit 0 of logicalDrives is A:, bit 1 is B: and so on, as GetLogicalDrives reports them: 0b1101
// stands for A:, C: and D:.
DriveMap FromEnvironment(const Environment& environment, uint32_t logicalDrives) {
  return WindowsDriveMap(
      [&environment](const char* name) -> const char* {
        const auto it = environment.find(name);
        // Null means not set, while a setting of no text gives a pointer to an empty string. The
        // map treats the two differently: the first keeps a real drive, the second takes it away.
        return it == environment.end() ? nullptr : it->second.c_str();
      },
      logicalDrives);
}

std::string MountedLetters(const DriveMap& map) {
  std::string letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (map.IsMounted(letter)) letters += letter;
  }
  return letters;
}

std::string CurrentDirectory() {
  wchar_t cwd[MAX_PATH];
  // On success the length leaves out the terminating zero, which is what the string constructor
  // needs.
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, cwd);
  return WideToUtf8(std::wstring(cwd, length));
}

TEST(WindowsDriveMapTest, TheRealDrivesAndSettingsOverThem) {
  const std::string cwd = CurrentDirectory();
  // Only a drive's root, such as C:\, already ends in a backslash; a second one would spoil the
  // expected path.
  const std::string cwdSlash = cwd.back() == '\\' ? cwd : cwd + "\\";
  // A folder is made full without asking whether it exists. D:/dos/./x/../c/ becomes D:\dos\c\:
  // the slashes turn, "." goes, x and ".." cancel out, and the final separator stays.
  const struct {
    const char* name;
    Environment environment;
    uint32_t logicalDrives;
    std::string letters;
    std::string rootOfC;  // empty when C: is not mounted
    std::string rootOfD;
  } cases[] = {
      {"the drives Windows has", {}, 0b1101, "ACD", "C:\\", "D:\\"},
      {"no drives at all", {}, 0, "", "", ""},
      {"a setting mounts another letter",
       {{"DOS_DRIVE_D", "E:\\dos\\d"}},
       0b100,
       "CD",
       "C:\\",
       "E:\\dos\\d"},
      {"a setting replaces a real drive",
       {{"DOS_DRIVE_C", "D:\\dos\\c"}},
       0b1100,
       "CD",
       "D:\\dos\\c",
       "D:\\"},
      {"the folder is made full",
       {{"DOS_DRIVE_C", "D:/dos/./x/../c/"}},
       0b100,
       "C",
       "D:\\dos\\c\\",
       ""},
      {"a relative folder is the working directory's",
       {{"DOS_DRIVE_C", "sub"}},
       0b100,
       "C",
       cwdSlash + "sub",
       ""},
      {"an empty setting takes a drive away", {{"DOS_DRIVE_C", ""}}, 0b1100, "D", "", "D:\\"},
      {"UNC folders are kept",
       {{"DOS_DRIVE_D", "\\\\server\\share\\dos"}},
       0b100,
       "CD",
       "C:\\",
       "\\\\server\\share\\dos"},
  };
  for (const auto& c : cases) {
    const DriveMap map = FromEnvironment(c.environment, c.logicalDrives);
    EXPECT_EQ(MountedLetters(map), c.letters) << c.name;
    EXPECT_EQ(map.MountPoint('C').value_or(""), c.rootOfC) << c.name;
    // The small letter is on purpose: a drive is found by its letter in either case.
    EXPECT_EQ(map.MountPoint('d').value_or(""), c.rootOfD) << c.name;
  }
}

TEST(WindowsDriveMapTest, SettingsAreReadAsUnicode) {
  // A folder name that no ANSI code page of Western Europe holds.
  ASSERT_TRUE(SetEnvironmentVariableW(L"DOS_DRIVE_Q", L"Z:\\dos\\\u0436\u00e9"));
  ASSERT_TRUE(SetEnvironmentVariableW(L"DOS_DRIVE_C", L""));
  // Without arguments the map reads the process's real environment and the real drives.
  const DriveMap map = WindowsDriveMap();
  // A null value deletes a variable. This comes before the checks, so that later tests do not see
  // the settings whatever the outcome.
  SetEnvironmentVariableW(L"DOS_DRIVE_Q", nullptr);
  SetEnvironmentVariableW(L"DOS_DRIVE_C", nullptr);
  // In UTF-8, U+0436 is D0 B6 and U+00E9 is C3 A9.
  EXPECT_EQ(map.MountPoint('Q').value_or(""), "Z:\\dos\\\xD0\xB6\xC3\xA9");
  EXPECT_FALSE(map.IsMounted('C')) << "an empty setting is a setting";
  // Bit 25 is Z:. Where Windows has that drive it must be mounted, even though Q: leads to a
  // folder on it; where it has none, the check passes.
  EXPECT_TRUE(map.IsMounted('Z') || !(GetLogicalDrives() & (1u << 25)));
}

TEST(WindowsDriveMapTest, DrivesFromADosboxConfigurationWithWindowsFolders) {
  testing_support::TempDir folder;
  fs::create_directories(folder / L"c");
  fs::create_directories(folder / L"cd rom");
  fs::create_directories(folder / L"caf\u00e9");
  const std::string c = WideToUtf8((folder / L"c").wstring());
  const std::string cafe = WideToUtf8((folder / L"caf\u00e9").wstring());
  const std::string cd = WideToUtf8((folder / L"cd rom").wstring());
  const fs::path config = folder / L"dosbox.conf";
  // The quotes keep the blank in "cd rom" within the folder's name, and -t cdrom is what makes D:
  // read-only. The closing c: line mounts nothing.
  testing_support::WriteFile(config, "[autoexec]\r\nmount c " + c + "\r\nmount d \"" + cd +
                                         "\" -t cdrom\r\nmount e " + cafe + "\r\nc:\r\n");
  const std::string configPath = WideToUtf8(config.wstring());
  const Environment environment = {{"DOS_DRIVES_FROM", configPath}};
  // The mask offers a real C: as well, and the configuration's folder has to win over it.
  const DriveMap map = FromEnvironment(environment, 0b100);
  EXPECT_EQ(MountedLetters(map), "CDE");
  EXPECT_EQ(map.MountPoint('E').value_or(""), cafe) << "a folder named beyond ASCII";
  EXPECT_EQ(map.MountPoint('C').value_or(""), c);
  EXPECT_EQ(map.MountPoint('D').value_or(""), cd);
  EXPECT_FALSE(map.IsReadOnly('C'));
  EXPECT_TRUE(map.IsReadOnly('D'));
}

TEST(WindowsDriveMapTest, TheHomeOfADosboxConfigurationIsTheProfileWithoutHome) {
  testing_support::TempDir profile, home;
  fs::create_directories(profile / L"dosc");
  fs::create_directories(home / L"dosc");
  const fs::path config = profile / L"dosbox.conf";
  // Both kinds of slash after the tilde have to work, so C: and D: should come to the same folder.
  testing_support::WriteFile(config, "[autoexec]\r\nmount c ~/dosc\r\nmount d ~\\dosc\r\n");
  const std::string inProfile = WideToUtf8((profile / L"dosc").wstring());
  const std::string inHome = WideToUtf8((home / L"dosc").wstring());
  // With only USERPROFILE set, the tilde is the profile; once HOME is set too, HOME wins.
  const struct {
    Environment environment;
    std::string folder;
  } cases[] = {
      {{{"USERPROFILE", WideToUtf8(profile.path().wstring())}}, inProfile},
      {{{"USERPROFILE", WideToUtf8(profile.path().wstring())},
        {"HOME", WideToUtf8(home.path().wstring())}},
       inHome},
  };
  // Taken by value, because the cases are const and each environment still needs the path of the
  // configuration.
  for (auto c : cases) {
    c.environment["DOS_DRIVES_FROM"] = WideToUtf8(config.wstring());
    // With no real drives in the mask, C: and D: can come only from the configuration.
    const DriveMap map = FromEnvironment(c.environment, 0);
    EXPECT_EQ(map.ConfigurationError(), "");
    EXPECT_EQ(map.MountPoint('C').value_or(""), c.folder);
    EXPECT_EQ(map.MountPoint('D').value_or(""), c.folder);
  }
}

}  // namespace
}  // namespace dos
