// The terminfo entry the terminal console starts with, and how many colours
// it may use. Terminal types of the xterm kind (xterm, PuTTY, rxvt, screen,
// tmux and the like) show 16 colours through the bright codes (SGR 90-97 and
// 100-107) although their usual entries say 8: for them a 256-colour entry of
// the same family is used when there is one, else xterm-256color, whose
// colours 8-15 are those bright codes. The Linux console and types not known
// to be of that kind keep what their entry says.
//
// DOVRIN_COLORS (passed as setting) decides instead: "8" keeps the entry and
// uses 8 colours at most, "16" and "256" pick an entry with at least that
// many; any other value is ignored.
#pragma once

#include <string>
#include <string_view>

namespace platform::posix {

struct TerminalType {
  std::string name;   // the terminfo entry to start with
  int maxColors = 0;  // 8: no more than 8 colours; 0: as many as the entry has
  bool operator==(const TerminalType&) const = default;
};

// term is $TERM; setting is $DOVRIN_COLORS, null when it is not set.
TerminalType ChooseTerminalType(std::string_view term, const char* setting);

// Whether term names a terminal of the xterm kind.
bool XtermLike(std::string_view term);

// The colours the terminfo entry name reports; -1 when there is no such entry.
int EntryColors(const std::string& name);

}  // namespace platform::posix
