// Turns the Windows console's input records into PC keys: a pure function, so
// it is tested from recorded INPUT_RECORDs.
//
// Key events carry the PC's scan codes, so the keys come out as a PC keyboard
// gives them: characters as their code-page-437 codes (dropped where there is
// none); cursor keys, Ins, Del and F1-F12 as 0 and their scan codes, with
// Shift, Ctrl or Alt as 0 and the scan code of that combination (Alt wins over
// Ctrl, Ctrl over Shift); Alt with a letter, a digit, '-' or '=' as 0 and its
// scan code (Alt+2 is 0 0x79); Shift+Tab 0 0x0F; Ctrl+2 0 0x03; Ctrl-C as
// Ctrl-Break. AltGr (right Alt, which Windows reports with left Ctrl) gives
// its character. A character typed as Alt and digits on the keypad comes with
// the release of Alt and is delivered then. Key releases, the modifier keys'
// own events, Ctrl-Break's own key event (the console reports Ctrl-Break to
// the control handler) and every other kind of record give nothing.
#pragma once

#include <windows.h>

#include <vector>

#include "screen/key_press.h"

namespace platform::windows {

// Appends the keys of one input record (a held key repeats: wRepeatCount).
void DecodeInputRecord(const INPUT_RECORD& record, std::vector<screen::KeyPress>& keys);

}  // namespace platform::windows
