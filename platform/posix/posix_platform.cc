// The POSIX side of every program's main (program/host_platform.h): the host
// file system and the terminal.
#include <unistd.h>

#include <cstdlib>

#include "platform/posix/host_dos.h"
#include "platform/posix/host_file_dos.h"
#include "platform/posix/posix_drive_map.h"
#include "platform/posix/posix_host_draft.h"
#include "platform/posix/posix_text_file.h"
#include "platform/posix/process_signals.h"
#include "platform/posix/terminal_console.h"
#include "program/host_platform.h"

namespace program {

// The paths and variables are written out by hand here, so a change to PosixDriveMap's defaults
// has to be made in this text too.
const std::string_view kHostDriveHelp =
    "Drives, each way over the one before:\n"
    "  without settings, C: is $XDG_DATA_HOME/dovrin-phone/drive_c (else\n"
    "  ~/.local/share/...) and Z: is /;\n"
    "  DOS_DRIVES_FROM=<DOSBox configuration> takes the drives from the mount\n"
    "  lines of its [autoexec] section, a drive mounted with -t cdrom read-only\n"
    "  (for example DOS_DRIVES_FROM=~/.dosbox/dosbox-0.74-3.conf);\n"
    "  DOS_DRIVE_<LETTER>=<folder> maps one drive letter to a host folder (for\n"
    "  example DOS_DRIVE_C=$HOME/dos/c; empty: no such drive).\n";

dos::DriveMap HostDrives() {
  return platform::posix::PosixDriveMap();
}

// Without these handlers, a file named to MarkForRemovalOnSignal would stay behind when a signal
// ends the program.
void InstallInterruptCleanup() {
  platform::posix::InstallProcessSignals();
}

std::string HostWorkingDirectory() {
  std::string path;
  // With a null buffer getcwd allocates the result, which is freed here once copied. On failure
  // path stays empty.
  if (char* cwd = getcwd(nullptr, 0)) {
    path = cwd;
    free(cwd);
  }
  return path;
}

// No working directory is passed, so HostDos takes the process's own and starts on the drive whose
// root contains it most closely.
std::unique_ptr<dos::Dos> MakeHostDos(const dos::DriveMap& drives) {
  return std::make_unique<platform::posix::HostDos>(drives);
}

// For "games/a.exe" the folder games becomes C:, and dosPath names the file there by its fixed DOS
// name. A path ending in "/" gives null and leaves dosPath as it was.
std::unique_ptr<dos::Dos> MakeHostFileDos(std::string_view hostPath, std::string& dosPath) {
  return platform::posix::HostFileDos(hostPath, dosPath);
}

bool ReadHostTextFile(const std::string& path, std::string& text, std::string& error) {
  return platform::posix::ReadPosixTextFile(path, text, error);
}

std::unique_ptr<dos::HostDraft> MakeHostDraft(const std::string& target, std::string& error) {
  return platform::posix::MakePosixHostDraft(target, error);
}

std::unique_ptr<screen::Console> StartHostConsole(std::string& error) {
  auto console = std::make_unique<platform::posix::TerminalConsole>();
  // A console that did not start is destroyed on this return, so the caller gets either a started
  // one or null.
  if (!console->Start(error)) return nullptr;
  return console;
}

}  // namespace program
