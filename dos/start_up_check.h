// The configuration mistakes that would otherwise show up only later, as
// failures that do not point at their cause, found before a program opens its
// screen: a drive variable (DOS_DRIVE_<LETTER>) naming a folder that does not
// exist or something that is not a folder, and a working directory that lies
// on no drive or whose names DOS cannot hold. A drive mounted to be created on
// first use (the default C:) is no mistake while its folder is missing. So is
// a DOSBox configuration (DOS_DRIVES_FROM) with a line it cannot read.
#pragma once

#include <string>
#include <string_view>

#include "dos/drive_map.h"

namespace dos {

// The first mistake as one line for the user, naming the variable or folder
// and what to do; empty when there is none. hostCwd is the working directory.
// neededDrives lists the letters the program cannot do without (the
// installer's C:, where its default directory is): with drives taken from a
// DOSBox configuration, one that it does not mount is a mistake too, named
// with the configuration.
std::string StartUpProblem(const DriveMap& drives, const DriveMap::GetEnv& getenv,
                           const std::string& hostCwd, std::string_view neededDrives = {});

}  // namespace dos
