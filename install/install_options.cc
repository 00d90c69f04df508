#include "install/install_options.h"

#include "dos/escaped_text.h"
#include "install/answer_file.h"
#include "install/install_report.h"
#include "install/installer.h"
#include "install/recording_answers.h"
#include "install/scripted_answers.h"
#include "install/uninstaller.h"
#include "screen/headless_console.h"
#include "screen/screen.h"

#include <optional>
#include <sstream>

namespace install {
namespace {

constexpr std::string_view kProgram = "INSTALL.EXE: ";

constexpr std::string_view kUsage =
    "usage: INSTALL.EXE --answers FILE [--dry-run] [--json], INSTALL.EXE --record FILE or "
    "INSTALL.EXE --uninstall [--dry-run] [--json] TARGET";

int Answer(const std::string& path, bool dryRun, bool json, program::ProgramHost& host) {
  // A mistake in the drives is told first: no file of answers mends it, and
  // nothing is read or made before it is mended.
  dos::Dos& drives = host.Drives();
  std::string text, error;
  AnswerFile answers;
  const std::string shown = dos::EscapedText(path);
  if (!host.ReadHostFile(path, text, error) || !AnswerFile::Parse(text, answers, error)) {
    host.Err() << kProgram << shown << ": " << error << "\n";
    return 2;
  }
  // The flow runs as it does on the terminal, on a screen nobody sees: its
  // pauses pass on the headless console's clock and cost no time.
  screen::HeadlessConsole console;
  screen::Screen screen(console);
  // The progress of a dry run is what would be done, which the plan tells;
  // with --json, standard output holds the report alone.
  std::ostringstream unshown;
  std::ostream& progress = dryRun ? unshown : json ? host.Err() : host.Out();
  ScriptedAnswers scripted(std::move(answers), shown, progress, host.Err());
  InstallPlan plan(dryRun);
  dos::ProgramEnd end;
  try {
    end = RunInstallerWithAnswers(screen, drives, scripted, &plan);
  } catch (const screen::HeadlessConsole::OutOfKeys&) {
    end = {1, shown + ": a question read a key that no answer gives"};
  }
  if (!end.report.empty()) host.Err() << kProgram << end.report << "\n";
  if (end.code != 0) return end.code;
  if (json) {
    host.Out() << InstallJson(plan, drives);
  } else if (dryRun) {
    host.Out() << InstallPlanText(plan, drives);
  }
  return end.code;
}

int Record(const std::string& path, program::ProgramHost& host) {
  host.Drives();  // as for Answer, and before a draft is made
  RecordingAnswers recording(host, path);
  const std::string shown = dos::EscapedText(path);
  if (std::string error; !recording.Start(error)) {
    host.Err() << kProgram << shown << ": " << error << "\n";
    return 2;
  }
  const int code = host.RunOnTerminal([&recording](screen::Screen& screen, dos::Dos& dos) {
    return RunInstallerWithAnswers(screen, dos, recording);
  });
  if (std::string error; !recording.Finish(error)) {
    host.Err() << kProgram << shown << ": " << error << "; it is left as it was\n";
    return code == 0 ? 1 : code;
  }
  return code;
}

}  // namespace

std::optional<int> RunInstallOptions(const std::vector<std::string>& args,
                                     program::ProgramHost& host) {
  // The options may come in any order; FILE follows its option, or joins it
  // after "=" as GNU programs also take it ("--answers=FILE").
  std::string mode, operand;
  bool dryRun = false, json = false, operandGiven = false, bad = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> joined;
    if (const size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos) {
      joined = arg.substr(equals + 1);
      arg.resize(equals);
    }
    if (arg == "--dry-run" && !joined) {
      dryRun = true;
    } else if (arg == "--json" && !joined) {
      json = true;
    } else if (arg == "--answers" || arg == "--record" || arg == "--uninstall") {
      if (!mode.empty()) bad = true;
      mode = arg;
      if (arg == "--uninstall") {
        if (joined) bad = true;
        continue;
      }
      if (operandGiven || (joined ? joined->empty() : i + 1 == args.size())) bad = true;
      if (joined) {
        operand = *joined;
      } else if (i + 1 < args.size()) {
        operand = args[++i];
      }
      operandGiven = true;
    } else if (arg.starts_with("--") || operandGiven) {
      bad = true;
    } else {
      operand = arg;
      operandGiven = true;
    }
  }
  if (mode.empty()) return std::nullopt;
  if (bad || !operandGiven || (mode == "--record" && (dryRun || json))) {
    host.Err() << kProgram << kUsage << "\n";
    return 2;
  }
  if (mode == "--uninstall") return RunUninstall(operand, dryRun, json, host);
  return mode == "--answers" ? Answer(operand, dryRun, json, host) : Record(operand, host);
}

}  // namespace install
