// The one file to remove should a signal end the program while it is marked:
// the temporary file of a copy under way. The host path is worked out when
// the file is marked, so the signal handler needs nothing but unlink, which is
// safe there.
#pragma once

#include <string>

namespace platform::posix {

// Has SIGTERM, SIGHUP, SIGINT and SIGQUIT remove the marked file and then end
// the program as they would have without it; one that is ignored (nohup)
// stays ignored. For every mode of a program, before anything is marked; the
// terminal console's own handlers go over these and hand the signal on to
// them.
void InstallInterruptCleanup();
// Marks hostPath for removal, replacing an earlier mark; an empty path clears it.
void MarkForRemovalOnSignal(const std::string& hostPath);
// Removes the marked file, if any. Async-signal-safe: for the handlers of
// fatal signals.
void RemoveMarkedFile();

}  // namespace platform::posix
