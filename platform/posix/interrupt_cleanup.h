// The one file to remove should a signal end the program while it is marked:
// the temporary file of a copy under way. The host path is worked out when
// the file is marked, so the signal handler needs nothing but unlink, which is
// safe there. The handlers that remove it are the process's own
// (process_signals.h).
#pragma once

#include <string>

namespace platform::posix {

// Marks hostPath for removal, replacing an earlier mark; an empty path clears it.
void MarkForRemovalOnSignal(const std::string& hostPath);
// Removes the marked file, if any. Async-signal-safe: for the handlers of
// fatal signals.
void RemoveMarkedFile();

}  // namespace platform::posix
