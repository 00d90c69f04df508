#include "install/install_options.h"

#include "install/answer_file.h"
#include "install/installer.h"
#include "install/recording_answers.h"
#include "install/scripted_answers.h"
#include "screen/headless_console.h"
#include "screen/screen.h"

namespace install {
namespace {

constexpr std::string_view kProgram = "INSTALL.EXE: ";

int Answer(const std::string& path, screen::ProgramHost& host) {
  // A mistake in the drives is told first: no file of answers mends it, and
  // nothing is read or made before it is mended.
  dos::Dos& drives = host.Drives();
  std::string text, error;
  AnswerFile answers;
  if (!host.ReadHostFile(path, text, error) || !AnswerFile::Parse(text, answers, error)) {
    host.Err() << kProgram << path << ": " << error << "\n";
    return 2;
  }
  // The flow runs as it does on the terminal, on a screen nobody sees: its
  // pauses pass on the headless console's clock and cost no time.
  screen::HeadlessConsole console;
  screen::Screen screen(console);
  ScriptedAnswers scripted(std::move(answers), path, host.Out(), host.Err());
  dos::ProgramEnd end;
  try {
    end = RunInstallerWithAnswers(screen, drives, scripted);
  } catch (const screen::HeadlessConsole::OutOfKeys&) {
    end = {1, path + ": a question read a key that no answer gives"};
  }
  if (!end.report.empty()) host.Err() << kProgram << end.report << "\n";
  return end.code;
}

int Record(const std::string& path, screen::ProgramHost& host) {
  host.Drives();  // as for Answer, and before a draft is made
  RecordingAnswers recording(host, path);
  if (std::string error; !recording.Start(error)) {
    host.Err() << kProgram << path << ": " << error << "\n";
    return 2;
  }
  const int code = host.RunOnTerminal([&recording](screen::Screen& screen, dos::Dos& dos) {
    return RunInstallerWithAnswers(screen, dos, recording);
  });
  if (std::string error; !recording.Finish(error)) {
    host.Err() << kProgram << path << ": " << error << "; it is left as it was\n";
    return code == 0 ? 1 : code;
  }
  return code;
}

}  // namespace

std::optional<int> RunInstallOptions(const std::vector<std::string>& args,
                                     screen::ProgramHost& host) {
  if (args.empty() || (args[0] != "--answers" && args[0] != "--record")) return std::nullopt;
  if (args.size() != 2) {
    host.Err() << kProgram << "usage: INSTALL.EXE --answers FILE or INSTALL.EXE --record FILE\n";
    return 2;
  }
  return args[0] == "--answers" ? Answer(args[1], host) : Record(args[1], host);
}

}  // namespace install
