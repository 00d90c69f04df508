/*
 * Answers each decision of a NameFlow from the call's row in one table and, for a name that
 * exists, from a switch over what the host saw there. OnFound comes first and stores the drive;
 * OnLook then judges the entry, and tests for a missing name again because it can vanish between
 * the two. In both, kOk lets the call go on.
 */
#include "dos/name_flow.h"

#include <cstddef>
#include <iterator>

namespace dos {

namespace {

// What sets each call apart before it looks at a name.
struct CallTraits {
  HostOp op;
  ErrorCode missing;  // what a missing last name gives; kOk where the call makes it
  bool changesDrive;
  bool followsLink;
};

// In the order of NameCall.
constexpr CallTraits kTraits[] = {
    {HostOp::Open, kFileNotFound, false, true},       // OpenToRead
    {HostOp::Open, kFileNotFound, true, true},        // OpenToWrite
    {HostOp::Create, kOk, true, true},                // Create
    {HostOp::Create, kOk, true, true},                // CreateNew
    {HostOp::Delete, kFileNotFound, true, false},     // Delete
    {HostOp::Rename, kFileNotFound, true, false},     // RenameFrom
    {HostOp::Rename, kOk, true, true},                // RenameTo
    {HostOp::MakeDir, kOk, true, false},              // MakeDir
    {HostOp::Delete, kPathNotFound, true, false},     // RemoveDir
    {HostOp::ChangeDir, kPathNotFound, false, true},  // FindFolder
    {HostOp::Open, kFileNotFound, false, true},       // Identify
};

// TraitsOf indexes the table by the enum's value, so Identify must stay the last NameCall. Only
// the number of rows is checked here, not their order.
static_assert(std::size(kTraits) == static_cast<size_t>(NameCall::Identify) + 1);

const CallTraits& TraitsOf(NameCall call) {
  return kTraits[static_cast<size_t>(call)];
}

}  // namespace

HostOp NameFlow::Op() const {
  return TraitsOf(call_).op;
}

bool NameFlow::FollowsLink() const {
  return TraitsOf(call_).followsLink;
}

bool NameFlow::MakesFile() const {
  return call_ == NameCall::Create || call_ == NameCall::CreateNew;
}

ErrorCode NameFlow::OnFound(uint8_t drive, bool exists) {
  drive_ = drive;
  const CallTraits& traits = TraitsOf(call_);
  // Deleting an absent name on a read-only drive thus gives kFileNotFound, while Create of one
  // there goes on to kAccessDenied.
  if (!exists && traits.missing != kOk) return traits.missing;
  return traits.changesDrive && OnReadOnlyDrive() ? kAccessDenied : kOk;
}

ErrorCode NameFlow::OnLook(const NameLook& look) const {
  if (!look.exists) {
    if (const ErrorCode missing = TraitsOf(call_).missing; missing != kOk) return missing;
    // Only calls that can do without the name get here: Create, CreateNew, RenameTo and MakeDir.
    if (look.inReadOnlyFolder) return kAccessDenied;
  } else {
    bool refused = false;
    switch (call_) {
      case NameCall::OpenToRead:
        refused = !look.plainFile;
        break;
      case NameCall::OpenToWrite:
      case NameCall::Create:
        refused = !look.plainFile || look.readOnly;
        break;
      case NameCall::CreateNew:
        return kFileExists;
      case NameCall::Delete:
        // The read-only mark counts for a plain file alone, so it does not keep a link, looked at
        // as itself, from being deleted.
        refused = look.folder || (look.plainFile && look.readOnly) || look.inReadOnlyFolder;
        break;
      case NameCall::RenameFrom:
        refused = !look.plainFile || look.inReadOnlyFolder;
        break;
      case NameCall::RenameTo:
        // The file here is replaced, so its read-only mark refuses the call; the source in
        // RenameFrom may carry one.
        refused = !look.plainFile || look.readOnly || look.inReadOnlyFolder;
        break;
      case NameCall::MakeDir:
        refused = true;
        break;
      case NameCall::RemoveDir:
        refused = look.root || !look.folder || look.link || look.inReadOnlyFolder;
        break;
      case NameCall::FindFolder:
        if (!look.folder) return kPathNotFound;
        break;
      case NameCall::Identify:
        break;
    }
    if (refused) return kAccessDenied;
  }
  // Comes after every refusal, so a refused call never runs the hook; CreateNew arrives only with
  // a free name.
  if ((call_ == NameCall::Create || call_ == NameCall::CreateNew) && beforeMaking_) beforeMaking_();
  return kOk;
}

}  // namespace dos
