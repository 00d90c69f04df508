// What a program's main needs of the host it is built for: the small interface
// that each host implements in platform/ (platform/posix/posix_platform.cc,
// platform/windows/windows_platform.cc). The build links the one of its
// target, so that the main itself (program_main.h) knows no host.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "dos/dos.h"
#include "dos/drive_map.h"
#include "dos/host_draft.h"
#include "screen/console.h"

namespace program {

// The lines --help prints about the drives.
extern const std::string_view kHostDriveHelp;

// The host's default drives with the DOS_DRIVE_<LETTER> settings over them.
dos::DriveMap HostDrives();
// Has whatever ends the program from outside (a signal, the console window
// closed) leave no temporary file of a copy under way behind, in every mode;
// a write past a file-size limit of the host fails as on a full disk.
void InstallInterruptCleanup();
// The process's working directory as a host path; empty when it cannot be had.
std::string HostWorkingDirectory();
// The Dos on the host's file system for these drives, starting on the drive
// and directory of the working directory.
std::unique_ptr<dos::Dos> MakeHostDos(const dos::DriveMap& drives);
// A Dos on which dosPath names the host file hostPath, relative to the
// working directory; null when it names no file in a folder. The file's folder
// is drive C:, and C:\ZOV.EXE (kHostFileDosName) names the file whatever its
// host name ("zov[1].exe", "con.exe", a long one), which DOS need not hold.
inline constexpr std::string_view kHostFileDosName = "ZOV.EXE";
std::unique_ptr<dos::Dos> MakeHostFileDos(std::string_view hostPath, std::string& dosPath);
// A text file of the host read whole, as dos::ReadHostText reads one.
bool ReadHostTextFile(const std::string& path, std::string& text, std::string& error);
// A new draft beside the host file target (dos/host_draft.h), as
// ProgramHost::MakeHostDraft makes one.
std::unique_ptr<dos::HostDraft> MakeHostDraft(const std::string& target, std::string& error);
// The real console, taken over; null with the reason when there is none. It
// is given back when the object goes.
std::unique_ptr<screen::Console> StartHostConsole(std::string& error);

}  // namespace program
