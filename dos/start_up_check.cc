/*
 * Finds the first reason why a program cannot start with the given drives and returns it worded
 * with its remedy, or an empty string. StartUpProblem asks about the drive configuration first,
 * then the drives the program needs, then the folders set by variables, and last the working
 * directory, which is matched against the mounted folders. One run reports one problem.
 */
#include "dos/start_up_check.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "dos/code_page_437.h"
#include "dos/dos_path.h"
#include "dos/escaped_text.h"
#include "dos/utf8_path.h"

namespace dos {
namespace {

namespace fs = std::filesystem;

// A folder in its canonical form where it exists, else as written.
fs::path Canonical(const std::string& folder) {
  // The error_code overload reports failure without throwing. Links are resolved on both sides of
  // the later comparison, so a working directory reached through a link still matches its drive's
  // folder.
  std::error_code error;
  fs::path path = fs::weakly_canonical(PathFromUtf8(folder), error);
  return error ? PathFromUtf8(folder).lexically_normal() : path;
}

// The names that lead from root down to path; nullopt when path is not root
// or below it. Both canonical.
std::optional<fs::path> Below(const fs::path& path, const fs::path& root) {
  // Whole names are compared, not characters: from /data/dos, the path /data/dosx gives ../dosx
  // and is refused, while /data/dos/games gives games. The root itself gives ".", turned into an
  // empty path so that it counts as no names.
  const fs::path relative = path.lexically_relative(root);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  return relative == "." ? fs::path() : relative;
}

std::string DriveProblem(char letter, const std::string& folder) {
  const std::string variable = std::string("DOS_DRIVE_") + letter;
  std::error_code error;
  const fs::file_status status = fs::status(PathFromUtf8(folder), error);
  if (!fs::exists(status)) {
    return variable + " names " + EscapedText(folder) +
           ", which does not exist: create that folder or set " + variable + " to another one";
  }
  if (!fs::is_directory(status)) {
    return variable + " names " + EscapedText(folder) + ", which is not a folder: set " + variable +
           " to a folder";
  }
  return {};
}

std::string WorkingDirProblem(const DriveMap& drives, const std::string& hostCwd) {
  const fs::path cwd = Canonical(hostCwd);
  // The drive whose folder holds the working directory most closely, as the
  // programs start on it.
  std::optional<fs::path> names;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const auto mountPoint = drives.MountPoint(letter);
    if (!mountPoint) continue;
    const auto below = Below(cwd, Canonical(*mountPoint));
    // Fewer names left means a closer drive. For /dos/games/x, a drive on /dos leaves two names
    // and one on /dos/games leaves one, so the latter wins; on a tie the earlier letter stays.
    if (below && (!names || std::distance(below->begin(), below->end()) <
                                std::distance(names->begin(), names->end()))) {
      names = below;
    }
  }
  const std::string what = "the working directory " + EscapedText(Utf8FromPath(cwd));
  if (!names) {
    return what + " lies on no drive: start the program in a folder of a drive, or map one " +
           "with DOS_DRIVE_<LETTER>=<folder>";
  }
  // Only names below the drive's folder must suit DOS; those above it never show in a DOS path. In
  // the drive's folder itself the loop has nothing to check.
  for (const fs::path& name : *names) {
    if (CheckDosName(Utf8ToCp437(Utf8FromPath(name))) != kOk) {
      return what + " has a name DOS cannot hold (" + EscapedText(Utf8FromPath(name)) +
             "): start the program in another folder, or map a drive onto it with " +
             "DOS_DRIVE_<LETTER>=<folder>";
    }
  }
  return {};
}

}  // namespace

std::string StartUpProblem(const DriveMap& drives, const DriveMap::GetEnv& getenv,
                           const std::string& hostCwd, std::string_view neededDrives) {
  const DriveMap::GetEnv lookup =
      getenv ? getenv : [](const char* name) { return std::getenv(name); };
  if (const std::string& error = drives.ConfigurationError(); !error.empty()) {
    const char* config = lookup("DOS_DRIVES_FROM");
    const std::string what =
        "DOS_DRIVES_FROM names " + EscapedText(config ? config : "") + ": " + error;
    // The prefix "line " decides the remedy, so the wording of ConfigurationError matters here:
    // with it the user is sent to a line of the file, without it to the file named.
    return what + (error.starts_with("line ")
                       ? ": mend that line of the DOSBox configuration or unset DOS_DRIVES_FROM"
                       : ": name a DOSBox configuration file or unset DOS_DRIVES_FROM");
  }
  if (drives.FromConfiguration()) {
    for (const char letter : neededDrives) {
      if (drives.IsMounted(letter)) continue;
      const char* config = lookup("DOS_DRIVES_FROM");
      // The arithmetic turns 'C' into 'c' and holds only for capitals, so neededDrives must be
      // given in upper case.
      const std::string lower(1, static_cast<char>(letter - 'A' + 'a'));
      return std::string("DOS_DRIVES_FROM names ") + (config ? config : "") +
             ", which mounts no drive " + letter + ": the program needs it; add a line mount " +
             lower + " <folder> to its [autoexec] section or set DOS_DRIVE_" + letter + "=<folder>";
    }
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string variable = std::string("DOS_DRIVE_") + letter;
    const char* value = lookup(variable.c_str());
    const auto mountPoint = drives.MountPoint(letter);
    // A drive is checked only when its own variable is set and not empty; the folder looked at is
    // the one DriveMap holds, not the variable's text.
    if (value == nullptr || *value == '\0' || !mountPoint) continue;
    if (std::string problem = DriveProblem(letter, *mountPoint); !problem.empty()) return problem;
  }
  return WorkingDirProblem(drives, hostCwd);
}

}  // namespace dos
