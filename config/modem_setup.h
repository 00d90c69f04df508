// The modem dialog of the configuration utility (key C at the main menu): up
// to five screens that ask for a modem, its serial port, optionally a new IRQ,
// and the dialing method. Only the working block changes; nothing is written
// to a file here.
//
// ModemPresent is always written; ComPort and DialPrefix only after a yes to
// the modem question; ComIrq only when the user asks to change it and the
// entry accepts a number from 1 to 15. The port's default IRQ is shown, never
// stored. Keys outside a screen's set are ignored.
#pragma once

#include "common/settings_block.h"
#include "screen/color_set.h"
#include "screen/screen.h"

namespace config {

// colors are those of the program's window; the IRQ entry takes its prompt and
// field attributes from them.
void RunModemSetup(screen::Screen& screen, const screen::ColorSet& colors,
                   common::SettingsBlock& block);

}  // namespace config
