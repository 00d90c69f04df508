// ZOVCFIG's arguments, any of them, run on a ZOV.EXE of its own: the options
// are taken only with --show or --set; every message is one line of printable
// ASCII, whatever an argument holds; a refusal writes nothing; --show and
// --dry-run never write; --show prints what the file holds and --set what it
// then holds; the order of the arguments does not change how the run ends.
//
// Input: the arguments, each ended by a NUL (a command line cannot hold one).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings_block.h"
#include "config/settings_report.h"
#include "fuzz_check.h"
#include "zovcfig_sandbox.h"

namespace {

std::vector<std::string> Arguments(std::string_view input) {
  std::vector<std::string> args;
  while (!input.empty() && args.size() < 16) {
    const size_t end = input.find('\0');
    args.emplace_back(input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  return args;
}

bool Given(const std::vector<std::string>& args, std::string_view option) {
  return std::find(args.begin(), args.end(), option) != args.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ZovcfigSandbox sandbox;
  const std::vector<std::string> args =
      Arguments(std::string_view(reinterpret_cast<const char*>(data), size));
  sandbox.Restore();
  const fuzz::ZovcfigSandbox::Run run = sandbox.RunOptions(args);
  const bool written = sandbox.Bytes() != sandbox.Placed();
  const std::string context = fuzz::ZovcfigSandbox::Described(args) + " ended with " +
                              (run.code ? std::to_string(*run.code) : "none") + ", out [" +
                              fuzz::Escaped(run.out) + "], err [" + fuzz::Escaped(run.err) + "]";

  const bool options = Given(args, "--show") || Given(args, "--set");
  fuzz::Check(run.code.has_value() == options, "the options are taken only with --show or --set",
              context);
  if (!run.code) return 0;
  fuzz::Check(*run.code >= 0 && *run.code <= 2, "the exit code is 0, 1 or 2", context);
  if (*run.code != 0) {
    fuzz::Check(run.out.empty() && run.err.starts_with("ZOVCFIG.EXE: "),
                "a refusal or failure says why on the error stream only", context);
    fuzz::Check(fuzz::IsOneLineOfPrintableAscii(run.err),
                "every message is one line of printable ASCII", context);
    fuzz::Check(!written, "a refusal or failure writes nothing", context);
  } else {
    fuzz::Check(run.err.empty(), "a run that is done says nothing on the error stream", context);
    if (!Given(args, "--set")) {
      fuzz::Check(!written, "--show writes nothing", context);
      const common::SettingsBlock block = sandbox.Block();
      fuzz::Check(run.out == (Given(args, "--json") ? config::SettingsJson(block.data())
                                                    : config::SettingsReport(block.data())),
                  "--show prints what the file holds", context);
    } else if (Given(args, "--dry-run")) {
      fuzz::Check(!written, "--dry-run writes nothing", context);
    } else if (Given(args, "--json")) {
      std::string after = config::SettingsJson(sandbox.Block().data());
      if (after.ends_with('\n')) after.pop_back();
      fuzz::Check(run.out.ends_with(", \"after\": " + after + "}\n"),
                  "--set --json gives what the file then holds as after", context);
      fuzz::Check((run.out.find("\"changed\": true") != std::string::npos) == written,
                  "--set --json says it changed the file exactly when it wrote", context);
    } else {
      fuzz::Check(run.out == config::SettingsReport(sandbox.Block().data()),
                  "--set prints what the file then holds", context);
    }
  }

  // The same arguments the other way round end the same way.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  sandbox.Restore();
  const fuzz::ZovcfigSandbox::Run other = sandbox.RunOptions(reversed);
  fuzz::Check(other.code == run.code, "the order of the arguments does not change the exit code",
              context + "; reversed, " + fuzz::ZovcfigSandbox::Described(reversed) +
                  " ended with " + (other.code ? std::to_string(*other.code) : "none") + ", err [" +
                  fuzz::Escaped(other.err) + "]");
  return 0;
}
