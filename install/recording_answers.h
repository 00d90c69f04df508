// The keyboard's answers, written into a file of answers (answer_file.h) as
// they are given, so that INSTALL.EXE --answers repeats the installation.
// Every answer the flow asks is written, defaults included, since the file is
// a recording and a replay stops at a question it holds no answer for.
//
// The answers go into a draft beside the file (dos/host_draft.h), made new
// once and written again through what it opened after every answer, which
// Finish puts in the file's place: a run that ends early, by a refusal,
// Ctrl-Break or a failed copy, leaves what was answered until then, and one
// that ends before its first answer, or whose draft could not be written,
// leaves the file as it was. The draft is gone on every end; a file that held
// its name before the start, or took it meanwhile, is left as it is.
//
// Going back to the default-path question starts the target directory anew:
// the target, root and existing answers of the round before are dropped.
#pragma once

#include <memory>
#include <string>

#include "dos/host_draft.h"
#include "install/answer_file.h"
#include "install/keyboard_answers.h"
#include "program/program_host.h"

namespace install {

class RecordingAnswers : public KeyboardAnswers {
 public:
  // path is a file of the host, written through host.
  RecordingAnswers(program::ProgramHost& host, std::string path);
  ~RecordingAnswers() override;
  RecordingAnswers(const RecordingAnswers&) = delete;
  RecordingAnswers& operator=(const RecordingAnswers&) = delete;

  // Checks that path is a file that may be replaced, or one that may be made,
  // and makes the draft; false with the reason when it cannot.
  bool Start(std::string& error);
  // Puts the draft in the file's place when an answer was given, else leaves
  // the file as it was; false when the answers could not all be written, with
  // the reason in error.
  bool Finish(std::string& error);
  const AnswerFile& Answers() const { return answers_; }

  uint8_t Key(Installer& in, Question question, std::string_view keys) override;
  void EditTarget(Installer& in, std::string& target) override;
  std::string IrqLine(Installer& in) override;

 private:
  void Save();

  program::ProgramHost& host_;
  std::string path_;
  std::unique_ptr<dos::HostDraft> draft_;  // null until Start and after Finish
  AnswerFile answers_;
  bool answered_ = false;
  bool saved_ = true;
  std::string saveError_;  // why the last answers were not saved
};

}  // namespace install
