#include "config/config_options.h"

#include <charconv>
#include <functional>
#include <memory>
#include <string_view>

#include "common/exe_patcher.h"
#include "common/settings_block.h"
#include "config/hot_key_choices.h"
#include "config/settings_report.h"
#include "dos/dos_error.h"

namespace config {
namespace {

constexpr std::string_view kProgram = "ZOVCFIG.EXE: ";
constexpr std::string_view kDefaultFile = "ZOV.EXE";

using Change = std::function<void(common::SettingsBlock&)>;

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// Upper case without blanks: "alt-left shift- page up" and "ALT-LEFT SHIFT-PAGE UP" meet.
std::string Squeezed(std::string_view text) {
  std::string squeezed;
  for (const char c : Upper(text))
    if (c != ' ') squeezed += c;
  return squeezed;
}

std::optional<unsigned> Number(std::string_view text, int base = 10) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<common::HotKeyCode> HotKeyOf(const HotKeyTable& table, std::string_view value) {
  const std::string upper = Upper(value);
  if (upper.size() == 1) {
    for (const HotKeyChoice& choice : table)
      if (choice.letter == upper[0]) return choice.code;
    return std::nullopt;
  }
  if (upper.starts_with("0X") && upper.size() <= 6) {
    const auto code = Number(std::string_view(upper).substr(2), 16);
    for (const HotKeyChoice& choice : table)
      if (code && choice.code == *code) return choice.code;
    return std::nullopt;
  }
  for (const HotKeyChoice& choice : table)
    if (Squeezed(choice.confirmation) == Squeezed(value)) return choice.code;
  return std::nullopt;
}

// The change that one NAME=VALUE asks for, or nullopt with the line that refuses it.
std::optional<Change> ParseChange(std::string_view arg, std::string& refusal) {
  const size_t equals = arg.find('=');
  const std::string name = std::string(arg.substr(0, equals));
  const std::string_view value = arg.substr(equals + 1);
  const std::string lowerValue = [&] {
    std::string lower(value);
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
  }();
  const std::string prefix = std::string(arg) + ": ";

  if (name == "popup" || name == "paste") {
    const bool popup = name == "popup";
    if (const auto code = HotKeyOf(popup ? PopupKeyChoices : PasteKeyChoices, value)) {
      return popup ? Change([c = *code](common::SettingsBlock& b) { b.SetPopupHotKey(c); })
                   : Change([c = *code](common::SettingsBlock& b) { b.SetPasteHotKey(c); });
    }
    refusal = prefix + name + " takes a letter A to L of its menu, the name shown for it (" +
              (popup ? "CTRL-ALT-P" : "CTRL-ALT-A") + ") or its code (" +
              (popup ? "0x0C19" : "0x0C1E") + ")";
    return std::nullopt;
  }
  if (name == "modem") {
    if (lowerValue == "yes" || lowerValue == "no") {
      const uint8_t present = lowerValue == "yes" ? 1 : 0;
      return Change([present](common::SettingsBlock& b) { b.SetModemPresent(present); });
    }
    refusal = prefix + "modem takes yes or no";
    return std::nullopt;
  }
  if (name == "port" || name == "irq") {
    const bool port = name == "port";
    const unsigned highest = port ? 4 : 15;
    if (const auto number = Number(value); number && *number >= 1 && *number <= highest) {
      const auto n = static_cast<uint8_t>(*number);
      return port ? Change([n](common::SettingsBlock& b) { b.SetComPort(n); })
                  : Change([n](common::SettingsBlock& b) { b.SetComIrq(n); });
    }
    refusal = prefix + name + " takes a number from 1 to " + std::to_string(highest);
    return std::nullopt;
  }
  if (name == "dial") {
    if (lowerValue == "tone" || lowerValue == "pulse") {
      const std::string prefixText = lowerValue == "tone" ? "ATDT" : "ATDP";
      return Change([prefixText](common::SettingsBlock& b) { b.SetDialPrefix(prefixText); });
    }
    refusal = prefix + "dial takes tone or pulse";
    return std::nullopt;
  }
  refusal = prefix + "unknown setting; the settings are popup, paste, modem, port, irq and dial";
  return std::nullopt;
}

std::string Reason(dos::ErrorCode code) {
  return "error " + std::to_string(code) + ", " + std::string(dos::ErrorText(code));
}

// Why a load or store left status in the patcher.
std::string StatusReason(uint16_t status) {
  if (status == common::kFileChanged) return "another program changed the file since it was read";
  return Reason(static_cast<dos::ErrorCode>(status - common::kIoErrorOffset));
}

struct Request {
  bool set = false;
  bool json = false;
  std::vector<Change> changes;
  std::optional<std::string> file;
};

// The request that args make, or nullopt after writing the line that refuses them.
std::optional<Request> ParseRequest(const std::vector<std::string>& args, std::ostream& err) {
  Request request;
  request.set = args[0] == "--set";
  size_t next = 1;
  if (!request.set && next < args.size() && args[next] == "--json") {
    request.json = true;
    ++next;
  }
  for (; next < args.size(); ++next) {
    const std::string& arg = args[next];
    if (request.set && arg.find('=') != std::string::npos) {
      std::string refusal;
      const auto change = ParseChange(arg, refusal);
      if (!change) {
        err << kProgram << refusal << "\n";
        return std::nullopt;
      }
      request.changes.push_back(*change);
    } else if (next + 1 == args.size() && !arg.starts_with("--")) {
      request.file = arg;
    } else {
      err << kProgram << arg << ": not expected here; usage: ZOVCFIG.EXE --show [--json] [FILE]"
          << " or ZOVCFIG.EXE --set NAME=VALUE... [FILE]\n";
      return std::nullopt;
    }
  }
  if (request.set && request.changes.empty()) {
    err << kProgram
        << "--set needs at least one NAME=VALUE (popup, paste, modem, port, irq, dial)\n";
    return std::nullopt;
  }
  return request;
}

int Carry(const Request& request, screen::ProgramHost& host) {
  std::ostream& err = host.Err();
  const std::string shownName = request.file.value_or(std::string(kDefaultFile));
  std::unique_ptr<dos::Dos> fileDos;
  std::string dosPath(kDefaultFile);
  dos::Dos* dos = &host.Drives();
  if (request.file) {
    fileDos = host.HostFile(*request.file, dosPath);
    if (!fileDos) {
      err << kProgram << shownName << ": cannot open it (" << Reason(dos::kPathNotFound) << ")\n";
      return 1;
    }
    dos = fileDos.get();
  }

  common::SettingsBlock block;
  common::ExePatcher patcher(*dos);
  // Showing only reads, so a read-only ZOV.EXE (on a CD-ROM drive, say) can be shown.
  const dos::Access access = request.set ? dos::Access::ReadWrite : dos::Access::ReadOnly;
  if (!patcher.OpenAndFind(dosPath, common::StampMode::LeaveToSystem, block.Id(), common::IdSize,
                           access)) {
    if (patcher.OpenFailureCode() == common::kIdNotFound) {
      err << kProgram << shownName << ": holds no settings block\n";
    } else if (patcher.OpenFailureCode() == dos::kLockViolation) {
      err << kProgram << shownName
          << ": another program is changing its settings and did not finish in time; try again\n";
    } else {
      err << kProgram << shownName << ": cannot open it (" << Reason(patcher.OpenFailureCode())
          << ")\n";
    }
    return 1;
  }
  patcher.Load(patcher.FoundOffset(), block.data(), common::SettingsBlockSize);
  // The status stays for the store to see: a block not wholly read is never written.
  if (const uint16_t status = patcher.Status(); status != 0) {
    err << kProgram << shownName << ": cannot read its settings block (" << StatusReason(status)
        << ")\n";
    patcher.Close();
    return 1;
  }
  if (request.set) {
    for (const Change& change : request.changes) change(block);
    patcher.Store(patcher.FoundOffset(), block.data(), common::SettingsBlockSize);
    if (const uint16_t status = patcher.TakeStatus(); status != 0) {
      err << kProgram << shownName << ": Error storing configuration data (" << StatusReason(status)
          << ")\n";
      patcher.Close();
      return 1;
    }
  }
  patcher.Close();
  host.Out() << (request.json ? SettingsJson(block.data()) : SettingsReport(block.data()));
  return 0;
}

}  // namespace

std::optional<int> RunConfigOptions(const std::vector<std::string>& args,
                                    screen::ProgramHost& host) {
  if (args.empty() || (args[0] != "--show" && args[0] != "--set")) return std::nullopt;
  const auto request = ParseRequest(args, host.Err());
  if (!request) return 2;
  return Carry(*request, host);
}

}  // namespace config
