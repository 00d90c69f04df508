// A Dos for one file named by a host path, as the command-line options take
// it: the file's folder is drive C: and the current directory, and dosPath
// names the file there as C:\ZOV.EXE, whatever its host name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/posix/host_dos.h"

namespace platform::posix {

// hostPath relative to the working directory; null when it names no file in
// a folder (an empty path, one ending in "/"). The file need not exist.
std::unique_ptr<HostDos> HostFileDos(std::string_view hostPath, std::string& dosPath);

}  // namespace platform::posix
