// The last stage of the installer: the path of the sample data file and, on
// request, the modem settings go into the settings block of the installed
// ZOV.EXE; the store is reported, the documentation offered, and the program
// ends with the screen restored and exit code 0.
//
// ZOV.EXE is written at most once, and only at the offset where the block's
// identifier was found; when the find or the load failed it is not written at
// all and "Error storing configuration data" is shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "install/installer.h"

namespace install {

// Runs the step in MessageWindow; never returns.
[[noreturn]] void RunSettingsStep(Installer& installer);

// Asks for the serial port, whether to change its IRQ (and the new one) and
// the dialing method, and sets ComPort, perhaps ComIrq, and DialPrefix of the
// working block.
void InstallerModemSetup(Installer& installer);

// The first word of line, blanks and tabs around it passed over; empty when
// the line holds none.
std::string_view FirstWord(std::string_view line);
// The IRQ that a line typed at "Enter the new IRQ... " gives: its first word
// as common::ComIrqOf takes it, the rest of the line passed over.
std::optional<uint8_t> IrqOfLine(std::string_view line);

}  // namespace install
