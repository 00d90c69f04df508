/*
 * Takes each answer straight from the screen's key and line input and keeps nothing, so
 * RecordingAnswers can call these methods first and record what they return.
 */
#include "install/keyboard_answers.h"

#include "install/installer.h"
#include "install/target_dir.h"
#include "screen/console_line_input.h"
#include "screen/line_editor.h"

namespace install {
namespace {

// These are screen coordinates, not window ones: row 13 is the fourth row of MessageWindow, which
// begins at row 10.
constexpr int kFieldRow = 13, kFieldCol = 28, kFieldWidth = 25;

}  // namespace

KeyboardAnswers& KeyboardAnswers::Instance() {
  static KeyboardAnswers keyboard;
  return keyboard;
}

uint8_t KeyboardAnswers::Key(Installer& in, Question, std::string_view keys) {
  return keys.empty() ? in.screen.ReadKeyChar() : in.screen.ReadKeyCharOf(keys);
}

void KeyboardAnswers::WaitForKey(Installer& in, Notice) {
  in.screen.WaitForKey();
}

void KeyboardAnswers::EditTarget(Installer& in, std::string& target) {
  screen::LineEditor editor(in.screen, in.InstallerColors);
  editor.ReadString("", kFieldRow, kFieldCol, TargetEntryMaxLength, kFieldWidth, target);
}

std::string KeyboardAnswers::IrqLine(Installer& in) {
  return screen::ReadConsoleLine(in.screen);
}

}  // namespace install
