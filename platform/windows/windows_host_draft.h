// The drafts of host files on Windows (dos/host_draft.h): made with
// CREATE_NEW and FILE_FLAG_OPEN_REPARSE_POINT, held open without sharing
// writes or deletion, so that no other program can write, rename or delete
// the draft, nor rename or delete its folder, while it is held; it is renamed
// into place and deleted through its own handle, never by its name.
#pragma once

#include <memory>
#include <string>

#include "dos/host_draft.h"

namespace platform::windows {

// dos::MakeDraft with the calls of Windows; target in UTF-8.
std::unique_ptr<dos::HostDraft> MakeWindowsHostDraft(const std::string& target, std::string& error);

}  // namespace platform::windows
