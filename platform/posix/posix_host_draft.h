// The drafts of host files on POSIX (dos/host_draft.h): made with
// O_CREAT|O_EXCL|O_NOFOLLOW in the target's folder, which is held open, so
// every later step (the writes, the check of the name, the rename, the
// deletion) reaches that folder and that file, however the names on the way
// change.
#pragma once

#include <memory>
#include <string>

#include "dos/host_draft.h"

namespace platform::posix {

// dos::MakeDraft with the calls of POSIX.
std::unique_ptr<dos::HostDraft> MakePosixHostDraft(const std::string& target, std::string& error);

}  // namespace platform::posix
