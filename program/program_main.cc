#include "program/program_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

#include "dos/drive_map.h"
#include "dos/escaped_text.h"
#include "dos/start_up_check.h"
#include "program/host_platform.h"
#include "program/output_reader.h"
#include "program/presenting_dos.h"

namespace program {
namespace {

// The exit code of an end after text for stdout: 0 when all of it reached its
// place or its reader went away (a pipe closed by "head"), else 1 with the
// reason on stderr (a full disk).
int FinishOutput(const ProgramInfo& info) {
  std::cout.flush();
  if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout) return 0;
  const int error = errno;
  if (OutputReaderGone(error)) return 0;
  std::fprintf(stderr, "%s: cannot write the output: %s\n", info.fileName.c_str(),
               std::strerror(error));
  return 1;
}

int RunProgramOnTerminal(const ProgramInfo& info, dos::Dos& dos, const ProgramRoutine& routine) {
  std::string error;
  std::unique_ptr<screen::Console> console = StartHostConsole(error);
  if (!console) {
    std::fprintf(stderr, "%s: %s\n", info.fileName.c_str(), error.c_str());
    return 1;
  }
  dos::ProgramEnd end;
  {
    screen::Screen screen(*console);
    // What the program drew is on the terminal before any file call waits.
    PresentingDos presenting(dos, screen);
    try {
      end = routine(screen, presenting);
    } catch (const dos::ProgramEnd& e) {
      end = e;
    }
    // The last drawing (a window erased, the screen put back) is shown before
    // the terminal goes: without an alternate screen it is what stays there.
    screen.Present();
  }
  // Ctrl-Break's "^C" was in the program's window, gone with the alternate
  // screen: it is written again where the user sees why the program ended.
  if (end.ctrlBreak) console->SetFarewell("^C\r\n");
  console.reset();
  if (!end.report.empty())
    std::fprintf(stderr, "%s: %s\n", info.fileName.c_str(), end.report.c_str());
  return end.code;
}

// What is wrong with arguments that none of the program's options took: the
// first one that is neither --help nor --version, named, or else that those
// two come alone.
std::string ArgumentProblem(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "--version") continue;
    return dos::EscapedText(arg) +
           (arg.starts_with("-") ? ": unknown option" : ": unexpected argument");
  }
  return "--help and --version take nothing else";
}

// Mistakes in the drives or the starting folder end a program here, pointed
// out, rather than later as failures that hide their cause; empty when none.
std::string StartUpProblem(const ProgramInfo& info, const dos::DriveMap& drives) {
  return dos::StartUpProblem(drives, nullptr, HostWorkingDirectory(), info.neededDrives);
}

class Host : public ProgramHost {
 public:
  Host(const ProgramInfo& info, const dos::DriveMap& drives, dos::Dos& dos)
      : info_(info), drives_(drives), dos_(dos) {}

  // Only options that use the drives need them free of mistakes.
  dos::Dos& Drives() override {
    if (std::string problem = StartUpProblem(info_, drives_); !problem.empty())
      dos::EndProgram(1, std::move(problem));
    return dos_;
  }
  std::unique_ptr<dos::Dos> HostFile(std::string_view hostPath, std::string& dosPath) override {
    return MakeHostFileDos(hostPath, dosPath);
  }
  bool ReadHostFile(std::string_view hostPath, std::string& text, std::string& error) override {
    return ReadHostTextFile(std::string(hostPath), text, error);
  }
  std::unique_ptr<dos::HostDraft> MakeHostDraft(std::string_view hostPath,
                                                std::string& error) override {
    return program::MakeHostDraft(std::string(hostPath), error);
  }
  int RunOnTerminal(const ProgramRoutine& routine) override {
    return RunProgramOnTerminal(info_, Drives(), routine);
  }
  std::ostream& Out() override { return std::cout; }
  std::ostream& Err() override { return std::cerr; }

 private:
  const ProgramInfo& info_;
  const dos::DriveMap& drives_;
  dos::Dos& dos_;
};

}  // namespace

int ProgramMain(int argc, char** argv, const ProgramInfo& info, const ProgramRoutine& routine) {
  // Before anything is copied, whether on the terminal or unattended.
  InstallInterruptCleanup();
  const dos::DriveMap drives = HostDrives();
  const std::unique_ptr<dos::Dos> dos = MakeHostDos(drives);
  if (argc > 1 && info.options) {
    Host host(info, drives, *dos);
    try {
      if (const auto code = info.options(std::vector<std::string>(argv + 1, argv + argc), host)) {
        const int output = FinishOutput(info);
        return *code == 0 ? output : *code;
      }
    } catch (const dos::ProgramEnd& end) {
      std::cout.flush();
      std::fprintf(stderr, "%s: %s\n", info.fileName.c_str(), end.report.c_str());
      return end.code;
    }
  }
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") {
      std::printf("Usage: %s%s%s\n%s\n%s", info.fileName.c_str(), info.usage.empty() ? "" : " ",
                  info.usage.c_str(), info.help.c_str(), std::string(kHostDriveHelp).c_str());
      return FinishOutput(info);
    }
    if (argc == 2 && arg == "--version") {
      std::printf("%s (Dovrin Phone) V4.4\n", info.fileName.c_str());
      return FinishOutput(info);
    }
    std::fprintf(stderr, "%s: %s; usage: %s [--help | --version%s%s]\n", info.fileName.c_str(),
                 ArgumentProblem(argc, argv).c_str(), info.fileName.c_str(),
                 info.usage.empty() ? "" : " | ", info.usage.c_str());
    return 2;
  }
  if (const std::string problem = StartUpProblem(info, drives); !problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", info.fileName.c_str(), problem.c_str());
    return 1;
  }
  return RunProgramOnTerminal(info, *dos, routine);
}

}  // namespace program
