// A file of the host that a program makes new beside another (target) and
// puts in target's place when it is done, as an installer's recording of
// answers is: written again and again meanwhile, never through a name.
//
// Contract on every host: the draft is created in one step with the check
// that its name is free (a file, a folder or a link found there, even one that
// leads nowhere, is left as it is and another name is taken), without
// following a link, and it is written only through what that creation opened.
// Place renames it over target only while its name still leads to that same
// file; the draft is deleted when the object goes unless it was placed, again
// only while its name leads to it. So no file of anyone else's is written,
// replaced or deleted through the draft's name, whatever is put there meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dos/host_text_file.h"

namespace dos {

class HostDraft {
 public:
  virtual ~HostDraft() = default;

  // The draft's host name ("site.ans.new").
  virtual const std::string& Name() const = 0;
  // Makes the draft hold text and nothing else; false with the reason as it
  // follows the target's name (host_text_file.h, CannotWrite) when it does not.
  virtual bool Write(std::string_view text, std::string& error) = 0;
  // Commits the draft to the disk and renames it over target; false, with
  // nothing renamed and the reason in error (CannotWrite), when its name no
  // longer leads to the file written or the rename fails. Once placed, the
  // object neither writes nor deletes it.
  virtual bool Place(std::string& error) = 0;
};

// The calls a host makes for a draft, each as its system takes it; MakeDraft
// takes the decisions between them, alike on every host. The object holds
// what it opened and closes it when it goes.
class DraftCalls {
 public:
  // What a call found: Taken when something has a name that was to be free.
  enum class Outcome : uint8_t { Done, Missing, NotAFolder, Taken, Failed };

  DraftCalls() = default;
  virtual ~DraftCalls() = default;
  DraftCalls(const DraftCalls&) = delete;
  DraftCalls& operator=(const DraftCalls&) = delete;

  // Whether name, the last of a target's names, names a folder on this host
  // beside "", "." and "..".
  virtual bool NamesAFolder(std::string_view name) const = 0;
  // Opens folder, in which the draft is made, and holds it while it lives.
  virtual Outcome OpenFolder(const std::string& folder) = 0;
  // What the target (path, or name in the folder) is now: Done with its
  // type, Missing or Failed.
  virtual Outcome LookAtTarget(const std::string& path, const std::string& name,
                               HostFileType& type) = 0;
  // Makes the draft (path, or name in the folder) in one step with the check
  // that the name is free, following no link: Done, Taken or Failed.
  virtual Outcome Create(const std::string& path, const std::string& name) = 0;

  // Of the draft made: writes some of bytes at offset; how many, 0 when none.
  virtual size_t WriteAt(uint64_t offset, std::string_view bytes) = 0;
  // Makes it size bytes long.
  virtual bool Cut(uint64_t size) = 0;
  // Commits what was written to the disk.
  virtual bool Flush() = 0;
  // Whether the draft's name still leads to the file made.
  virtual bool IsStillNamed() = 0;
  // Renames it over the target looked at.
  virtual bool Rename() = 0;
  // Deletes it.
  virtual void Delete() = 0;
  // Why the last call failed, in the host's own words (host_text_file.h).
  virtual std::string Reason() const = 0;
};

// The draft beside target (a host path relative to the working directory,
// its names split at any of separators): target + ".new", or ".new2",
// ".new3" ... where a name is taken, holding nothing yet, made by calls.
// Null with the reason as it follows target's name when target is something
// other than a regular file (NotARegularFile), lies in no folder that exists
// ("cannot write it (the folder X does not exist)"), or no draft can be made.
std::unique_ptr<HostDraft> MakeDraft(const std::string& target, std::string_view separators,
                                     std::unique_ptr<DraftCalls> calls, std::string& error);

}  // namespace dos
