// The first run as a user makes it, as steps on a real terminal: what the
// screen must show and the keys that answer it. The Linux and the Windows
// first-run tests play the same steps and expect the same settings.
#pragma once

#include <chrono>
#include <string_view>
#include <vector>

#include "tmux_session.h"

namespace dist_test {

using testing_support::Play;
using testing_support::Step;

// The installer from the distribution folder to C:\PBOOK with a modem on
// COM3, the IRQ kept and tone dialing; the terminal shows "[exit N]" after it.
inline const std::vector<Step> kInstallSteps = {
    {"Do you wish to install Dovrin Phone at this time (Y/N)?", "Y"},
    {"Is this acceptable?(Y/N)...", "Y"},
    {"Do you wish to enable dialing support?(Y/N)...", "Y", std::chrono::seconds(60)},  // copying
    {"Do you have a modem?(Y/N)...", "Y"},
    {"4) Serial port  4", "3"},
    {"Do you wish to change it? (Y/N)...", "N"},
    {"T)one", "T"},
    {"Your configuration has been stored successfully.", "Space"},
    {"Do you care to read the documentation at this time(Y/N)?...", "N"},
    {"Press any key to exit the installation program...", "Space"},
    {"[exit 0]", ""}};

// ZOVCFIG in the installed folder: pop-up key H, paste key K, save.
inline const std::vector<Step> kConfigureSteps = {
    {"<ESC> to quit without saving changes", "P"},
    {"L)  CTRL-ALT-HOME", "H"},
    {"Your hot-key combination for the pop-up configuration window is:", ""},
    {"<ESC> to quit without saving changes", "A"},
    {"L)  ALT-LEFT SHIFT-{", "K"},
    {"Your hot-key combination for address pasting is:", ""},
    {"<ESC> to quit without saving changes", "S"},
    {"Configuration data stored successfully!", ""},
    {"[exit 0]", ""}};

// What the installed ZOV.EXE reports after both.
inline constexpr std::string_view kConfiguredReport =
    "Dovrin Phone V4.4 (stand-in for the resident phone book)\n"
    "Data file:        C:\\PBOOK\\EXAMPLE.D@T\n"
    "Pop-up hot key:   0x0A19 ALT-LEFT SHIFT-P\n"
    "Paste hot key:    0x090D ALT-RIGHT SHIFT-+\n"
    "Modem present:    yes\n"
    "Serial port:      COM3\n"
    "IRQ:              3\n"
    "Dial prefix:      ATDT\n";

}  // namespace dist_test
