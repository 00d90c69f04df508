// ZOVCFIG's options for scripts: --show, --show --json and --set on real files
// in temporary folders, compared with what the menus and the S key do.
#include "config/config_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/hot_key_choices.h"
#include "config/settings_report.h"
#include "config_run.h"
#include "test_host.h"
#include "tmux_session.h"

namespace config_test {
namespace {

using testing_support::TestHost;

// A run of the options on the drives of a ConfigRun (C:, current directory,
// ZOV.EXE there) with a host whose streams are kept.
struct OptionsRun {
  int Run(std::vector<std::string> args) {
    auto dos = config.drives.MakeDos();
    TestHost host(*dos);
    const auto code = config::RunConfigOptions(args, host);
    out = host.out.str();
    err = host.err.str();
    return code.value_or(-1);
  }
  ConfigRun config;
  std::string out, err;
};

// The loaded block with a data file path that reads well.
common::SettingsBlock ShownBlock() {
  common::SettingsBlock block = LoadedBlock();
  block.SetDataFilePath("C:\\PBOOK\\EXAMPLE.D@T");
  return block;
}

constexpr std::string_view kShownReport =
    "Data file:        C:\\PBOOK\\EXAMPLE.D@T\n"
    "Pop-up hot key:   0x0C19 CTRL-ALT-P\n"
    "Paste hot key:    0x0C1E CTRL-ALT-A\n"
    "Modem present:    yes\n"
    "Serial port:      COM3\n"
    "IRQ:              5\n"
    "Dial prefix:      ATDT\n";

TEST(ConfigOptions, LeavesOtherArgumentsToTheProgram) {
  OptionsRun run;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--help"}, {"--version"}, {"ZOV.EXE"}, {"--json"}}) {
    EXPECT_EQ(run.Run(args), -1) << (args.empty() ? "" : args[0]);
  }
}

TEST(ConfigOptions, ShowPrintsTheBlockOfZovExeInTheCurrentDirectory) {
  OptionsRun run;
  const Bytes file = run.config.PlaceExe(ShownBlock());
  EXPECT_EQ(run.Run({"--show"}), 0) << run.err;
  EXPECT_EQ(run.out, kShownReport);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.config.ExeBytes(), file);
  EXPECT_FALSE(run.config.ExeWritten());
}

