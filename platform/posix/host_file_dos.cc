#include "platform/posix/host_file_dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/posix/real_path.h"
#include "program/host_platform.h"

namespace platform::posix {
namespace {

using dos::DriveMap;
using program::kHostFileDosName;

struct Place {
  std::string folder;
  std::string name;
};

// path split at its last '/' as the kernel splits it: nothing of the folder is
// reduced as text, so "link/.." stays the folder above the link's target.
std::optional<Place> Split(const std::string& path) {
  const size_t slash = path.rfind('/');
  Place place{slash == std::string::npos ? "."
              : slash == 0               ? "/"
                                         : path.substr(0, slash),
              slash == std::string::npos ? path : path.substr(slash + 1)};
  if (place.name.empty() || place.name == "." || place.name == "..") return std::nullopt;
  return place;
}

// The folder as the kernel finds it (realpath); where it is not there, as
// written from the working directory, for the open to fail on.
std::string KernelFolder(const std::string& folder) {
  if (std::optional<std::string> real = RealPath(folder)) return *real;
  if (folder.starts_with("/")) return folder;
  std::string cwd = ".";
  if (char* current = getcwd(nullptr, 0)) {
    cwd = current;
    free(current);
  }
  return cwd + "/" + folder;
}

}  // namespace

std::unique_ptr<HostDos> HostFileDos(std::string_view hostPath, std::string& dosPath) {
  std::optional<Place> place = Split(std::string(hostPath));
  if (!place) return nullptr;
  // A link named on the command line is the user's own choice: the drive is
  // the folder of the file it leads to, which no link then has to leave.
  struct stat info;
  const std::string path(hostPath);
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    if (const std::optional<std::string> real = RealPath(path)) {
      if (std::optional<Place> target = Split(*real)) place = std::move(target);
    }
  }
  place->folder = KernelFolder(place->folder);
  DriveMap map;
  map.Mount('C', place->folder);
  auto dos = std::make_unique<HostDos>(map, place->folder);
  dos->NameHostFile(2, std::string(kHostFileDosName), place->name);
  dosPath = std::string("C:\\") + std::string(kHostFileDosName);
  return dos;
}

}  // namespace platform::posix
