#include "platform/posix/host_file_dos.h"

#include <filesystem>
#include <system_error>

#include "platform/host_platform.h"

namespace platform::posix {

using dos::DriveMap;
using platform::kHostFileDosName;

std::unique_ptr<HostDos> HostFileDos(std::string_view hostPath, std::string& dosPath) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path path = fs::absolute(fs::path(hostPath), error).lexically_normal();
  if (error || hostPath.empty() || !path.has_filename()) return nullptr;
  // A link named on the command line is the user's own choice: the drive is
  // the folder of the file it leads to, which no link then has to leave.
  if (fs::is_symlink(path, error)) {
    const fs::path target = fs::weakly_canonical(path, error);
    if (!error && target.has_filename()) path = target;
  }
  DriveMap map;
  map.Mount('C', path.parent_path().string());
  auto dos = std::make_unique<HostDos>(map, path.parent_path().string());
  dos->NameHostFile(2, std::string(kHostFileDosName), path.filename().string());
  dosPath = std::string("C:\\") + std::string(kHostFileDosName);
  return dos;
}

}  // namespace platform::posix
