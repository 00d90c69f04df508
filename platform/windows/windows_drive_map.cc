#include "platform/windows/windows_drive_map.h"

#include <windows.h>

#include <map>
#include <string>

#include "platform/windows/full_path.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_text_file.h"

namespace platform::windows {

using dos::DriveMap;

namespace {

// A setting of the process's environment in UTF-8, whatever the ANSI code page.
std::optional<std::string> EnvironmentValue(const char* name) {
  const std::wstring wideName = Utf8ToWide(name);
  SetLastError(ERROR_SUCCESS);
  const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) {
    // An empty value reads as 0 too, but leaves no error behind.
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
  value.resize(length < size ? length : 0);
  return WideToUtf8(value);
}

std::optional<std::string> FullFolder(const std::string& folder) {
  const std::optional<std::wstring> full = FullPath(Utf8ToWide(folder));
  if (!full) return std::nullopt;
  return WideToUtf8(*full);
}

// "~" is %HOME% where it is set, else the user's profile folder; Windows has
// no "~user".
std::optional<std::string> HomeOf(const DriveMap::GetEnv& getenv, const std::string& user) {
  if (!user.empty()) return std::nullopt;
  for (const char* name : {"HOME", "USERPROFILE"}) {
    if (const char* home = getenv(name); home != nullptr && home[0] != '\0')
      return std::string(home);
  }
  return std::nullopt;
}

}  // namespace

DriveMap WindowsDriveMap(const DriveMap::GetEnv& getenv) {
  return WindowsDriveMap(getenv, GetLogicalDrives());
}

DriveMap WindowsDriveMap(const DriveMap::GetEnv& getenv, uint32_t logicalDrives) {
  DriveMap map;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (logicalDrives & (1u << (letter - 'A'))) map.Mount(letter, std::string(1, letter) + ":\\");
  }
  // The values read here live until the settings are applied.
  std::map<std::string, std::string> values;
  const DriveMap::GetEnv fromProcess = [&values](const char* name) -> const char* {
    const std::optional<std::string> value = EnvironmentValue(name);
    if (!value) return nullptr;
    return (values[name] = *value).c_str();
  };
  const DriveMap::GetEnv& lookup = getenv ? getenv : fromProcess;
  map.ApplySettings(lookup, FullFolder, ReadWindowsTextFile,
                    [&lookup](const std::string& user) { return HomeOf(lookup, user); });
  return map;
}

}  // namespace platform::windows
