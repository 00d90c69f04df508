// What a program may use of the host it runs on, and what the host needs to
// know of a program to run it. The programs' libraries (config/, install/)
// name only this; the platform (platform/) implements the host and builds
// each program's main over it, so the dependencies point one way: programs
// and platform both onto this interface, never the programs onto the
// platform. It is about starting a program, not about the screen, so it has a
// folder of its own, program/: it sees screen/ and dos/ (it names
// screen::Screen and dos::Dos), neither of them sees it, and it knows no host.
//
// A program's options are handled in its own library, which the tests run on
// a host of temporary folders and the headless console.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos.h"
#include "dos/program_end.h"
#include "screen/screen.h"

namespace program {

// A program's run on a screen and a Dos; it returns how the program ended.
using ProgramRoutine = std::function<dos::ProgramEnd(screen::Screen&, dos::Dos&)>;

// The host as a program's command-line options see it: the drives, the files
// named by host paths, the real terminal and the two output streams.
class ProgramHost {
 public:
  virtual ~ProgramHost() = default;

  // The drives as the program without options sees them, with its current
  // drive and directory.
  virtual dos::Dos& Drives() = 0;
  // A Dos on which dosPath names the host file hostPath (relative to the
  // working directory), whether or not that file exists; null when its folder
  // cannot be had. The Dos lives as long as the returned object. For a file
  // that a program opens as DOS opens it, to change it in place.
  virtual std::unique_ptr<dos::Dos> HostFile(std::string_view hostPath, std::string& dosPath) = 0;
  // Runs routine on the real terminal on Drives(), as the program without
  // options runs, and returns its exit code (1 when there is no terminal).
  virtual int RunOnTerminal(const ProgramRoutine& routine) = 0;
  virtual std::ostream& Out() = 0;
  virtual std::ostream& Err() = 0;

  // Text files of the host read or written whole (an installer's answers):
  // hostPath relative to the working directory. Only regular files are taken,
  // and none larger than dos::kHostTextFileMaxSize (1 MiB): a folder, a pipe or a device is
  // refused by its type before it is opened, so no read waits on a writer
  // that never comes or grows without end. Not through a Dos, which takes
  // only names DOS can hold. They are not virtual: every host reads and
  // writes such files the same way, so what is asked of them is asked here
  // once. On failure, error holds the reason as it follows the file's name
  // ("cannot read it", "is a folder, not a regular file").
  // The whole of the file into text (then unchanged on failure).
  bool ReadHostFile(std::string_view hostPath, std::string& text, std::string& error);
  // Whether anything, of any type, is there under hostPath.
  bool HostFileExists(std::string_view hostPath);
  // Whether hostPath names a regular file, or nothing in a folder that exists.
  bool CanWriteHostFile(std::string_view hostPath, std::string& error);
  // Makes the file hold text and nothing else, creating it where it is not
  // there, where CanWriteHostFile allows.
  bool WriteHostFile(std::string_view hostPath, std::string_view text, std::string& error);
  // Puts the file from in the place of to, replacing to whole or not at all.
  bool ReplaceHostFile(std::string_view from, std::string_view to);
  // Removes the file, if it is there.
  void RemoveHostFile(std::string_view hostPath);
};

// Handles the options in args (the arguments after the program's name) and
// returns the exit code, or nullopt when args hold none of the program's own
// options, so the shared ones (--help, --version) and the usage line apply.
using OptionsRoutine =
    std::function<std::optional<int>(const std::vector<std::string>& args, ProgramHost& host)>;

// What the host's main needs to know of a program besides its routine.
struct ProgramInfo {
  std::string fileName;              // as the user runs it: "ZOVCFIG.EXE"
  std::string usage;                 // the options after the name on the usage line
  std::string help;                  // the lines --help prints after the usage line
  OptionsRoutine options = nullptr;  // the program's own options, if any
};

}  // namespace program
