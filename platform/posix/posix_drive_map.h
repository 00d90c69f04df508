// The drives of a program on a POSIX host: Z: is the host root "/", and C: is
// "dovrin-phone/drive_c" under the XDG data directory ($XDG_DATA_HOME when it
// is an absolute path, else ~/.local/share), created the first time C: is
// used; then the DOS_DRIVES_FROM and DOS_DRIVE_<LETTER> settings over them as
// on other hosts (DriveMap::ApplySettings), a relative folder taken from the
// working directory.
#pragma once

#include "dos/drive_map.h"

namespace platform::posix {

// getenv reads the settings (by default the process's environment).
dos::DriveMap PosixDriveMap(const dos::DriveMap::GetEnv& getenv = nullptr);

}  // namespace platform::posix
