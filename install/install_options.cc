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
  std::string text;
  if (!host.ReadHostFile(path, text)) {
    host.Err() << kProgram << path << ": cannot read it\n";
    return 2;
  }
  AnswerFile answers;
  std::string error;
  if (!AnswerFile::Parse(text, answers, error)) {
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
    end = RunInstallerWithAnswers(screen, host.Drives(), scripted);
  } catch (const screen::HeadlessConsole::OutOfKeys&) {
    end = {1, path + ": a question read a key that no answer gives"};
  }
  if (!end.report.empty()) host.Err() << kProgram << end.report << "\n";
  return end.code;
}

int Record(const std::string& path, screen::ProgramHost& host) {
  RecordingAnswers recording(host, path);
  if (!recording.Save()) {
    host.Err() << kProgram << path << ": cannot write it\n";
    return 1;
  }
  const int code = host.RunOnTerminal([&recording](screen::Screen& screen, dos::Dos& dos) {
    return RunInstallerWithAnswers(screen, dos, recording);
  });
  if (!recording.Saved()) {
    host.Err() << kProgram << path << ": cannot write it; the answers are not all there\n";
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
