#include "config/config_options.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "common/exe_patcher.h"
#include "common/setting_values.h"
#include "common/settings_block.h"
#include "config/hot_key_choices.h"
#include "config/settings_report.h"
#include "dos/ascii_case.h"
#include "dos/dos_error.h"
#include "dos/escaped_text.h"

namespace config {
namespace {

constexpr std::string_view kProgram = "ZOVCFIG.EXE: ";
constexpr std::string_view kDefaultFile = "ZOV.EXE";
constexpr std::string_view kLockedOut =
    "another program is changing its settings and did not finish in time; try again";

using Change = std::function<void(common::SettingsBlock&)>;

constexpr std::string_view kUsage =
    "usage: ZOVCFIG.EXE --show [--json] [FILE] or ZOVCFIG.EXE --set [--dry-run] [--json] "
    "NAME=VALUE... [FILE]";
constexpr std::array<std::string_view, 6> kSettingNames = {"popup", "paste", "modem",
                                                           "port",  "irq",   "dial"};

// The change that one NAME=VALUE asks for, or nullopt with the line that
// refuses it. Each value goes by the rule that the menus and the installer's
// answers use (setting_values.h, hot_key_choices.h). A value that names what
// the field already holds leaves its bytes as they are, so whatever --show
// printed of a block another program wrote is taken back unchanged: modem=yes
// keeps a ModemPresent of 2 (which --show --json prints as true), dial=ATDT
// keeps a prefix written "atdt", dial=tone one written "tone".
std::optional<Change> ParseChange(std::string_view arg, std::string& refusal) {
  const size_t equals = arg.find('=');
  const std::string name = dos::AsciiLower(arg.substr(0, equals));
  const std::string_view value = arg.substr(equals + 1);
  const std::string lowerValue = dos::AsciiLower(value);
  const std::string prefix = dos::EscapedText(arg) + ": ";

  if (name == "popup" || name == "paste") {
    const bool popup = name == "popup";
    if (const auto code = HotKeyOf(popup ? PopupKeyChoices : PasteKeyChoices, value)) {
      return popup ? Change([c = *code](common::SettingsBlock& b) { b.SetPopupHotKey(c); })
                   : Change([c = *code](common::SettingsBlock& b) { b.SetPasteHotKey(c); });
    }
    refusal = prefix + name + " takes a letter A to L of its menu, the name shown for it (" +
              (popup ? "CTRL-ALT-P" : "CTRL-ALT-A") + ") or its code (" +
              (popup ? "0x0C19 or 3097" : "0x0C1E or 3102") + ")";
    return std::nullopt;
  }
  if (name == "modem") {
    const bool yes = lowerValue == "yes" || lowerValue == "true";
    if (yes || lowerValue == "no" || lowerValue == "false") {
      return Change([yes](common::SettingsBlock& b) {
        if (yes != (b.ModemPresent() != 0)) b.SetModemPresent(yes ? 1 : 0);
      });
    }
    refusal = prefix + "modem takes yes or no (or true or false)";
    return std::nullopt;
  }
  if (name == "port") {
    if (const auto port = common::ComPortOf(value))
      return Change([n = *port](common::SettingsBlock& b) { b.SetComPort(n); });
    refusal = prefix + "port takes a number from 1 to 4 (or COM1 to COM4)";
    return std::nullopt;
  }
  if (name == "irq") {
    if (const auto irq = common::ComIrqOf(value))
      return Change([n = *irq](common::SettingsBlock& b) { b.SetComIrq(n); });
    refusal = prefix + "irq takes a number from 1 to 15";
    return std::nullopt;
  }
  if (name == "dial") {
    if (const auto method = common::DialMethodOf(value)) {
      const std::string_view dialPrefix = common::DialPrefixOf(*method);
      // A field that holds the value as given ("tone", as --show prints a
      // prefix another program spelt so) already says it.
      return Change([dialPrefix, given = std::string(value)](common::SettingsBlock& b) {
        if (b.DialPrefix() == given) return;
        if (dos::AsciiUpper(b.DialPrefix()) != dialPrefix) b.SetDialPrefix(dialPrefix);
      });
    }
    refusal = prefix + "dial takes tone or pulse (or ATDT or ATDP)";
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

// The checked arguments. Changes keep the order given, so of "port=1 port=2" the later one wins.
// An absent file means the default name on the program's drives, while a given one is a host path.
struct Request {
  bool set = false;
  bool json = false;
  bool dryRun = false;
  std::vector<Change> changes;
  std::optional<std::string> file;
};

// Catches a forgotten value: with --set, a bare "popup" is refused rather than taken as a FILE.
// With --show the same word is a file name.
bool IsSettingName(std::string_view arg) {
  return std::find(kSettingNames.begin(), kSettingNames.end(), dos::AsciiLower(arg)) !=
         kSettingNames.end();
}

// NAME=VALUE: an "=" with no folder before it, so that "./a=b.exe" is a FILE.
bool IsSetting(std::string_view arg) {
  const size_t equals = arg.find('=');
  return equals != std::string_view::npos &&
         arg.substr(0, equals).find_first_of("/\\") == std::string_view::npos;
}

// The request that args make, or nullopt after writing the line that refuses
// them. The options may stand anywhere, so they are read first.
std::optional<Request> ParseRequest(const std::vector<std::string>& args, std::ostream& err) {
  const auto refuse = [&](std::string_view line) {
    err << kProgram << line << "\n";
    return std::nullopt;
  };
  Request request;
  bool show = false;
  for (const std::string& arg : args) {
    if (!arg.starts_with("--")) continue;
    if (arg == "--show" || arg == "--set") {
      (arg == "--set" ? request.set : show) = true;
    } else if (arg == "--json") {
      request.json = true;
    } else if (arg == "--dry-run") {
      request.dryRun = true;
    } else {
      return refuse(dos::EscapedText(arg) + ": unknown option; " + std::string(kUsage));
    }
  }
  if (show && request.set) return refuse("--show and --set: give one of them");
  if (request.dryRun && !request.set) return refuse("--dry-run: only with --set");
  for (const std::string& arg : args) {
    if (arg.starts_with("--")) continue;
    if (IsSetting(arg)) {
      if (!request.set) return refuse(dos::EscapedText(arg) + ": settings are changed with --set");
      std::string refusal;
      const auto change = ParseChange(arg, refusal);
      if (!change) return refuse(refusal);
      request.changes.push_back(*change);
    } else if (request.set && IsSettingName(arg)) {
      const std::string name = dos::EscapedText(arg);
      return refuse(name + ": no value; write " + name + "=VALUE (a FILE of that name as ./" +
                    name + ")");
    } else if (request.file) {
      return refuse(dos::EscapedText(arg) + ": a second FILE; " + std::string(kUsage));
    } else {
      request.file = arg;
    }
  }
  if (request.set && request.changes.empty())
    return refuse("--set needs at least one NAME=VALUE (popup, paste, modem, port, irq, dial)");
  return request;
}

// SettingsJson without its line feed, to stand inside another object.
std::string JsonObject(const common::SettingsBlock& block) {
  std::string json = SettingsJson(block.data());
  if (json.ends_with('\n')) json.pop_back();
  return json;
}

std::string SetJson(bool dryRun, bool changed, const common::SettingsBlock& before,
                    const common::SettingsBlock& after) {
  const auto word = [](bool value) { return value ? "true" : "false"; };
  return std::string("{\"dry_run\": ") + word(dryRun) + ", \"changed\": " + word(changed) +
         ", \"before\": " + JsonObject(before) + ", \"after\": " + JsonObject(after) + "}\n";
}

int Carry(const Request& request, program::ProgramHost& host) {
  std::ostream& err = host.Err();
  const std::string shownName = dos::EscapedText(request.file.value_or(std::string(kDefaultFile)));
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
  // Showing and a dry run only read, so a read-only ZOV.EXE (on a CD-ROM
  // drive, say) can be shown, and neither waits for another's lock.
  const bool writes = request.set && !request.dryRun;
  const dos::Access access = writes ? dos::Access::ReadWrite : dos::Access::ReadOnly;
  if (!patcher.OpenAndFind(dosPath, common::StampMode::LeaveToSystem, block.Id(), common::IdSize,
                           access)) {
    if (patcher.OpenFailureCode() == common::kIdNotFound) {
      err << kProgram << shownName << ": holds no settings block\n";
    } else if (patcher.OpenFailureCode() == common::kFileChanged) {
      err << kProgram << shownName
          << ": another program changed the file while it was searched; try again\n";
    } else {
      err << kProgram << shownName << ": cannot open it (" << Reason(patcher.OpenFailureCode())
          << ")\n";
    }
    return 1;
  }
  // Locked from before the load to the store: two runs at once take turns,
  // and each one's change is kept.
  if (writes) {
    if (const dos::ErrorCode error = patcher.HoldLock()) {
      err << kProgram << shownName << ": "
          << (error == dos::kLockViolation ? std::string(kLockedOut)
                                           : "cannot lock it (" + Reason(error) + ")")
          << "\n";
      patcher.Close();
      return 1;
    }
    if (patcher.LockUnavailable())
      err << kProgram << shownName << ": could not be locked (its file system takes no locks)\n";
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
    common::SettingsBlock changed = block;
    for (const Change& change : request.changes) change(changed);
    const bool differs = changed.Bytes() != block.Bytes();
    // Values that already hold are not written again, so the file keeps its
    // time and a script can tell a change from none.
    if (differs && !request.dryRun) {
      patcher.Store(patcher.FoundOffset(), changed.data(), common::SettingsBlockSize);
      if (const uint16_t status = patcher.TakeStatus(); status != 0) {
        err << kProgram << shownName << ": Error storing configuration data ("
            << StatusReason(status) << ")\n";
        patcher.Close();
        return 1;
      }
    }
    patcher.Close();
    if (request.json) {
      host.Out() << SetJson(request.dryRun, differs, block, changed);
    } else if (request.dryRun) {
      const std::string changes = SettingsChanges(block.data(), changed.data());
      host.Out() << (changes.empty() ? "Nothing would change.\n" : changes);
    } else {
      host.Out() << SettingsReport(changed.data());
    }
    return 0;
  }
  patcher.Close();
  host.Out() << (request.json ? SettingsJson(block.data()) : SettingsReport(block.data()));
  return 0;
}

}  // namespace

std::optional<int> RunConfigOptions(const std::vector<std::string>& args,
                                    program::ProgramHost& host) {
  const auto given = [&](std::string_view option) {
    return std::find(args.begin(), args.end(), option) != args.end();
  };
  if (!given("--show") && !given("--set")) return std::nullopt;
  const auto request = ParseRequest(args, host.Err());
  if (!request) return 2;
  return Carry(*request, host);
}

}  // namespace config
