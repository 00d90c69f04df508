// What ZOVCFIG's --show and --show --json print, given back to --set, changes
// nothing: on any block, each setting as either prints it leaves the file's
// bytes as they were, or is refused in one line of printable ASCII, and so do
// all of the report's settings at once.
//
// Input: bytes laid over the end of a block, so that a short input is the
// settings themselves (the hot keys, the modem fields, the dial prefix); the
// identifier at the block's start stays.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings_block.h"
#include "fuzz_check.h"
#include "json_reader.h"
#include "zovcfig_sandbox.h"

namespace {

using common::SettingsBlock;
using common::SettingsBlockSize;

constexpr std::array<std::string_view, 6> kNames = {"popup", "paste", "modem",
                                                    "port",  "irq",   "dial"};
// Their lines in the report, after the data file's.
constexpr size_t kLabelWidth = 18;

// The NAME=VALUE arguments that say what the report says.
std::vector<std::string> FromReport(std::string_view report) {
  const std::vector<std::string> lines = fuzz::Lines(report);
  fuzz::Check(lines.size() == 7, "--show prints seven lines", fuzz::Escaped(report));
  std::vector<std::string> args;
  for (size_t i = 0; i < kNames.size(); ++i)
    args.push_back(std::string(kNames[i]) + "=" + lines[i + 1].substr(kLabelWidth));
  return args;
}

// The same from the JSON object.
std::vector<std::string> FromJson(std::string_view json) {
  const auto values = fuzz::JsonReader(json.substr(0, json.find('\n'))).Read();
  fuzz::Check(values.has_value(), "--show --json prints one JSON object", fuzz::Escaped(json));
  const auto value = [&](const std::string& name) {
    const auto it = values->find(name);
    fuzz::Check(it != values->end(), "--show --json names every setting",
                name + " missing in " + fuzz::Escaped(json));
    // Other values than strings come with a "=" before them.
    return it->second.starts_with("=") ? it->second.substr(1) : it->second;
  };
  return {"popup=" + value("popup_hot_key.code"),
          "paste=" + value("paste_hot_key.code"),
          "modem=" + value("modem_present"),
          "port=" + value("serial_port"),
          "irq=" + value("irq"),
          "dial=" + value("dial_prefix")};
}

// A block as a ZOV.EXE might hold it, every byte of it other than the defaults.
SettingsBlock Base() {
  SettingsBlock block;
  for (size_t i = common::IdSize; i < SettingsBlockSize; ++i)
    block.data()[i] = static_cast<uint8_t>(0x60 + (i * 7) % 0x60);
  block.SetDataFilePath("C:\\PBOOK\\EXAMPLE.D@T");
  block.SetModemPresent(1);
  block.SetComPort(3);
  block.SetComIrq(5);
  block.SetDialPrefix("ATDT");
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ZovcfigSandbox sandbox;
  SettingsBlock block = Base();
  const size_t over = std::min(size, SettingsBlockSize - common::IdSize);
  std::memcpy(block.data() + SettingsBlockSize - over, data, over);
  sandbox.Place(block);

  const auto shown = sandbox.RunOptions({"--show"});
  // The bytes laid over may make a second identifier, whose block the file
  // cannot hold whole; no setting of such a file can be shown.
  if (shown.code != 0) return 0;
  const auto json = sandbox.RunOptions({"--show", "--json"});
  fuzz::Check(json.code == 0, "--show --json shows what --show shows", fuzz::Escaped(json.err));

  std::vector<std::string> args = FromReport(shown.out);
  const std::vector<std::string> fromJson = FromJson(json.out);
  args.insert(args.end(), fromJson.begin(), fromJson.end());
  const auto context = [&] {
    return "--show printed [" + fuzz::Escaped(shown.out) + "], --show --json [" +
           fuzz::Escaped(json.out) + "]";
  };
  std::vector<std::string> together = {"--set"};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::vector<std::string> set = {"--set", args[i]};
    const auto run = sandbox.RunOptions(set);
    const auto ran = [&] {
      return context() + "; " + fuzz::ZovcfigSandbox::Described(set) + " ended with " +
             std::to_string(run.code.value_or(-1)) + ", err [" + fuzz::Escaped(run.err) + "]";
    };
    fuzz::Check(sandbox.Bytes() == sandbox.Placed(),
                "what --show prints, given to --set, leaves the block's bytes as they were", ran);
    fuzz::Check(run.code == 0 || run.code == 2, "a value shown is taken or refused", ran);
    if (run.code == 2) {
      fuzz::Check(fuzz::IsOneLineOfPrintableAscii(run.err),
                  "every message is one line of printable ASCII", ran);
    } else if (i < kNames.size()) {
      together.push_back(args[i]);
    }
    sandbox.Restore();
  }
  if (together.size() > 1) {
    const auto run = sandbox.RunOptions(together);
    fuzz::Check(run.code == 0 && sandbox.Bytes() == sandbox.Placed(),
                "the settings --show prints, given to --set at once, change nothing", [&] {
                  return context() + "; " + fuzz::ZovcfigSandbox::Described(together) +
                         " ended with " + std::to_string(run.code.value_or(-1));
                });
  }
  return 0;
}
