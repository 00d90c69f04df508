/*
 * Runs the installation from the welcome screen to the end of the program. One Installer carries
 * the shared state: the three windows, their colours, the last key, the source of answers and an
 * optional plan. Run passes it through the steps in order: draw the screen, ask whether to
 * install, settle the target directory, copy the files, then handle the settings. A step can
 * finish early through dos::EndProgram, whose dos::ProgramEnd is caught in RunInstallerWithAnswers
 * and becomes its result.
 */
#include "install/installer.h"

#include "install/file_copier.h"
#include "install/keyboard_answers.h"
#include "install/settings_step.h"
#include "install/target_dir.h"
#include "screen/key_press.h"

namespace install {
namespace {

constexpr uint8_t kWelcomeAttr = 0x0E;
constexpr uint8_t kFillChar = 'M';

void DrawBackgroundWindow(Installer& in) {
  screen::Window& window = in.BackgroundWindow;
  if (!window.Init(2, 2, 79, 24, in.InstallerColors)) return;
  in.screen.SetBlink(false);
  window.SetStepDelay(20);
  window.SetFrameAttr({0xE9, 0x70});
  window.SetFrameChars(screen::kDoubleFrame);
  window.AddHeader("\xAE Dovrin Phone \xAF", screen::HeaderPos::TopCentre);
  window.Draw();
  const screen::Rect& interior = window.Interior();
  window.Fill(interior.Width() * interior.Height(), kFillChar, 1, 1, in.screen.TextAttr());
}

void DrawTitleWindow(Installer& in) {
  screen::Window& window = in.TitleWindow;
  if (!window.Init(4, 5, 77, 10, in.InstallerColors)) return;
  window.SetStepDelay(5);
  window.SetFrameAttr({0xE4, 0x70});
  window.SetFrameChars(screen::kDoubleFrame);
  window.AddHeader("\xAE Dovrin Phone Installation Utility \xAF", screen::HeaderPos::TopCentre);
  window.Draw();
}

void DrawMessageWindow(Installer& in) {
  screen::Window& window = in.MessageWindow;
  if (window.Init(6, 10, 74, 15, in.InstallerColors)) {
    window.SetStepDelay(5);
    window.SetFrameAttr({0x91, 0x70});
    window.SetFrameChars(screen::kDoubleFrame);
    window.SetHeaderAttr({0xE9, 0x70});
    window.AddHeader("\xCD\xCD\x10 Dovrin Phone \x11\xCD\xCD", screen::HeaderPos::TopCentre);
    window.AddShadow();
  }
  window.Draw();
}

void StartUp(Installer& in) {
  // Each window's Init is given the colours as they stand, so they are set before the window is
  // drawn; AskInstall sets the text colours once more for the message window.
  in.InstallerColors.text = {0x3E, 0x07};
  in.InstallerColors.header = {0xE4, 0x07};
  DrawBackgroundWindow(in);
  in.InstallerColors.text = {0x04, 0x70};
  DrawTitleWindow(in);

  screen::Screen& screen = in.screen;
  screen.ClrScr();
  in.WriteCentred("Installation utility for Dovrin Phone, the EASY phone book.", 2, kWelcomeAttr);
  in.WriteCentred("Do you wish to install Dovrin Phone at this time (Y/N)?   ", 4, kWelcomeAttr);
  screen.HiddenCursor();
}

// The end before MessageWindow exists.
[[noreturn]] void FirstExit(Installer& in) {
  screen::Screen& screen = in.screen;
  screen.RestoreStartupAttr();
  screen.NormalCursor();
  screen.ClrScr();
  // The windows go in the reverse order of their drawing, the title window before the background
  // it lies on.
  in.TitleWindow.Erase();
  in.BackgroundWindow.Erase();
  screen.SetBlink(true);
  screen.NormalCursor();
  dos::EndProgram(0);
}

void AskInstall(Installer& in) {
  for (;;) {
    const uint8_t key = in.Ask(Question::Install);
    if (key == screen::kEsc || key == 'N' || key == 'n') FirstExit(in);
    if (key == 'Y' || key == 'y') break;
  }
  in.InstallerColors.text = {0x8F, 0x70};
  DrawMessageWindow(in);
}

[[noreturn]] void Run(Installer& in) {
  StartUp(in);
  AskInstall(in);
  SettleTargetDir(in);
  FileCopier(in).CopyInstallFiles();
  // The last step does not return either: Run is noreturn, and RunInstallerWithAnswers relies on
  // that by having no return after its try block.
  RunSettingsStep(in);
}

}  // namespace

Installer::Installer(screen::Screen& screen, dos::Dos& dos, AnswerSource& answers)
    : screen(screen),
      dos(dos),
      answers(answers),
      BackgroundWindow(screen),
      TitleWindow(screen),
      MessageWindow(screen) {}

Installer::Installer(screen::Screen& screen, dos::Dos& dos)
    : Installer(screen, dos, KeyboardAnswers::Instance()) {}

uint8_t Installer::Ask(Question question, std::string_view keys) {
  LastKey = answers.Key(*this, question, keys);
  return LastKey;
}

void Installer::ClearWindow() {
  // MessageWindow is first drawn once the install question is answered with yes; until then there
  // is only the screen to clear.
  if (MessageWindow.IsValid()) {
    MessageWindow.Clear();
  } else {
    screen.ClrScr();
  }
}

void Installer::CloseScreenAndExit() {
  MessageWindow.Erase();
  TitleWindow.Erase();
  BackgroundWindow.Erase();
  screen.SetBlink(true);
  screen.NormalCursor();
  dos::EndProgram(0);
}

dos::ProgramEnd RunInstaller(screen::Screen& screen, dos::Dos& dos) {
  return RunInstallerWithAnswers(screen, dos, KeyboardAnswers::Instance());
}

dos::ProgramEnd RunInstallerWithAnswers(screen::Screen& screen, dos::Dos& dos,
                                        AnswerSource& answers, InstallPlan* plan) {
  Installer installer(screen, dos, answers);
  // The plan is borrowed, so the caller must keep it alive for the whole call; it is set before
  // Run so that every step sees the same one.
  installer.plan = plan;
  // Only the program's own end is caught here. Other exceptions pass to the caller, such as
  // HeadlessConsole::OutOfKeys, which Answer turns into exit code 1.
  try {
    Run(installer);
  } catch (const dos::ProgramEnd& end) {
    return end;
  }
}

}  // namespace install
