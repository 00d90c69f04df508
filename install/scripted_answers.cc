#include "install/scripted_answers.h"

#include "dos/code_page_437.h"
#include "dos/dos_error.h"
#include "dos/program_end.h"
#include "install/file_copier.h"
#include "install/installer.h"
#include "install/target_dir.h"

namespace install {
namespace {

std::string Quoted(std::string_view question) {
  return "\"" + std::string(question) + "\"";
}

}  // namespace

ScriptedAnswers::ScriptedAnswers(AnswerFile answers, std::string fileName, std::ostream& out,
                                 std::ostream& err)
    : answers_(std::move(answers)), fileName_(std::move(fileName)), out_(out), err_(err) {}

void ScriptedAnswers::Stop(const std::string& line) const {
  dos::EndProgram(1, fileName_ + ": " + line);
}

uint8_t ScriptedAnswers::YesNo(const std::optional<bool>& answer, std::string_view question,
                               std::string_view name) const {
  if (!answer) {
    Stop(Quoted(question) + " has no answer; add " + std::string(name) + " = yes or " +
         std::string(name) + " = no");
  }
  // Stop does not return, so the answer is present here.
  return *answer ? 'Y' : 'N';
}

// Separates a missing answer from a plain no only in the message; both stop the installation,
// since no key but Y would take the flow further.
uint8_t ScriptedAnswers::OnlyYes(const std::optional<bool>& answer, const std::string& question,
                                 std::string_view name) const {
  if (answer.value_or(false)) return 'Y';
  const std::string add = "; add " + std::string(name) + " = yes to go on";
  if (!answer) Stop(Quoted(question) + " has no answer" + add);
  Stop(Quoted(question) + " is answered no" + add);
}

uint8_t ScriptedAnswers::Key(Installer& in, Question question, std::string_view keys) {
  // TargetDir is held in code page 437 while the messages are UTF-8, so the cases below name this
  // converted copy.
  const std::string target = dos::Cp437ToUtf8(in.TargetDir);
  switch (question) {
    case Question::Install:
      // In a recording a gap is an error, even though the test below would take it as yes. The key
      // YesNo returns is dropped, because the value is read again there.
      if (answers_.recorded) {
        YesNo(answers_.install, "Do you wish to install Dovrin Phone at this time?", "install");
      }
      if (!answers_.install.value_or(true)) {
        out_ << "Dovrin Phone was not installed: " << fileName_ << " answers install = no\n";
        return 'N';
      }
      return 'Y';
    case Question::DefaultPath:
      // The flow comes back here only after refusing a typed target, and
      // each of those refusals stops the installation first.
      if (targetAsked_) Stop("the target directory was refused");
      targetAsked_ = true;
      if (answers_.recorded && !answers_.target) {
        Stop(Quoted("Is this acceptable?") + " (the default path " + std::string(DefaultTargetDir) +
             ") has no answer; add target = " + std::string(DefaultTargetDir) + " or another path");
      }
      // N sends the flow to EditTarget, which hands over the stored target; Y takes the default
      // path without an entry.
      return answers_.target ? 'N' : 'Y';
    case Question::InvalidParent:
      // Yes would only bring the flow back to the default-path question, with the same target
      // still the only one on offer.
      Stop(Quoted(target + " is NOT a valid path!") +
           " refuses it; add a target whose parent directory exists");
    case Question::Root:
      return OnlyYes(answers_.root, target + " is the root directory. Proceed with installation?",
                     "root");
    case Question::Existing:
      return OnlyYes(answers_.existing, target + " already exists! Continue installation?",
                     "existing");
    case Question::NoSpace:
      Stop("WARNING...not enough space to install Dovrin Phone in " + target +
           ": approximately 500K free disk space is needed");
    case Question::TransferError:
      Stop("the installation was stopped");
    case Question::Dialing:
      if (answers_.recorded) {
        return YesNo(answers_.dialing, "Do you wish to enable dialing support?", "dialing");
      }
      // Outside a recording a missing answer means no, and the modem questions are then not asked.
      return answers_.dialing.value_or(false) ? 'Y' : 'N';
    case Question::Modem:
      // Asked only once dialing was answered yes, so there is no default: a missing answer stops
      // any file, recorded or not.
      return YesNo(answers_.modem, "Do you have a modem?", "modem");
    case Question::Port: {
      const std::string_view question = "Which serial port does your modem use?";
      if (!answers_.port) Stop(Quoted(question) + " has no answer; add port = 1, 2, 3 or 4");
      // The size is tested first, so the character is read only from an answer that has exactly
      // one. With keys "1234", port = 12 fails on its size and port = 5 on the search.
      if (answers_.port->size() != 1 || keys.find((*answers_.port)[0]) == std::string_view::npos)
        Stop(Quoted(question) + " refuses port = " + *answers_.port + "; add port = 1, 2, 3 or 4");
      return static_cast<uint8_t>((*answers_.port)[0]);
    }
    case Question::ChangeIrq:
      if (!answers_.irq) {
        Stop(Quoted("Do you wish to change it?") +
             " (the IRQ) has no answer; add irq = default or irq = 1 to 15");
      }
      // Any text but "default" gives Y; whether it is a usable number is judged by the flow when
      // IrqLine hands it over.
      return *answers_.irq == "default" ? 'N' : 'Y';
    case Question::DialMethod:
      if (!answers_.dial) {
        Stop(Quoted("Does your modem use Pulse or Tone dialing?") +
             " has no answer; add dial = tone or dial = pulse");
      }
      return static_cast<uint8_t>(*answers_.dial);
    case Question::Documentation:
      return 'N';
    case Question::Exit:
      // This is the last question of the flow. A failed store has already ended the program in
      // Tell, so the line is printed only after a successful one.
      out_ << "Dovrin Phone is installed in " << target << "\n";
      return '\r';
  }
  // Every case above returns or stops; this covers a value outside the enumeration, so the
  // function cannot end without a key.
  Stop("a question without an answer");
}

void ScriptedAnswers::WaitForKey(Installer& in, Notice notice) {
  switch (notice) {
    // The flow goes on after this notice to the dialing questions, and the run ends when the store
    // reports its failure to Tell.
    case Notice::ExeDefective:
      err_ << "Unable to modify exe file "
           << dos::Cp437ToUtf8(JoinToTarget(in.TargetDir, "ZOV.EXE"))
           << ": your copy of Dovrin Phone may be defective.\n";
      return;
    case Notice::NoDialing:
      out_ << "Sorry. You cannot enable dialing support.\n";
      return;
    case Notice::Stored:
      out_ << "Your configuration has been stored successfully.\n";
      return;
  }
}

void ScriptedAnswers::EditTarget(Installer&, std::string& target) {
  // The target is present, since Key answers N to the default path only when there is one. The
  // entry field limits what a person can type; stored text has to be measured here.
  if (answers_.target->size() > static_cast<size_t>(TargetEntryMaxLength)) {
    Stop(Quoted("Enter the full pathname for installation of Dovrin Phone:") +
         " takes at most 50 characters; add a shorter target");
  }
  target = *answers_.target;
}

std::string ScriptedAnswers::IrqLine(Installer&) {
  // A second call means the flow found the first line blank or out of range, as with irq = 16.
  if (irqTyped_) {
    Stop(Quoted("Enter the new IRQ...") + " refuses irq = " + *answers_.irq +
         "; add irq = default or irq = 1 to 15");
  }
  irqTyped_ = true;
  return *answers_.irq;
}

void ScriptedAnswers::Tell(Installer&, Event event, std::string_view detail, int number) {
  const std::string text = dos::Cp437ToUtf8(detail);
  switch (event) {
    case Event::CannotCreate:
      Stop("Cannot create " + text + ": Invalid path...; add a target that can be made");
    case Event::FileCopied:
      out_ << "Copied " << text << ", " << number << "% complete\n";
      return;
    case Event::FileSame:
      out_ << "Left " << text << " as it is, the same as the distribution's, " << number
           << "% complete\n";
      return;
    case Event::FileKept:
      out_ << "Kept " << text << ", which differs from the distribution's, " << number
           << "% complete\n";
      return;
    case Event::TransferFailed:
      dos::EndProgram(1, "Error transferring file " + text + " to destination.");
    case Event::StoreFailed:
      dos::EndProgram(
          1, "Error storing configuration data in " + text + " (error " +
                 std::to_string(number % 10000) + ", " +
                 std::string(dos::ErrorText(static_cast<dos::ErrorCode>(number % 10000))) + ")");
  }
}

}  // namespace install
