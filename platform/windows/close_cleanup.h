// The one file to delete should the program be ended from outside while it
// is marked (its console window closed, the user logging off, the system
// shutting down): the temporary file of a copy under way.
//
// The handler goes in once, before the console takes over: Windows asks the
// console handlers last-installed first, so the console's own handler, which
// makes Ctrl-C and Ctrl-Break keys, answers those before this one is asked.
// So this one acts only on what ends the program.
#pragma once

#include <windows.h>

#include <string>

namespace platform::windows {

// Installs the handler, once per process; later calls do nothing.
void InstallCloseCleanup();
// Marks a Windows path for deletion, replacing an earlier mark; an empty path
// clears it. False when the path is too long to be kept.
bool MarkForDeletionOnClose(const std::wstring& path);
// The handler: deletes the marked file and lets the other handlers, and the
// end, follow.
BOOL WINAPI DeleteMarkedFileOnClose(DWORD event);

}  // namespace platform::windows
