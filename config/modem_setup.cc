#include "config/modem_setup.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/setting_values.h"
#include "config/config_utility.h"
#include "screen/line_editor.h"

namespace config {
namespace {

bool AskModem(screen::Screen& screen) {
  DrawBanner(screen);
  screen.GotoXY(2, 15);
  screen.WriteLn("                   Do you have a modem? (Y/N)... ");
  return screen::UpCase(screen.ReadKeyCharOf("YyNn")) == 'Y';
}

uint8_t AskPort(screen::Screen& screen) {
  DrawBanner(screen);
  screen.GotoXY(2, 15);
  screen.WriteLn("                   What serial port does your modem use?...");
  // The line end after the last choice runs past the bottom row, so this
  // screen ends scrolled up by one row.
  for (char port = '1'; port <= '4'; ++port) {
    screen.WriteLn();
    screen.WriteLn(std::string("                                 ") + port + ") Serial port " +
                   port);
  }
  return common::ComPortOfKey(screen.ReadKeyCharOf("1234")).value_or(0);
}

bool AskChangeIrq(screen::Screen& screen, uint8_t port, uint8_t defaultIrq) {
  DrawBanner(screen);
  screen.GotoXY(2, 15);
  screen.WriteLn("                       The default IRQ for Com " + std::to_string(port) +
                 " is IRQ " + std::to_string(defaultIrq) + ".");
  screen.WriteLn();
  screen.WriteLn("                          Do you wish to change it? (Y/N)... ");
  return screen::UpCase(screen.ReadKeyCharOf("YyNn")) == 'Y';
}

void EnterIrq(screen::Screen& screen, const screen::ColorSet& colors,
              common::SettingsBlock& block) {
  DrawBanner(screen);
  screen.NormalCursor();
  long irq = block.ComIrq();
  // The editor takes screen positions: row 16, column 25 is window row 15,
  // column 24. Esc leaves the IRQ as it was. Typing a number replaces the
  // one shown: typed behind it, 12 over a 5 would be 51 and a beep.
  if (screen::LineEditor(screen, colors)
          .ReadNumber(
              "Enter the new IRQ address... ", 16, 25, "XX",
              [](std::string_view text) -> std::optional<long> {
                const std::optional<uint8_t> typed = common::ComIrqOf(text);
                return typed ? std::optional<long>(*typed) : std::nullopt;
              },
              irq, screen::FirstKey::Replaces)) {
    block.SetComIrq(static_cast<uint8_t>(irq));
  }
  screen.HiddenCursor();
}

common::DialMethod AskDialMethod(screen::Screen& screen) {
  DrawBanner(screen);
  screen.GotoXY(2, 15);
  screen.WriteLn("                   Tone dialing or Pulse dialing?... ");
  screen.WriteLn();
  screen.WriteLn("                                 T) one");
  screen.WriteLn();
  screen.WriteLn("                                 P) ulse");
  return common::DialMethodOfKey(screen.ReadKeyCharOf("TtPp")).value_or(common::DialMethod::Pulse);
}

}  // namespace

void RunModemSetup(screen::Screen& screen, const screen::ColorSet& colors,
                   common::SettingsBlock& block) {
  const bool haveModem = AskModem(screen);
  block.SetModemPresent(haveModem ? 1 : 0);
  if (!haveModem) return;

  const uint8_t port = AskPort(screen);
  block.SetComPort(port);
  const uint8_t defaultIrq = common::DefaultIrq(port);

  // Declining keeps the IRQ the block holds, even where it differs from the
  // default just shown.
  if (AskChangeIrq(screen, port, defaultIrq)) EnterIrq(screen, colors, block);

  block.SetDialPrefix(common::DialPrefixOf(AskDialMethod(screen)));
}

}  // namespace config
