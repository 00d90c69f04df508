// The answers of a person at the keyboard: each question reads its key, the
// target directory is typed into the entry field, the IRQ into a line at the
// cursor. It holds nothing of its own, so one object serves every run.
#pragma once

#include "install/answer_source.h"

namespace install {

class KeyboardAnswers : public AnswerSource {
 public:
  static KeyboardAnswers& Instance();

  uint8_t Key(Installer& in, Question question, std::string_view keys) override;
  void WaitForKey(Installer& in, Notice notice) override;
  // The field lies on screen row 13 from column 28, 25 columns wide; it takes
  // up to TargetEntryMaxLength characters.
  void EditTarget(Installer& in, std::string& target) override;
  std::string IrqLine(Installer& in) override;
};

}  // namespace install
