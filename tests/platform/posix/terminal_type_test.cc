// The terminfo entry and colour limit chosen from TERM and DOVRIN_COLORS, on
// the entries every system with ncurses has.
#include "platform/posix/terminal_type.h"

#include <gtest/gtest.h>

namespace screen {
namespace {

using namespace platform::posix;

TEST(TerminalTypeTest, XtermLikeTypesGetSixteenColoursOthersKeepTheirEntry) {
  if (EntryColors("xterm") != 8 || EntryColors("xterm-256color") != 256)
    GTEST_SKIP() << "the usual xterm entries are not installed";
  // rxvt's own 256-colour entry, where the extra entries are installed,
  // comes before xterm's.
  const std::string rxvt = EntryColors("rxvt-256color") == 256 ? "rxvt-256color" : "xterm-256color";
  const struct {
    const char* term;
    const char* setting;  // DOVRIN_COLORS, or null
    TerminalType chosen;
  } cases[] = {
      {"xterm", nullptr, {"xterm-256color", 0}},
      {"xterm-color", nullptr, {"xterm-256color", 0}},
      {"xterm-256color", nullptr, {"xterm-256color", 0}},
      {"rxvt", nullptr, {rxvt, 0}},
      // The Linux console and types of no known kind keep their eight.
      {"linux", nullptr, {"linux", 0}},
      {"ansi", nullptr, {"ansi", 0}},
      {"vt100", nullptr, {"vt100", 0}},
      {"no-such-terminal", nullptr, {"no-such-terminal", 0}},
      // The setting decides.
      {"xterm-256color", "8", {"xterm-256color", 8}},
      {"xterm", "8", {"xterm", 8}},
      {"linux", "16", {"xterm-256color", 0}},
      {"ansi", "256", {"xterm-256color", 0}},
      {"xterm", "256", {"xterm-256color", 0}},
      {"linux", "", {"linux", 0}},
      {"linux", "twelve", {"linux", 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseTerminalType(c.term, c.setting), c.chosen)
        << c.term << " with " << (c.setting ? c.setting : "no setting");
  }
  // A family's own 256-colour entry comes before xterm's.
  for (const char* family : {"screen", "tmux"}) {
    const std::string own = std::string(family) + "-256color";
    if (EntryColors(family) != 8 || EntryColors(own) != 256) continue;
    EXPECT_EQ(ChooseTerminalType(family, nullptr), (TerminalType{own, 0})) << family;
  }
}

TEST(TerminalTypeTest, KnowsTheXtermKind) {
  for (const char* term :
       {"xterm", "xterm-256color", "putty", "putty-256color", "rxvt-unicode", "screen",
        "screen.xterm-256color", "tmux-256color", "st-256color", "alacritty", "kitty"}) {
    EXPECT_TRUE(XtermLike(term)) << term;
  }
  for (const char* term : {"linux", "ansi", "vt100", "dumb", "sun", "cons25", "stv52", ""}) {
    EXPECT_FALSE(XtermLike(term)) << term;
  }
}

}  // namespace
}  // namespace screen
