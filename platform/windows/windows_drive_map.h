// The drives of a program on Windows: every letter that Windows has
// (GetLogicalDrives) on its own root ("C:\"), then the DOS_DRIVE_<LETTER>
// settings over them as on other hosts ("DOS_DRIVE_C=D:\dos\c" puts C: on that
// folder, an empty value takes the letter away). Folders are kept as full
// Windows paths in UTF-8; a relative setting is taken from the working
// directory.
#pragma once

#include <cstdint>

#include "dos/drive_map.h"

namespace platform::windows {

// getenv reads the settings (UTF-8; by default the process's environment, read
// as Unicode); logicalDrives has bit 0 for A: and so on (by default
// GetLogicalDrives()).
dos::DriveMap WindowsDriveMap(const dos::DriveMap::GetEnv& getenv = nullptr);
dos::DriveMap WindowsDriveMap(const dos::DriveMap::GetEnv& getenv, uint32_t logicalDrives);

}  // namespace platform::windows
