#include "platform/posix/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace platform::posix {
namespace {

char gMarked[PATH_MAX + 1];  // a null-terminated host path, or empty
volatile sig_atomic_t gHaveMark = 0;

}  // namespace

void MarkForRemovalOnSignal(const std::string& hostPath) {
  // No handler may see the path half written.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  gHaveMark = 0;
  if (!hostPath.empty() && hostPath.size() < sizeof gMarked) {
    std::memcpy(gMarked, hostPath.c_str(), hostPath.size() + 1);
    gHaveMark = 1;
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void RemoveMarkedFile() {
  if (gHaveMark != 0) {
    // A handler may interrupt code about to read errno.
    const int savedErrno = errno;
    unlink(gMarked);
    errno = savedErrno;
  }
}

}  // namespace platform::posix
