// ZOVCFIG, the configuration utility: finds the settings block in ZOV.EXE of
// the current directory, lets the user change the modem setup and the two hot
// keys from full-screen menus, and writes the block back in place on S.
//
// ZOV.EXE is written at most once, only by S, and only at the offset where the
// block's identifier was found; when the find or the load failed, S writes
// nothing and reports the failure. Every end the program chooses itself has
// exit code 0; Ctrl-Break at a key prompt ends it with 255.
#pragma once

#include "dos/dos.h"
#include "dos/program_end.h"
#include "screen/screen.h"

namespace config {

// The pause after every transient message, in milliseconds.
inline constexpr int kMessagePause = 3000;

// Runs the program on screen and dos until it ends, and returns how it ended.
dos::ProgramEnd RunConfigUtility(screen::Screen& screen, dos::Dos& dos);

// Clears the current window in the current attribute, writes the banner that
// heads every screen on rows 2 to 10 with centred writes, and leaves the cursor
// at column 2, row 12.
void DrawBanner(screen::Screen& screen);

}  // namespace config
