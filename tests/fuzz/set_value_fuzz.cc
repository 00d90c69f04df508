// The values of ZOVCFIG's --set, any of them, for each setting, on a ZOV.EXE
// of its own: a value taken writes only its own field, and only a value the
// setting allows, and --dry-run told exactly that change before; a value
// refused is named in one line of printable ASCII and writes nothing, and
// --dry-run refuses it alike; names and values are taken in either case.
//
// Input: a byte that picks the setting, then the value.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings_block.h"
#include "config/hot_key_choices.h"
#include "config/settings_report.h"
#include "fuzz_check.h"
#include "zovcfig_sandbox.h"

namespace {

using common::SettingsBlock;

struct Setting {
  std::string_view name;
  size_t offset, width;
};

constexpr std::array<Setting, 6> kSettings = {{
    {"popup", SettingsBlock::kPopupHotKeyOffset, 2},
    {"paste", SettingsBlock::kPasteHotKeyOffset, 2},
    {"modem", SettingsBlock::kModemPresentOffset, 1},
    {"port", SettingsBlock::kComPortOffset, 1},
    {"irq", SettingsBlock::kComIrqOffset, 1},
    {"dial", SettingsBlock::kDialPrefixOffset, 1 + SettingsBlock::kDialPrefixCapacity},
}};

bool InTable(const config::HotKeyTable& table, common::HotKeyCode code) {
  for (const config::HotKeyChoice& choice : table)
    if (choice.code == code) return true;
  return false;
}

// Whether the block holds for the setting a value that it allows.
bool Allowed(std::string_view name, const SettingsBlock& block) {
  if (name == "popup") return InTable(config::PopupKeyChoices, block.PopupHotKey());
  if (name == "paste") return InTable(config::PasteKeyChoices, block.PasteHotKey());
  if (name == "modem") return block.ModemPresent() <= 1;
  if (name == "port") return block.ComPort() >= 1 && block.ComPort() <= 4;
  if (name == "irq") return block.ComIrq() >= 1 && block.ComIrq() <= 15;
  return block.DialPrefix() == "ATDT" || block.DialPrefix() == "ATDP";
}

// The ASCII letters of text in the other case.
std::string CaseSwapped(std::string_view text) {
  std::string swapped(text);
  for (char& c : swapped) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return swapped;
}

// A block as a ZOV.EXE might hold it, where every setting can change.
SettingsBlock Loaded() {
  SettingsBlock block;
  block.SetPopupHotKey(0x1234);
  block.SetPasteHotKey(0x4321);
  block.SetModemPresent(7);
  block.SetComPort(9);
  block.SetComIrq(0);
  block.SetDialPrefix("X");
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ZovcfigSandbox sandbox(Loaded());
  if (size < 1) return 0;
  const Setting& setting = kSettings[data[0] % kSettings.size()];
  const std::string_view value(reinterpret_cast<const char*>(data + 1), size - 1);
  if (value.find('\0') != std::string_view::npos) return 0;  // no argument holds one
  const std::string arg = std::string(setting.name) + "=" + std::string(value);
  const SettingsBlock before =
      testing_support::BlockIn(sandbox.Placed(), fuzz::ZovcfigSandbox::kBlockOffset);

  sandbox.Restore();
  const auto dryRun = sandbox.RunOptions({"--set", "--dry-run", arg});
  const auto run = sandbox.RunOptions({"--set", arg});
  const SettingsBlock after = sandbox.Block();
  const std::string context =
      "--set [" + fuzz::Escaped(arg) + "] ended with " + std::to_string(run.code.value_or(-1)) +
      ", out [" + fuzz::Escaped(run.out) + "], err [" + fuzz::Escaped(run.err) +
      "]; --dry-run ended with " + std::to_string(dryRun.code.value_or(-1)) + ", out [" +
      fuzz::Escaped(dryRun.out) + "]";

  fuzz::Check(run.code == 0 || run.code == 2, "a value is taken or refused", context);
  fuzz::Check(dryRun.code == run.code && dryRun.err == run.err,
              "--dry-run takes and refuses the values that --set does", context);
  if (run.code == 2) {
    fuzz::Check(run.out.empty() && fuzz::IsOneLineOfPrintableAscii(run.err),
                "every message is one line of printable ASCII", context);
    fuzz::Check(sandbox.Bytes() == sandbox.Placed(), "a value refused writes nothing", context);
  } else {
    size_t changed = 0;
    while (changed < common::SettingsBlockSize &&
           (after.data()[changed] == before.data()[changed] ||
            (changed >= setting.offset && changed < setting.offset + setting.width)))
      ++changed;
    fuzz::Check(changed == common::SettingsBlockSize, "a value taken writes only its setting",
                [&] { return context + "; byte " + std::to_string(changed) + " changed"; });
    // A field that already meant the value may keep its bytes.
    const bool kept =
        std::equal(after.data() + setting.offset, after.data() + setting.offset + setting.width,
                   before.data() + setting.offset);
    fuzz::Check(kept || Allowed(setting.name, after), "a value written is one the setting allows",
                context);
    const std::string changes = config::SettingsChanges(before.data(), after.data());
    fuzz::Check(dryRun.out == (changes.empty() ? "Nothing would change.\n" : changes),
                "--dry-run tells the change that --set makes", context);
  }

  // Names and values in the other case.
  const std::string swapped = CaseSwapped(arg);
  sandbox.Restore();
  const auto other = sandbox.RunOptions({"--set", swapped});
  fuzz::Check(other.code == run.code && sandbox.Block().Bytes() == after.Bytes(),
              "names and values are taken in either case",
              context + "; [" + fuzz::Escaped(swapped) + "] ended with " +
                  std::to_string(other.code.value_or(-1)) + ", err [" + fuzz::Escaped(other.err) +
                  "]");
  return 0;
}
