#include "install/recording_answers.h"

#include "common/setting_values.h"
#include "install/installer.h"
#include "install/settings_step.h"
#include "install/target_dir.h"
#include "screen/key_press.h"

namespace install {

RecordingAnswers::RecordingAnswers(program::ProgramHost& host, std::string path)
    : host_(host), path_(std::move(path)) {}

RecordingAnswers::~RecordingAnswers() {
  if (!draft_.empty()) host_.RemoveHostFile(draft_);
}

bool RecordingAnswers::Start(std::string& error) {
  if (!host_.CanWriteHostFile(path_, error)) return false;
  // A name beside the file that holds nothing yet, so no file is lost to it.
  std::string draft = path_ + ".new";
  for (int n = 2; host_.HostFileExists(draft); ++n) draft = path_ + ".new" + std::to_string(n);
  if (!host_.WriteHostFile(draft, answers_.Text(), error)) return false;
  draft_ = std::move(draft);
  return true;
}

bool RecordingAnswers::Finish() {
  const bool replace = answered_ && saved_;
  const bool replaced = replace && host_.ReplaceHostFile(draft_, path_);
  if (!replaced) host_.RemoveHostFile(draft_);
  draft_.clear();
  return saved_ && (replaced || !answered_);
}

void RecordingAnswers::Save() {
  std::string error;
  const std::string text = answers_.Text();
  saved_ = host_.WriteHostFile(draft_, text, error) && saved_;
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
