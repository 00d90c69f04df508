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

// The draft beside target (a host path relative to the working directory):
// target + ".new", or ".new2", ".new3" ... where a name is taken, holding
// nothing yet. Null with the reason as it follows target's name when target
// is something other than a regular file (NotARegularFile), lies in no folder
// that exists ("cannot write it (the folder X does not exist)"), or no draft
// can be made.
std::unique_ptr<dos::HostDraft> MakePosixHostDraft(const std::string& target, std::string& error);

}  // namespace platform::posix
