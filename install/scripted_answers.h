// The answers of a file (answer_file.h), for an installation without a
// terminal. Each answer becomes the key or the text a person would give, so
// the flow checks it as it checks theirs. The installation stops with exit
// code 1 and one line (the program end's report) where a question has no
// answer (in a recording, the install, target and dialing answers too, which
// otherwise have defaults) or refuses the one given, naming the question and
// the answer to add;
// also where the target cannot be made, the disk is too full, a file cannot
// be copied or the settings cannot be stored. Before anything is made, it
// stops with exit code 1 when the current directory lacks one of the eight
// files to copy, naming those it lacks.
//
// What the screen would show as progress goes to out instead: a line for each
// file copied with the percentage reached, the store result, and a last line
// saying where Dovrin Phone was installed, the DOS path and the host's folder
// behind it; a ZOV.EXE without a settings block
// is reported on err. The documentation is not offered.
#pragma once

#include <ostream>
#include <string>

#include "install/answer_file.h"
#include "install/answer_source.h"

namespace install {

class ScriptedAnswers : public AnswerSource {
 public:
  // fileName names the answers in the lines that stop the installation, as
  // they quote it (dos/escaped_text.h).
  ScriptedAnswers(AnswerFile answers, std::string fileName, std::ostream& out, std::ostream& err);

  uint8_t Key(Installer& in, Question question, std::string_view keys) override;
  void WaitForKey(Installer& in, Notice notice) override;
  void EditTarget(Installer& in, std::string& target) override;
  std::string IrqLine(Installer& in) override;
  void Tell(Installer& in, Event event, std::string_view detail, int number) override;

 private:
  [[noreturn]] void Stop(const std::string& line) const;
  // Ends the installation, before anything is made, when a distribution file
  // cannot be read from the current directory, naming each such file.
  void CheckInstallFiles(Installer& in) const;
  // A yes or no answer as its key; stops with "add NAME = yes" when absent.
  uint8_t YesNo(const std::optional<bool>& answer, std::string_view question,
                std::string_view name) const;
  // A question that only yes lets the installation go past.
  uint8_t OnlyYes(const std::optional<bool>& answer, const std::string& question,
                  std::string_view name) const;

  AnswerFile answers_;
  std::string fileName_;
  std::ostream& out_;
  std::ostream& err_;
  bool targetAsked_ = false;
  bool irqTyped_ = false;
};

}  // namespace install
