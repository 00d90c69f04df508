// Finding a host path beneath a drive's folder so that no link leads out of
// it: links on the way are followed while their targets stay beneath the
// folder (a relative target that does not climb above it, an absolute one that
// names a place inside it by the folder's canonical name or by the name the
// drive was given), and refused otherwise. The kernel does the
// confining where it can (openat2 with RESOLVE_BENEATH); a walk of one name at
// a time with O_NOFOLLOW does it where openat2 is missing and decides every
// case the kernel refuses (an absolute link that stays inside).
#pragma once

#include <string>

namespace platform::posix {

enum class LinkConfinement {
  Kernel,  // openat2 for the folders on the way, the walk where it refuses
  Walk,    // the walk alone, as on hosts without openat2
};

// A place beneath the folder: an open folder and a name in it. After a search
// that followed the last name, the name is no link (or does not exist).
class ConfinedEntry {
 public:
  ConfinedEntry() = default;
  ~ConfinedEntry();
  ConfinedEntry(ConfinedEntry&& other) noexcept;
  ConfinedEntry& operator=(ConfinedEntry&& other) noexcept;
  ConfinedEntry(const ConfinedEntry&) = delete;
  ConfinedEntry& operator=(const ConfinedEntry&) = delete;

  int folder = -1;   // an O_PATH descriptor of the folder holding name
  std::string name;  // "." for the folder itself
};

// Finds relative (host names separated by '/'; empty for the folder itself)
// beneath the host folder root. followLast says whether a link in the last
// place is followed too (to open what it names) or is the entry itself (to
// delete it). Returns 0, or an errno value: EXDEV for a link that leads out,
// ELOOP for a chain of more than 40 links (a loop), ENOENT or ENOTDIR for a
// folder on the way that is missing or no folder, others as open(2) gives
// them. A missing last name is no error: entry names where it would be.
int FindBeneath(const std::string& root, const std::string& relative, bool followLast,
                LinkConfinement how, ConfinedEntry& entry);

}  // namespace platform::posix
