// A ProgramHost for the tests of the programs' options: the drives of the
// test, host files through the same Dos the real host gives, the headless
// console in place of the terminal, and the two streams kept as text.
#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "faulty_dos.h"
#include "platform/posix/host_file_dos.h"
#include "platform/posix/posix_host_draft.h"
#include "platform/posix/posix_text_file.h"
#include "program/program_host.h"
#include "screen/headless_console.h"
#include "screen/screen.h"

namespace testing_support {

class TestHost : public program::ProgramHost {
 public:
  explicit TestHost(dos::Dos& drives) : drives_(drives) {}

  // When set, every host file is reached through a FaultyDos prepared by it.
  std::function<void(FaultyDos&)> hostFileFaults;
  // The keys of a run on the "terminal".
  screen::HeadlessConsole console;
  std::ostringstream out, err;
  int terminalRuns = 0;
  // False for a host without a terminal: RunOnTerminal then fails as the
  // real one does, with 1 and without running the routine.
  bool hasTerminal = true;
  // When set, Drives() ends the program with it, as the real host does for a
  // mistake in the drives.
  std::string drivesProblem;
  // RunOnTerminal's result when the program waited for a key after the last one.
  static constexpr int kOutOfKeys = -1000;

  dos::Dos& Drives() override {
    if (!drivesProblem.empty()) dos::EndProgram(1, drivesProblem);
    return drives_;
  }
  std::unique_ptr<dos::Dos> HostFile(std::string_view hostPath, std::string& dosPath) override {
    std::unique_ptr<dos::Dos> host = platform::posix::HostFileDos(hostPath, dosPath);
    if (!host || !hostFileFaults) return host;
    auto faulty = std::make_unique<OwningFaultyDos>(std::move(host));
    hostFileFaults(*faulty);
    return faulty;
  }
  bool ReadHostFile(std::string_view hostPath, std::string& text, std::string& error) override {
    return platform::posix::ReadPosixTextFile(std::string(hostPath), text, error);
  }
  std::unique_ptr<dos::HostDraft> MakeHostDraft(std::string_view hostPath,
                                                std::string& error) override {
    return platform::posix::MakePosixHostDraft(std::string(hostPath), error);
  }
  int RunOnTerminal(const program::ProgramRoutine& routine) override {
    ++terminalRuns;
    if (!hasTerminal) return 1;
    screen::Screen screen(console);
    dos::Dos& drives = Drives();
    try {
      return routine(screen, drives).code;
    } catch (const screen::HeadlessConsole::OutOfKeys&) {
      return kOutOfKeys;
    }
  }
  std::ostream& Out() override { return out; }
  std::ostream& Err() override { return err; }

 private:
  struct OwningFaultyDos : FaultyDos {
    explicit OwningFaultyDos(std::unique_ptr<dos::Dos> inner)
        : FaultyDos(*inner), owned(std::move(inner)) {}
    std::unique_ptr<dos::Dos> owned;
  };
  dos::Dos& drives_;
};

}  // namespace testing_support
