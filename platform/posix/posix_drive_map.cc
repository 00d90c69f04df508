#include "platform/posix/posix_drive_map.h"

#include <pwd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "dos/utf8_path.h"
#include "platform/posix/posix_text_file.h"
#include "platform/posix/real_path.h"

namespace platform::posix {

using dos::DriveMap;
using dos::PathFromUtf8;
using dos::Utf8FromPath;

namespace {

// $XDG_DATA_HOME when it is an absolute path (the XDG rule), else ~/.local/share.
std::optional<std::string> DataHome(const DriveMap::GetEnv& getenv) {
  const char* xdg = getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg);
  const char* home = getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share";
  return std::nullopt;
}

// "~" is $HOME, "~user" that user's home in the password database, as DOSBox
// takes them.
std::optional<std::string> HomeOf(const DriveMap::GetEnv& getenv, const std::string& user) {
  if (user.empty()) {
    const char* home = getenv("HOME");
    if (home == nullptr) return std::nullopt;
    return std::string(home);
  }
  const passwd* entry = getpwnam(user.c_str());
  if (entry == nullptr || entry->pw_dir == nullptr) return std::nullopt;
  return std::string(entry->pw_dir);
}

// A setting's folder as the kernel finds it: a relative one from the working
// directory, as a shell would take it, with links and ".." taken in the order
// they come (realpath), so "link/.." is the folder above the link's target. A
// folder that is not there is kept as written, for the start-up check to name.
std::optional<std::string> FullPath(const std::string& folder) {
  if (std::optional<std::string> real = RealPath(folder)) return real;
  std::error_code error;
  const std::filesystem::path root = std::filesystem::absolute(PathFromUtf8(folder), error);
  if (error) return std::nullopt;
  return Utf8FromPath(root);
}

}  // namespace

DriveMap PosixDriveMap(const DriveMap::GetEnv& getenv) {
  const DriveMap::GetEnv lookup =
      getenv ? getenv : [](const char* name) { return std::getenv(name); };
  DriveMap map;
  map.Mount('Z', "/");
  if (const auto dataHome = DataHome(lookup)) {
    map.Mount('C', *dataHome + "/dovrin-phone/drive_c", /*createOnFirstUse=*/true);
  }
  map.ApplySettings(lookup, FullPath, ReadPosixTextFile,
                    [&lookup](const std::string& user) { return HomeOf(lookup, user); });
  return map;
}

}  // namespace platform::posix
