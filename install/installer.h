// install, the installation utility: copies the eight distribution files from
// the current directory into a directory the user chooses, records the path of
// the sample data file and, on request, the modem settings in the settings
// block of the installed ZOV.EXE, and offers to show README.DOC.
//
// The stages run in one direction: start-up and the welcome question, the
// target directory (target_dir.h), the copying (file_copier.h) and the
// settings step (settings_step.h), which ends the program. Every end the
// program chooses itself has exit code 0 and leaves the screen as it found it;
// Ctrl-Break at an answer key ends it with 255; a failed read, write or close
// while copying ends it with that DOS error code and a report naming the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/settings_block.h"
#include "dos/dos.h"
#include "dos/program_end.h"
#include "install/answer_source.h"
#include "install/install_plan.h"
#include "screen/color_set.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace install {

inline constexpr std::string_view DefaultTargetDir = "C:\\PBOOK";

// The program-wide state of one run, shared by every stage: the colour set,
// the three windows, the target directory, the last key read, the working
// settings block, and where the answers come from.
struct Installer {
  Installer(screen::Screen& screen, dos::Dos& dos, AnswerSource& answers);
  Installer(screen::Screen& screen, dos::Dos& dos);  // answered from the keyboard

  screen::Screen& screen;
  dos::Dos& dos;
  AnswerSource& answers;
  // Frame 0xE1/0x1A, shadow 0x00/0x00 and field 0x0A/0x07 as at start-up; the
  // text pair is set before each window is made.
  screen::ColorSet InstallerColors;
  screen::Window BackgroundWindow;
  screen::Window TitleWindow;
  // The window every stage after the welcome question writes into: 69 columns
  // by 6 rows at screen columns 6 to 74, rows 10 to 15.
  screen::Window MessageWindow;
  std::string TargetDir{DefaultTargetDir};
  uint8_t LastKey = 0;
  common::SettingsBlock Block;
  // Set for an installation that changes only what differs, or a dry run;
  // it receives what was done. Null for the installation without options.
  InstallPlan* plan = nullptr;
  // The file the copy of ZOV.EXE wrote, once it is in place: the settings
  // step configures that file and no other (file_copier.h).
  std::optional<dos::FileIdentity> CopiedExe;

  // Asks question for one of keys (any key when empty), keeps the answer in
  // LastKey and returns it.
  uint8_t Ask(Question question, std::string_view keys = {});
  // Waits, after notice, until a key is there; the key stays unread.
  void WaitForKey(Notice notice) { answers.WaitForKey(*this, notice); }
  void Tell(Event event, std::string_view detail, int number = 0) {
    answers.Tell(*this, event, detail, number);
  }
  // Blanks MessageWindow in its own text attribute; without that window, the
  // whole output area in the current attribute.
  void ClearWindow();
  void WriteCentred(std::string_view text, int row, uint8_t attr) {
    screen.WriteCentred(text, row, attr);
  }
  // Erases MessageWindow, TitleWindow and BackgroundWindow, which puts back the
  // screen, attribute and cursor found at start, switches blinking on, shows
  // the normal cursor and ends the program with exit code 0.
  [[noreturn]] void CloseScreenAndExit();
};

// Every question takes the upper- and the lower-case letter alike.
inline bool IsYes(uint8_t key) {
  return key == 'Y' || key == 'y';
}
inline bool IsNo(uint8_t key) {
  return key == 'N' || key == 'n';
}

// Runs the installer on screen and dos until it ends, and returns how it
// ended; the answers come from the keyboard unless answers are given. With a
// plan, the installation changes only what differs, or nothing in a dry run,
// and the plan receives what was done (install_plan.h).
dos::ProgramEnd RunInstaller(screen::Screen& screen, dos::Dos& dos);
dos::ProgramEnd RunInstallerWithAnswers(screen::Screen& screen, dos::Dos& dos,
                                        AnswerSource& answers, InstallPlan* plan = nullptr);

}  // namespace install