// Showing only reads the file; setting needs to write it and is refused.
TEST(ConfigOptions, AReadOnlyZovExeIsShownButNotSet) {
  OptionsRun run;
  const Bytes file = run.config.PlaceExe(ShownBlock());
  fs::permissions(run.config.ExePath(), fs::perms::owner_read);
  EXPECT_EQ(run.Run({"--show"}), 0) << run.err;
  EXPECT_EQ(run.out, kShownReport);
  EXPECT_EQ(run.Run({"--set", "popup=B"}), 1);
  EXPECT_EQ(run.err, "ZOVCFIG.EXE: ZOV.EXE: cannot open it (error 5, access denied)\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.config.ExeBytes(), file);
  EXPECT_FALSE(run.config.ExeWritten());
}

TEST(ConfigOptions, ShowJsonNamesEveryField) {
  OptionsRun run;
  common::SettingsBlock block = LoadedBlock();
  block.SetDataFilePath("C:\\A \"B\"\\EXAMPLE.D@T");
  block.SetPasteHotKey(0x1234);  // in neither menu
  block.SetPopupHotKey(0x0A49);  // a paste code keeps its name
  run.config.PlaceExe(block);
  EXPECT_EQ(run.Run({"--show", "--json"}), 0) << run.err;
  EXPECT_EQ(
      run.out,
      "{\"data_file\": \"C:\\\\A \\\"B\\\"\\\\EXAMPLE.D@T\", "
      "\"popup_hot_key\": {\"code\": 2633, \"name\": \"ALT-LEFT SHIFT-PAGE UP\"}, "
      "\"paste_hot_key\": {\"code\": 4660, \"name\": null}, "
      "\"modem_present\": true, \"serial_port\": 3, \"irq\": 5, \"dial_prefix\": \"ATDT\"}\n");
}

TEST(ConfigOptions, FileIsAHostPath) {
  OptionsRun run;
  testing_support::TempDir elsewhere;
  const fs::path file = elsewhere / "copy of zov.exe";
  testing_support::WriteFile(file, MakeExeBytes(kExeSize, kBlockOffset, ShownBlock()));
  EXPECT_EQ(run.Run({"--show", file.string()}), 0) << run.err;
  EXPECT_EQ(run.out, kShownReport);
  EXPECT_EQ(run.Run({"--set", "irq=7", file.string()}), 0) << run.err;
  EXPECT_EQ(BlockIn(testing_support::ReadFile(file), kBlockOffset).ComIrq(), 7);
  // A link named here leads to its file, wherever that lies.
  testing_support::TempDir links;
  fs::create_symlink(file, links / "ZOV.EXE");
  EXPECT_EQ(run.Run({"--set", "irq=5", (links / "ZOV.EXE").string()}), 0) << run.err;
  EXPECT_EQ(BlockIn(testing_support::ReadFile(file), kBlockOffset).ComIrq(), 5);
}

// A file named on the command line is used whatever its host name, though DOS
// could hold none of these; a ZOV.EXE beside it is left alone.
TEST(ConfigOptions, FileOfANameDosCannotHold) {
  OptionsRun run;
  testing_support::TempDir elsewhere;
  const Bytes beside = MakeExeBytes(kExeSize, kBlockOffset, LoadedBlock());
  testing_support::WriteFile(elsewhere / "ZOV.EXE", beside);
  for (const std::string& name :
       {std::string("zov[1].exe"), std::string("con.exe"), std::string(77, 'z') + ".exe"}) {
    SCOPED_TRACE(name);
    const fs::path file = elsewhere / name;
    testing_support::WriteFile(file, MakeExeBytes(kExeSize, kBlockOffset, ShownBlock()));
    EXPECT_EQ(run.Run({"--show", file.string()}), 0) << run.err;
    EXPECT_EQ(run.out, kShownReport);
    EXPECT_EQ(run.Run({"--set", "irq=7", file.string()}), 0) << run.err;
    EXPECT_EQ(BlockIn(testing_support::ReadFile(file), kBlockOffset).ComIrq(), 7);
  }
  EXPECT_EQ(testing_support::ReadFile(elsewhere / "ZOV.EXE"), beside);
}

// The same changes through the menus and the S key, and through --set, give
// the same file, byte for byte.
TEST(ConfigOptions, SetWritesWhatTheMenusWrite) {
  struct Case {
    std::string keys;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"PBS", {"--set", "popup=B"}},
      {"AiS", {"--set", "paste=i"}},
      {"PHAFS", {"--set", "popup=alt-left shift-p", "paste=ALT-LEFT SHIFT- PAGE UP"}},
      {"PLS", {"--set", "popup=0x0c47"}},
      {"CNS", {"--set", "modem=no"}},
      {"CY4Y\b\b12\rTS", {"--set", "modem=yes", "port=4", "irq=12", "dial=tone"}},
      {"CY1NpS", {"--set", "dial=pulse", "port=1", "modem=YES"}},
      {"PGAAS", {"--set", "popup=g", "paste=a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ConfigRun menus;
    menus.PlaceExe();
    ASSERT_EQ(menus.Run(c.keys), 0);

    OptionsRun run;
    run.config.PlaceExe();
    ASSERT_EQ(run.Run(c.args), 0) << run.err;
    EXPECT_EQ(run.config.ExeBytes(), menus.ExeBytes());
    EXPECT_EQ(run.out, config::SettingsReport(BlockIn(menus.ExeBytes(), kBlockOffset).data()));
  }
}

TEST(ConfigOptions, EveryMenuRowCanBeNamedThreeWays) {
  for (const bool popup : {true, false}) {
    const config::HotKeyTable& table = popup ? config::PopupKeyChoices : config::PasteKeyChoices;
    const std::string name = popup ? "popup=" : "paste=";
    for (const config::HotKeyChoice& choice : table) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%04X", choice.code);
      for (const std::string& value :
           {std::string(1, choice.letter), std::string(choice.confirmation), std::string(hex)}) {
        SCOPED_TRACE(name + value);
        OptionsRun run;
        run.config.PlaceExe();
        ASSERT_EQ(run.Run({"--set", name + value}), 0) << run.err;
        const common::SettingsBlock block = BlockIn(run.config.ExeBytes(), kBlockOffset);
        EXPECT_EQ(popup ? block.PopupHotKey() : block.PasteHotKey(), choice.code);
      }
    }
  }
}

// Every refusal comes before the file is opened: nothing is written, even when
// other settings of the same call were good.
TEST(ConfigOptions, RefusesBadSettingsWithExitCode2) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--set", "popup=B", "port=5"}, "ZOVCFIG.EXE: port=5: port takes a number from 1 to 4\n"},
      {{"--set", "port=0"}, "ZOVCFIG.EXE: port=0: port takes a number from 1 to 4\n"},
      {{"--set", "irq=16"}, "ZOVCFIG.EXE: irq=16: irq takes a number from 1 to 15\n"},
      {{"--set", "irq=x"}, "ZOVCFIG.EXE: irq=x: irq takes a number from 1 to 15\n"},
      {{"--set", "modem=maybe"}, "ZOVCFIG.EXE: modem=maybe: modem takes yes or no\n"},
      {{"--set", "dial=fast"}, "ZOVCFIG.EXE: dial=fast: dial takes tone or pulse\n"},
      {{"--set", "colour=red"},
       "ZOVCFIG.EXE: colour=red: unknown setting; the settings are popup, paste, modem, port, irq "
       "and dial\n"},
      {{"--set", "popup=M"},
       "ZOVCFIG.EXE: popup=M: popup takes a letter A to L of its menu, the name shown for it "
       "(CTRL-ALT-P) or its code (0x0C19)\n"},
      // A paste code is no pop-up choice.
      {{"--set", "popup=0x0C1E"},
       "ZOVCFIG.EXE: popup=0x0C1E: popup takes a letter A to L of its menu, the name shown for it "
       "(CTRL-ALT-P) or its code (0x0C19)\n"},
      {{"--set", "paste=CTRL-ALT-P"},
       "ZOVCFIG.EXE: paste=CTRL-ALT-P: paste takes a letter A to L of its menu, the name shown for "
       "it (CTRL-ALT-A) or its code (0x0C1E)\n"},
      {{"--set"},
       "ZOVCFIG.EXE: --set needs at least one NAME=VALUE (popup, paste, modem, port, irq, dial)\n"},
      {{"--show", "A", "B"},
       "ZOVCFIG.EXE: A: not expected here; usage: ZOVCFIG.EXE --show [--json] [FILE] or "
       "ZOVCFIG.EXE --set NAME=VALUE... [FILE]\n"},
      {{"--set", "port=1", "--json"},
       "ZOVCFIG.EXE: --json: not expected here; usage: ZOVCFIG.EXE --show [--json] [FILE] or "
       "ZOVCFIG.EXE --set NAME=VALUE... [FILE]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    OptionsRun run;
    const Bytes file = run.config.PlaceExe();
    EXPECT_EQ(run.Run(c.args), 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.config.ExeBytes(), file);
    EXPECT_FALSE(run.config.ExeWritten());
  }
}

