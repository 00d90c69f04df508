#include "install/recording_answers.h"

#include "install/installer.h"
#include "screen/key_press.h"

namespace install {
namespace {

std::string FirstWord(std::string_view line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  return std::string(line.substr(0, line.find_first_of(" \t")));
}

}  // namespace

RecordingAnswers::RecordingAnswers(screen::ProgramHost& host, std::string path)
    : host_(host), path_(std::move(path)) {}

RecordingAnswers::~RecordingAnswers() = default;

bool RecordingAnswers::Start(std::string& error) {
  std::unique_ptr<dos::HostDraft> draft = host_.MakeHostDraft(path_, error);
  // A draft that cannot be written goes at once, with nothing in it.
  if (!draft || !draft->Write(answers_.Text(), error)) return false;
  draft_ = std::move(draft);
  return true;
}

bool RecordingAnswers::Finish(std::string& error) {
  if (!draft_) return false;
  const bool replace = answered_ && saved_;
  const bool replaced = replace && draft_->Place(error);
  if (!saved_) error = saveError_;
  draft_.reset();
  return saved_ && (replaced || !answered_);
}

void RecordingAnswers::Save() {
  if (!draft_) return;
  const std::string text = answers_.Text();
  if (std::string error; !draft_->Write(text, error) && saved_) {
    saved_ = false;
    saveError_ = std::move(error);
  }
  answered_ = answered_ || text != AnswerFile().Text();
}

uint8_t RecordingAnswers::Key(Installer& in, Question question, std::string_view keys) {
  const uint8_t key = KeyboardAnswers::Key(in, question, keys);
  const bool yes = IsYes(key), no = IsNo(key);
  switch (question) {
    case Question::Install:
      if (yes || no || key == screen::kEsc) answers_.install = yes;
      break;
    case Question::DefaultPath:
      answers_.target.reset();
      answers_.root.reset();
      answers_.existing.reset();
      // A typed target is recorded once it is entered.
      if (yes) answers_.target = std::string(DefaultTargetDir);
      break;
    case Question::Root:
      // Esc ends the installation, as no does here.
      if (yes || no || key == screen::kEsc) answers_.root = yes;
      break;
    case Question::Existing:
      if (yes || no) answers_.existing = yes;
      break;
    case Question::Dialing:
      answers_.dialing = yes;
      break;
    case Question::Modem:
      answers_.modem = yes;
      break;
    case Question::Port:
      answers_.port = std::string(1, static_cast<char>(key));
      break;
    case Question::ChangeIrq:
      // Yes is recorded with the number typed next.
      if (no) answers_.irq = "default";
      break;
    case Question::DialMethod:
      answers_.dial = key == 'T' || key == 't' ? 'T' : 'P';
      break;
    default:
      return key;
  }
  Save();
  return key;
}

void RecordingAnswers::EditTarget(Installer& in, std::string& target) {
  KeyboardAnswers::EditTarget(in, target);
  answers_.target = target;
  Save();
}

std::string RecordingAnswers::IrqLine(Installer& in) {
  std::string line = KeyboardAnswers::IrqLine(in);
  // A word that is no number is refused, and no file of answers holds it.
  if (std::string word = FirstWord(line);
      !word.empty() && word.find_first_not_of("0123456789") == std::string::npos) {
    answers_.irq = std::move(word);
    Save();
  }
  return line;
}

}  // namespace install
