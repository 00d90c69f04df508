#include "platform/posix/terminal_type.h"

#include <array>
#include <cstring>

// Last: its short capability macros stay in this file, and its "struct
// screen" would clash with our namespace, so it goes by another name here.
#define NCURSES_NOMACROS
#define screen ncurses_screen
#include <curses.h>
#include <term.h>
#undef screen

namespace platform::posix {
namespace {

// The family of a type: "xterm" of "xterm-color", "screen" of "screen.xterm".
std::string_view Family(std::string_view term) {
  return term.substr(0, term.find_first_of("-."));
}

}  // namespace

bool XtermLike(std::string_view term) {
  static constexpr std::array kFamilies = {
      "xterm", "putty", "rxvt", "screen", "tmux",  "vte",   "gnome", "konsole", "alacritty",
      "kitty", "foot",  "st",   "mintty", "iterm", "Eterm", "eterm", "wezterm", "termite"};
  const std::string_view family = Family(term);
  for (const char* known : kFamilies) {
    if (family == known) return true;
  }
  return false;
}

int EntryColors(const std::string& name) {
  TERMINAL* const saved = cur_term;
  int error = 0;
  if (setupterm(name.c_str(), -1, &error) != OK) {
    set_curterm(saved);
    return -1;
  }
  const int colors = tigetnum("colors");
  del_curterm(cur_term);
  set_curterm(saved);
  return colors < 0 ? 0 : colors;
}

TerminalType ChooseTerminalType(std::string_view term, const char* setting) {
  const std::string name(term);
  int wanted = 0;
  if (setting != nullptr) {
    if (std::strcmp(setting, "8") == 0) return {name, 8};
    if (std::strcmp(setting, "16") == 0) wanted = 16;
    if (std::strcmp(setting, "256") == 0) wanted = 256;
  }
  const int colors = EntryColors(name);
  if (wanted == 0 && colors == 8 && XtermLike(term)) wanted = 16;
  if (wanted == 0 || colors >= wanted) return {name, 0};

  const std::string family(Family(term));
  for (const std::string& candidate :
       {name + "-256color", family + "-256color", std::string("xterm-256color")}) {
    if (EntryColors(candidate) >= wanted) return {candidate, 0};
  }
  return {name, 0};
}

}  // namespace platform::posix
