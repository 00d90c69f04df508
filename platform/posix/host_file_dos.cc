#include "platform/posix/host_file_dos.h"

#include <filesystem>
#include <system_error>

#include "dos/code_page_437.h"

namespace dos {

std::unique_ptr<HostDos> HostFileDos(std::string_view hostPath, std::string& dosPath) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path path = fs::absolute(fs::path(hostPath), error).lexically_normal();
  if (error || hostPath.empty() || !path.has_filename()) return nullptr;
  DriveMap map;
  map.Mount('C', path.parent_path().string());
  dosPath = "C:\\" + Utf8ToCp437(path.filename().string());
  return std::make_unique<HostDos>(map, path.parent_path().string());
}

}  // namespace dos