TEST(ConfigOptions, AFileItCannotUseEndsWithExitCode1) {
  struct Case {
    const char* what;
    std::function<void(ConfigRun&)> place;
    std::string err;
  };
  const Case cases[] = {
      {"no file", [](ConfigRun&) {},
       "ZOVCFIG.EXE: ZOV.EXE: cannot open it (error 2, file not found)\n"},
      {"no block",
       [](ConfigRun& run) {
         run.PlaceExeBytes(testing_support::MakeExeBytes(5000, 0, nullptr, 0));
       },
       "ZOVCFIG.EXE: ZOV.EXE: holds no settings block\n"},
      {"a block cut short by the end of the file",
       [](ConfigRun& run) { run.PlaceExe(LoadedBlock(), kExeSize, kExeSize - 700); },
       "ZOVCFIG.EXE: ZOV.EXE: cannot read its settings block (error 100, the file ends too "
       "soon)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--show"}, {"--set", "popup=B"}}) {
      OptionsRun run;
      c.place(run.config);
      const bool existed = fs::exists(run.config.ExePath());
      const Bytes before = existed ? run.config.ExeBytes() : Bytes{};
      EXPECT_EQ(run.Run(args), 1);
      EXPECT_EQ(run.err, c.err);
      EXPECT_EQ(run.out, "");
      if (existed) {
        EXPECT_EQ(run.config.ExeBytes(), before);
        EXPECT_FALSE(run.config.ExeWritten());
      }
    }
  }
}

