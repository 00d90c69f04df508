#include "platform/windows/close_cleanup.h"

#include <algorithm>

namespace platform::windows {
namespace {

// Kept where the handler's thread can read it without allocating; the
// critical section keeps it from being read half written.
wchar_t gMarked[32768];
bool gHaveMark = false;
CRITICAL_SECTION gLock;
INIT_ONCE gInstalled = INIT_ONCE_STATIC_INIT;

BOOL CALLBACK Install(PINIT_ONCE, PVOID, PVOID*) {
  InitializeCriticalSection(&gLock);
  SetConsoleCtrlHandler(DeleteMarkedFileOnClose, TRUE);
  return TRUE;
}

}  // namespace

void InstallCloseCleanup() {
  InitOnceExecuteOnce(&gInstalled, Install, nullptr, nullptr);
}

bool MarkForDeletionOnClose(const std::wstring& path) {
  InstallCloseCleanup();
  if (path.size() >= std::size(gMarked)) return false;
  EnterCriticalSection(&gLock);
  std::copy(path.begin(), path.end(), gMarked);
  gMarked[path.size()] = L'\0';
  gHaveMark = !path.empty();
  LeaveCriticalSection(&gLock);
  return true;
}

BOOL WINAPI DeleteMarkedFileOnClose(DWORD) {
  InstallCloseCleanup();
  EnterCriticalSection(&gLock);
  if (gHaveMark) DeleteFileW(gMarked);
  gHaveMark = false;
  LeaveCriticalSection(&gLock);
  return FALSE;
}

}  // namespace platform::windows
