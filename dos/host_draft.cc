#include "dos/host_draft.h"

namespace dos {
namespace {

using Outcome = DraftCalls::Outcome;

// Names a draft may take before it gives up: .new, .new2 ... .new100.
constexpr int kMaxDraftNames = 100;

class Draft final : public HostDraft {
 public:
  Draft(std::unique_ptr<DraftCalls> calls, std::string name)
      : calls_(std::move(calls)), name_(std::move(name)) {}
  ~Draft() override {
    if (!placed_ && calls_->IsStillNamed()) calls_->Delete();
  }
  Draft(const Draft&) = delete;
  Draft& operator=(const Draft&) = delete;

  const std::string& Name() const override { return name_; }

  bool Write(std::string_view text, std::string& error) override {
    if (placed_) return false;
    for (size_t total = 0; total < text.size();) {
      const size_t written = calls_->WriteAt(total, text.substr(total));
      if (written == 0) return Failed(error);
      total += written;
    }
    return calls_->Cut(text.size()) || Failed(error);
  }

  bool Place(std::string& error) override {
    if (placed_) return false;
    if (!calls_->Flush()) return Failed(error);
    if (!calls_->IsStillNamed()) {
      error = CannotWrite("another program put another file in place of its draft " + name_);
      return false;
    }
    if (!calls_->Rename()) return Failed(error);
    placed_ = true;
    return true;
  }

 private:
  // false, with why the last call failed.
  bool Failed(std::string& error) const {
    error = CannotWrite(calls_->Reason());
    return false;
  }

  std::unique_ptr<DraftCalls> calls_;
  std::string name_;
  bool placed_ = false;
};

}  // namespace

std::unique_ptr<HostDraft> MakeDraft(const std::string& target, std::string_view separators,
                                     std::unique_ptr<DraftCalls> calls, std::string& error) {
  const size_t slash = target.find_last_of(separators);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? target.substr(0, 1)
                                                        : target.substr(0, slash);
  if (name.empty() || name == "." || name == ".." || calls->NamesAFolder(name)) {
    error = CannotWrite("it names a folder, not a file");
    return nullptr;
  }
  switch (calls->OpenFolder(folder)) {
    case Outcome::Done:
      break;
    case Outcome::Missing:
      error = CannotWrite("the folder " + folder + " does not exist");
      return nullptr;
    case Outcome::NotAFolder:
      error = CannotWrite(folder + " is not a folder");
      return nullptr;
    default:
      error = CannotWrite(calls->Reason());
      return nullptr;
  }
  // The draft takes target's place by a rename, which replaces whatever the
  // name holds then: what may not be replaced is refused now, with its reason.
  HostFileType type = HostFileType::Regular;
  const Outcome looked = calls->LookAtTarget(target, name, type);
  if (looked == Outcome::Failed || (looked == Outcome::Done && type != HostFileType::Regular)) {
    error = looked == Outcome::Failed ? CannotWrite(calls->Reason()) : NotARegularFile(type);
    return nullptr;
  }
  for (int n = 1; n <= kMaxDraftNames; ++n) {
    const std::string suffix = ".new" + (n == 1 ? "" : std::to_string(n));
    // Whatever holds the name, a link that leads nowhere included, is left
    // as it is and the next name tried.
    const Outcome made = calls->Create(target + suffix, name + suffix);
    if (made == Outcome::Done) return std::make_unique<Draft>(std::move(calls), target + suffix);
    if (made != Outcome::Taken) break;
  }
  error = CannotWrite(calls->Reason());
  return nullptr;
}

}  // namespace dos