TEST(ConfigOptions, AFailedStoreEndsWithExitCode1) {
  using testing_support::FaultyDos;
  const struct {
    const char* what;
    std::function<void(FaultyDos&, const fs::path& exe)> fault;
    std::string reason;
    bool grown;  // the file as the other program left it, 10 bytes longer
  } cases[] = {
      {"a write-protected disk",
       [](FaultyDos& faulty, const fs::path&) {
         faulty.FailNext(FaultyDos::Op::Write, dos::kWriteProtected);
       },
       "error 150, write-protected disk", false},
      {"a file changed after the load",
       [](FaultyDos& faulty, const fs::path& exe) {
         faulty.Before(FaultyDos::Op::IsFileAt, [exe](std::string_view) {
           std::ofstream(exe, std::ios::binary | std::ios::app) << "0123456789";
         });
       },
       "another program changed the file since it was read", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OptionsRun run;
    Bytes file = run.config.PlaceExe();
    if (c.grown) file.insert(file.end(), {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
    auto dos = run.config.drives.MakeDos();
    TestHost host(*dos);
    const fs::path exe = run.config.ExePath();
    host.hostFileFaults = [&](FaultyDos& faulty) { c.fault(faulty, exe); };
    EXPECT_EQ(config::RunConfigOptions({"--set", "popup=B", exe.string()}, host), 1);
    EXPECT_EQ(host.err.str(), "ZOVCFIG.EXE: " + exe.string() +
                                  ": Error storing configuration data (" + c.reason + ")\n");
    EXPECT_EQ(host.out.str(), "");
    EXPECT_EQ(run.config.ExeBytes(), file);
  }
}

// The program itself, with no terminal: the options need none.
TEST(ConfigOptions, TheProgramRunsThemWithoutATerminal) {
  testing_support::TempDir dir;
  const common::SettingsBlock defaults;
  testing_support::WriteFile(dir / "ZOV.EXE", MakeExeBytes(kExeSize, kBlockOffset, defaults));
  const std::string run = "cd " + testing_support::ShellQuoted(dir.path().string()) +
                          " && DOS_DRIVE_C=. " + ZOVCFIG_PROGRAM + " ";
  const auto set = testing_support::RunCommand(run + "--set popup=B </dev/null 2>&1");
  EXPECT_EQ(set.exitCode, 0) << set.out;
  EXPECT_NE(set.out.find("Pop-up hot key:   0x0647 CTRL-LEFT SHIFT-HOME\n"), std::string::npos)
      << set.out;
  const auto show = testing_support::RunCommand(run + "--show --json </dev/null 2>&1");
  EXPECT_EQ(show.exitCode, 0) << show.out;
  EXPECT_NE(
      show.out.find("\"popup_hot_key\": {\"code\": 1607, \"name\": \"CTRL-LEFT SHIFT-HOME\"}"),
      std::string::npos)
      << show.out;
  EXPECT_EQ(testing_support::RunCommand(run + "--set port=9 </dev/null 2>/dev/null").exitCode, 2);
  EXPECT_EQ(testing_support::RunCommand(run + "--show NONE.EXE </dev/null 2>/dev/null").exitCode,
            1);
  EXPECT_EQ(BlockIn(testing_support::ReadFile(dir / "ZOV.EXE"), kBlockOffset).PopupHotKey(),
            0x0647);
}

// Two programs setting one file at once take turns: both end well and each
// change is kept, every time. Each pair has a file of its own; the pairs run
// one after the other, the two of a pair at the same moment.
TEST(ConfigOptions, TwoSetsAtOnceKeepBothChanges) {
  constexpr int kPairs = 50;
  testing_support::TempDir dir;
  const common::SettingsBlock defaults;
  const Bytes original = MakeExeBytes(kExeSize, kBlockOffset, defaults);
  for (int i = 0; i < kPairs; ++i)
    testing_support::WriteFile(dir / std::to_string(i) / "ZOV.EXE", original);
  const std::string set = std::string(ZOVCFIG_PROGRAM) + " --set ";
  const std::string script =
      "cd " + testing_support::ShellQuoted(dir.path().string()) + " && for i in $(seq 0 " +
      std::to_string(kPairs - 1) + "); do " + set + "popup=B $i/ZOV.EXE >/dev/null 2>&1 & a=$!; " +
      set + "dial=pulse $i/ZOV.EXE >/dev/null 2>&1 & b=$!; wait $a; ra=$?; wait $b; " +
      "echo \"$i $ra $?\"; done </dev/null";
  const auto pairs = testing_support::RunCommand(script);
  ASSERT_EQ(pairs.exitCode, 0) << pairs.out;
  std::string expectedCodes;
  for (int i = 0; i < kPairs; ++i) expectedCodes += std::to_string(i) + " 0 0\n";
  EXPECT_EQ(pairs.out, expectedCodes);
  int lost = 0;
  for (int i = 0; i < kPairs; ++i) {
    const common::SettingsBlock block =
        BlockIn(testing_support::ReadFile(dir / std::to_string(i) / "ZOV.EXE"), kBlockOffset);
    if (block.PopupHotKey() != 0x0647 || block.DialPrefix() != "ATDP") ++lost;
  }
  EXPECT_EQ(lost, 0) << "pairs of " << kPairs << " that lost a change";
}

}  // namespace
}  // namespace config_test
