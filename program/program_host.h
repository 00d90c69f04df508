// What a program may use of the host it runs on, and what the host needs to
// know of a program to run it. The programs' libraries (config/, install/)
// name only this; program_main.h implements it over the host of the build's
// target (host_platform.h, which platform/ implements), and each program's
// main calls that, so the dependencies point one way: the programs and their
// mains onto this interface, never the programs onto a host. It is about
// starting a program, not about the screen, so it has a folder of its own,
// program/: it sees screen/ and dos/ (it names screen::Screen and dos::Dos),
// neither of them sees it, and it knows no host.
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
#include "dos/host_draft.h"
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

  // Text files of the host read or made whole (an installer's answers):
  // hostPath relative to the working directory, not through a Dos, which
  // takes only names DOS can hold. On failure, error holds the reason as it
  // follows the file's name (dos/host_text_file.h: "cannot read it (there is
  // no such file)", "is a folder, not a regular file").
  // The whole of a regular file of at most dos::kHostTextFileMaxSize (1 MiB)
  // into text (then unchanged on failure), read as dos::ReadHostText reads.
  virtual bool ReadHostFile(std::string_view hostPath, std::string& text, std::string& error) = 0;
  // A new draft beside hostPath, to take its place (dos/host_draft.h); null
  // with the reason when hostPath is no regular file, lies in no folder, or
  // no draft can be made.
  virtual std::unique_ptr<dos::HostDraft> MakeHostDraft(std::string_view hostPath,
                                                        std::string& error) = 0;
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
  // The drive letters it cannot do without (dos/start_up_check.h).
  std::string neededDrives = {};
};

}  // namespace program
