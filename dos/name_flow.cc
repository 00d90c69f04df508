#include "dos/name_flow.h"

namespace dos {

HostOp NameFlow::Op() const {
  switch (call_) {
    case NameCall::OpenToRead:
    case NameCall::OpenToWrite:
      return HostOp::Open;
    case NameCall::Create:
    case NameCall::CreateNew:
      return HostOp::Create;
    case NameCall::Delete:
    case NameCall::RemoveDir:
      return HostOp::Delete;
    case NameCall::RenameFrom:
    case NameCall::RenameTo:
      return HostOp::Rename;
    case NameCall::MakeDir:
      return HostOp::MakeDir;
    case NameCall::FindFolder:
      return HostOp::ChangeDir;
  }
  return HostOp::Open;
}

bool NameFlow::FollowsLink() const {
  return call_ != NameCall::Delete && call_ != NameCall::RenameFrom && call_ != NameCall::MakeDir &&
         call_ != NameCall::RemoveDir;
}

ErrorCode NameFlow::MissingCode() const {
  switch (call_) {
    case NameCall::OpenToRead:
    case NameCall::OpenToWrite:
    case NameCall::Delete:
    case NameCall::RenameFrom:
      return kFileNotFound;
    case NameCall::RemoveDir:
    case NameCall::FindFolder:
      return kPathNotFound;
    case NameCall::Create:
    case NameCall::CreateNew:
    case NameCall::RenameTo:
    case NameCall::MakeDir:
      return kOk;
  }
  return kOk;
}

bool NameFlow::ChangesDrive() const {
  return call_ != NameCall::OpenToRead && call_ != NameCall::FindFolder;
}

ErrorCode NameFlow::OnFound(uint8_t drive, bool exists) {
  drive_ = drive;
  if (!exists && MissingCode() != kOk) return MissingCode();
  return ChangesDrive() && OnReadOnlyDrive() ? kAccessDenied : kOk;
}

ErrorCode NameFlow::OnLook(const NameLook& look) const {
  if (!look.exists) {
    if (MissingCode() != kOk) return MissingCode();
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
        refused = look.folder || (look.plainFile && look.readOnly) || look.inReadOnlyFolder;
        break;
      case NameCall::RenameFrom:
        refused = !look.plainFile || look.inReadOnlyFolder;
        break;
      case NameCall::RenameTo:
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
    }
    if (refused) return kAccessDenied;
  }
  if ((call_ == NameCall::Create || call_ == NameCall::CreateNew) && beforeMaking_) beforeMaking_();
  return kOk;
}

}  // namespace dos
