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

#include <string>
#include <string_view>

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

}  // namespace dos
