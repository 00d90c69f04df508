// The keyboard's answers, written into a file of answers (answer_file.h) as
// they are given, so that INSTALL.EXE --answers repeats the installation. The
// file is written again after every answer: a run that ends early, by a
// refusal, Ctrl-Break or a failed copy, leaves what was answered until then.
//
// Going back to the default-path question starts the target directory anew:
// the target, root and existing answers of the round before are dropped.
#pragma once

#include <string>

#include "install/answer_file.h"
#include "install/keyboard_answers.h"
#include "screen/program_host.h"

namespace install {

class RecordingAnswers : public KeyboardAnswers {
 public:
  // path is a file of the host, written through host.
  RecordingAnswers(screen::ProgramHost& host, std::string path);

  // Writes the answers so far; false when the file cannot be written.
  bool Save();
  // False once a write of the file has failed.
  bool Saved() const { return saved_; }
  const AnswerFile& Answers() const { return answers_; }

  uint8_t Key(Installer& in, Question question, std::string_view keys) override;
  void EditTarget(Installer& in, std::string& target) override;
  std::string IrqLine(Installer& in) override;

 private:
  screen::ProgramHost& host_;
  std::string path_;
  AnswerFile answers_;
  bool saved_ = true;
};

}  // namespace install
