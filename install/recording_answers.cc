#include "install/recording_answers.h"

#include "common/setting_values.h"
#include "install/installer.h"
#include "install/settings_step.h"
#include "install/target_dir.h"
#include "screen/key_press.h"

namespace install {

RecordingAnswers::RecordingAnswers(program::ProgramHost& host, std::string path)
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
      if (const auto port = common::ComPortOfKey(key)) answers_.port = std::to_string(*port);
      break;
    case Question::ChangeIrq:
      // Yes is recorded with the number typed next.
      if (no) answers_.irq = "default";
      break;
    case Question::DialMethod:
      if (const auto method = common::DialMethodOfKey(key))
        answers_.dial = common::DialPrefixOf(*method).back();
      break;
    default:
      return key;
  }
  Save();
  return key;
}

void RecordingAnswers::EditTarget(Installer& in, std::string& target) {
  KeyboardAnswers::EditTarget(in, target);
  // A target that is no full path is refused by the flow and by a replay
  // alike; the replay stops at the default path, which it has no answer for.
  if (IsTargetEntry(target)) {
    answers_.target = target;
  } else {
    answers_.target.reset();
  }
  Save();
}

std::string RecordingAnswers::IrqLine(Installer& in) {
  std::string line = KeyboardAnswers::IrqLine(in);
  // Only the number that the flow takes is written, in the form a file of
  // answers reads: 000015 as 15. One the flow refuses is not, so a run that
  // ends while it asks again leaves no IRQ that a replay would refuse.
  if (const std::optional<uint8_t> irq = IrqOfLine(line)) {
    answers_.irq = std::to_string(*irq);
    Save();
  }
  return line;
}

}  // namespace install
