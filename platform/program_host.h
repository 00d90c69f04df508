// What a program's command-line options may use of the host: the drives, a
// file named by a host path, the real terminal and the two output streams.
// The options themselves are handled in each program's own library, which the
// tests run on a host of temporary folders and the headless console.
#pragma once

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

namespace platform {

// A program's run on a screen and a Dos; it returns how the program ended.
using ProgramRoutine = std::function<dos::ProgramEnd(screen::Screen&, dos::Dos&)>;

class ProgramHost {
 public:
  virtual ~ProgramHost() = default;

  // The drives as the program without options sees them, with its current
  // drive and directory.
  virtual dos::Dos& Drives() = 0;
  // A Dos on which dosPath names the host file hostPath (relative to the
  // working directory), whether or not that file exists; null when its folder
  // cannot be had. The Dos lives as long as the returned object.
  virtual std::unique_ptr<dos::Dos> HostFile(std::string_view hostPath, std::string& dosPath) = 0;
  // Runs routine on the real terminal on Drives(), as the program without
  // options runs, and returns its exit code (1 when there is no terminal).
  virtual int RunOnTerminal(const ProgramRoutine& routine) = 0;
  virtual std::ostream& Out() = 0;
  virtual std::ostream& Err() = 0;
};

// Handles the options in args (the arguments after the program's name) and
// returns the exit code, or nullopt when args hold none of the program's own
// options, so the shared ones (--help, --version) and the usage line apply.
using OptionsRoutine =
    std::function<std::optional<int>(const std::vector<std::string>& args, ProgramHost& host)>;

}  // namespace platform
