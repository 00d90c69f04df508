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
  // Each call gets a fresh DOS and host, so out and err hold the text of that call alone, while
  // the files in config stay as the last call left them. A result of -1 means RunConfigOptions
  // gave no exit code and left the arguments to the program; the codes it does give here are 0, 1
  // and 2.
  int Run(std::vector<std::string> args) {
    // Declared before the host that is built on it, so it is destroyed after the host.
    auto dos = config.drives.MakeDos();
    TestHost host(*dos);
    const auto code = config::RunConfigOptions(args, host);
    out = host.out.str();
    err = host.err.str();
    return code.value_or(-1);
  }
  // Shared by every Run of one OptionsRun, so a test can set a value and then show it, or place
  // another file between two calls.
  ConfigRun config;
  std::string out, err;
};

// "[--set] [irq=7 ]" for a failure's trace: blanks in an argument show.
std::string Bracketed(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += "[" + arg + "] ";
  return text;
}

// The loaded block with a data file path that reads well.
common::SettingsBlock ShownBlock() {
  common::SettingsBlock block = LoadedBlock();
  block.SetDataFilePath("C:\\PBOOK\\EXAMPLE.D@T");
  return block;
}

// Each value starts at column 18, counted from 0, whatever the length of its label: "IRQ:" is
// followed by 14 blanks and "Pop-up hot key:" by 3. A changed label or column in the report has to
// be changed here too.
constexpr std::string_view kShownReport =
    "Data file:        C:\\PBOOK\\EXAMPLE.D@T\n"
    "Pop-up hot key:   0x0C19 CTRL-ALT-P\n"
    "Paste hot key:    0x0C1E CTRL-ALT-A\n"
    "Modem present:    yes\n"
    "Serial port:      COM3\n"
    "IRQ:              5\n"
    "Dial prefix:      ATDT\n";

// --json and --dry-run alone do not count as the options; they need --show or --set beside them.
// No ZOV.EXE is placed, so a run that tried to open it would end with 1 and not with -1.
TEST(ConfigOptions, LeavesOtherArgumentsToTheProgram) {
  OptionsRun run;
  // The first element spells out its type because the loop deduces the list's element type from
  // it; the bare braces after it cannot supply one.
  for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                               {"--help"},
                                               {"--version"},
                                               {"ZOV.EXE"},
                                               {"--json"},
                                               {"--dry-run"}}) {
    // The empty list has no args[0] to print, hence the test before it.
    EXPECT_EQ(run.Run(args), -1) << (args.empty() ? "" : args[0]);
  }
}

TEST(ConfigOptions, ShowPrintsTheBlockOfZovExeInTheCurrentDirectory) {
  OptionsRun run;
  // PlaceExe returns the bytes it placed, which are compared with the file again after the run.
  const Bytes file = run.config.PlaceExe(ShownBlock());
  EXPECT_EQ(run.Run({"--show"}), 0) << run.err;
  EXPECT_EQ(run.out, kShownReport);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.config.ExeBytes(), file);
  // Equal bytes alone would not show a rewrite with the same content, so this is checked as well.
  EXPECT_FALSE(run.config.ExeWritten());
}

// Showing only reads the file; setting needs to write it and is refused.
TEST(ConfigOptions, AReadOnlyZovExeIsShownButNotSet) {
  OptionsRun run;
  const Bytes file = run.config.PlaceExe(ShownBlock());
  // Leaves the owner's read right and takes away every other, which is enough for --show and for a
  // dry run but not for a store.
  fs::permissions(run.config.ExePath(), fs::perms::owner_read);
  EXPECT_EQ(run.Run({"--show"}), 0) << run.err;
  EXPECT_EQ(run.out, kShownReport);
  // Exit code 1 stands for trouble with the file; a setting that cannot be understood would give
  // 2, but popup=B is a good one.
  EXPECT_EQ(run.Run({"--set", "popup=B"}), 1);
  EXPECT_EQ(run.err, "ZOVCFIG.EXE: ZOV.EXE: cannot open it (error 5, access denied)\n");
  EXPECT_EQ(run.out, "");
  // A dry run writes nothing, so it needs no write access either.
  EXPECT_EQ(run.Run({"--set", "--dry-run", "irq=7"}), 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "IRQ:              5 -> 7\n");
  EXPECT_EQ(run.config.ExeBytes(), file);
  EXPECT_FALSE(run.config.ExeWritten());
}

// The quotes and backslashes in the path test the escaping. Codes are printed in decimal, 0x0A49
// as 10 * 256 + 73 = 2633 and 0x1234 as 4660. A code that neither menu has gets the name null,
// without quotes.
TEST(ConfigOptions, ShowJsonNamesEveryField) {
  OptionsRun run;
  common::SettingsBlock block = LoadedBlock();
  block.SetDataFilePath("C:\\A \"B\"\\EXAMPLE.D@T");
  block.SetPasteHotKey(0x1234);  // in neither menu
  block.SetPopupHotKey(0x0A49);  // a paste code keeps its name
  run.config.PlaceExe(block);
  EXPECT_EQ(run.Run({"--show", "--json"}), 0) << run.err;
  // The text is escaped twice: four backslashes in this source are two in the JSON and one in the
  // path.
  EXPECT_EQ(
      run.out,
      "{\"data_file\": \"C:\\\\A \\\"B\\\"\\\\EXAMPLE.D@T\", "
      "\"popup_hot_key\": {\"code\": 2633, \"name\": \"ALT-LEFT SHIFT-PAGE UP\"}, "
      "\"paste_hot_key\": {\"code\": 4660, \"name\": null}, "
      "\"modem_present\": true, \"serial_port\": 3, \"irq\": 5, \"dial_prefix\": \"ATDT\"}\n");
}

// Nothing is placed in the run's own folder, so a run that ignored FILE would fail to find
// ZOV.EXE. The name has blanks in it and is still one argument.
TEST(ConfigOptions, FileIsAHostPath) {
  OptionsRun run;
  testing_support::TempDir elsewhere;
  const fs::path file = elsewhere / "copy of zov.exe";
  testing_support::WriteFile(file, MakeExeBytes(kExeSize, kBlockOffset, ShownBlock()));
  EXPECT_EQ(run.Run({"--show", file.string()}), 0) << run.err;
  EXPECT_EQ(run.out, kShownReport);
  EXPECT_EQ(run.Run({"--set", "irq=7", file.string()}), 0) << run.err;
  // Reads the file straight from the disk, so the check does not rest on what --set printed.
  EXPECT_EQ(BlockIn(testing_support::ReadFile(file), kBlockOffset).ComIrq(), 7);
  // A link named here leads to its file, wherever that lies.
  testing_support::TempDir links;
  fs::create_symlink(file, links / "ZOV.EXE");
  // The value goes back from 7 to 5, so the earlier set cannot satisfy the check below. That check
  // reads the target: had the link been replaced by a new file, the target would still hold 7.
  EXPECT_EQ(run.Run({"--set", "irq=5", (links / "ZOV.EXE").string()}), 0) << run.err;
  EXPECT_EQ(BlockIn(testing_support::ReadFile(file), kBlockOffset).ComIrq(), 5);
}

// A path means what the kernel makes of it: "link/../ZOV.EXE" is the ZOV.EXE
// above the link's target, the file cat reads, not the one beside the link
// that the text seems to name.
TEST(ConfigOptions, FileIsThePathAsTheKernelFindsIt) {
  OptionsRun run;
  testing_support::TempDir dir;
  fs::create_directories(dir / "real/sub");
  fs::create_symlink(dir / "real/sub", dir / "link");
  // Both files start with the same bytes, so the set succeeds on either one and the two checks
  // after it tell which was written.
  const Bytes beside = MakeExeBytes(kExeSize, kBlockOffset, ShownBlock());
  testing_support::WriteFile(dir / "ZOV.EXE", beside);
  testing_support::WriteFile(dir / "real/ZOV.EXE", beside);
  // The kernel follows link to real/sub, and ".." from there is real, which gives real/ZOV.EXE.
  // Tidying the text first would drop "link/.." and give the file beside the link. Joining paths
  // with / does no such tidying, so the argument keeps its "..".
  const std::string named = (dir / "link/../ZOV.EXE").string();
  EXPECT_EQ(run.Run({"--set", "port=4", named}), 0) << run.err;
  EXPECT_EQ(BlockIn(testing_support::ReadFile(dir / "real/ZOV.EXE"), kBlockOffset).ComPort(), 4);
  EXPECT_EQ(testing_support::ReadFile(dir / "ZOV.EXE"), beside) << "the file beside the link";
  // The path now ends in ".." and names no file. It is refused with 1, as trouble with the file,
  // since the arguments themselves are well formed.
  EXPECT_EQ(run.Run({"--set", "port=2", named + "/.."}), 1) << "no file's name";
}

// A file named on the command line is used whatever its host name, though DOS
// could hold none of these; a ZOV.EXE beside it is left alone.
TEST(ConfigOptions, FileOfANameDosCannotHold) {
  OptionsRun run;
  testing_support::TempDir elsewhere;
  // This block has another data file path than the one in the named file, so a --show that read
  // the neighbour would print a different report.
  const Bytes beside = MakeExeBytes(kExeSize, kBlockOffset, LoadedBlock());
  testing_support::WriteFile(elsewhere / "ZOV.EXE", beside);
  // The names hold brackets, the name of a DOS device, and 77 + 4 = 81 characters.
  for (const std::string& name :
       {std::string("zov[1].exe"), std::string("con.exe"), std::string(77, 'z') + ".exe"}) {
    SCOPED_TRACE(name);
    const fs::path file = elsewhere / name;
    // The file is written anew for each name with IRQ 5, so the 7 checked below comes from this
    // turn's set.
    testing_support::WriteFile(file, MakeExeBytes(kExeSize, kBlockOffset, ShownBlock()));
    EXPECT_EQ(run.Run({"--show", file.string()}), 0) << run.err;
    EXPECT_EQ(run.out, kShownReport);
    EXPECT_EQ(run.Run({"--set", "irq=7", file.string()}), 0) << run.err;
    EXPECT_EQ(BlockIn(testing_support::ReadFile(file), kBlockOffset).ComIrq(), 7);
  }
  // Checked after the loop, so it covers the shows and sets of all three names.
  EXPECT_EQ(testing_support::ReadFile(elsewhere / "ZOV.EXE"), beside);
}

// The same changes through the menus and the S key, and through --set, give
// the same file, byte for byte.
TEST(ConfigOptions, SetWritesWhatTheMenusWrite) {
  // The keys are typed into the menus of one run and the arguments given to another. In
  // "CY4Y\b\b12\rTS" two backspaces come before 12 and Enter behind it; "CY1NpS" has N where the
  // other has its second Y, and its --set names no irq.
  struct Case {
    std::string keys;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"PBS", {"--set", "popup=B"}},
      {"AiS", {"--set", "paste=i"}},
      {"PHAFS", {"--set", "popup=alt-left shift-p", "paste=ALT-LEFT SHIFT- PAGE UP"}},
      {"PLS", {"--set", "popup=0x0c47"}},
      {"PGS", {"--set", "popup=0X0C19"}},
      {"PLS", {"--set", "popup=0X0C47 ctrl-alt-home"}},
      {"CY4Y\b\b12\rTS", {"--set", "modem=yes", "port=04", "irq=00012", "dial=tone"}},
      {"CNS", {"--set", "modem=no"}},
      {"CY4Y\b\b12\rTS", {"--set", "modem=yes", "port=4", "irq=12", "dial=tone"}},
      {"CY1NpS", {"--set", "dial=pulse", "port=1", "modem=YES"}},
      {"PGAAS", {"--set", "popup=g", "paste=a"}},
      // Names and values in either case, values as --show prints them.
      {"PBS", {"--set", "POPUP=B"}},
      {"CY1NpS", {"--set", "Dial=ATDP", "PORT=com1", "Modem=True"}},
      {"CNS", {"--set", "modem=FALSE"}},
      {"CY4Y\b\b12\rTS", {"--set", "dial=atdt", "port=COM4", "Irq=12", "modem=yes"}},
  };
  // Both sides start from the same default file in folders of their own, so equal bytes at the end
  // mean equal edits. ASSERT stops the test when a run fails, since comparing the files would then
  // say little.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ConfigRun menus;
    menus.PlaceExe();
    ASSERT_EQ(menus.Run(c.keys), 0);

    OptionsRun run;
    run.config.PlaceExe();
    ASSERT_EQ(run.Run(c.args), 0) << run.err;
    EXPECT_EQ(run.config.ExeBytes(), menus.ExeBytes());
    // The report printed by --set is compared with one made from the file the menus wrote, so a
    // wrong report cannot agree with itself.
    EXPECT_EQ(run.out, config::SettingsReport(BlockIn(menus.ExeBytes(), kBlockOffset).data()));
  }
}

TEST(ConfigOptions, EveryMenuRowCanBeNamedAsTheMenuAndShowNameIt) {
  // The two menus have separate tables, so each is walked with its own setting name and checked
  // against its own field of the block.
  for (const bool popup : {true, false}) {
    const config::HotKeyTable& table = popup ? config::PopupKeyChoices : config::PasteKeyChoices;
    const std::string name = popup ? "popup=" : "paste=";
    for (const config::HotKeyChoice& choice : table) {
      // "0x0C19" takes 6 characters and the closing zero a seventh, so 8 hold any 16-bit code.
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%04X", choice.code);
      // One row can be named in five ways: its letter, its name, its code in hex, its code in
      // decimal, and code and name together as --show prints them. For the row of 0x0C19 in the
      // pop-up menu these include 3097 and "0x0C19 CTRL-ALT-P".
      for (const std::string& value :
           {std::string(1, choice.letter), std::string(choice.confirmation), std::string(hex),
            std::to_string(choice.code),
            std::string(hex) + " " + std::string(choice.confirmation)}) {
        SCOPED_TRACE(name + value);
        // A new file for each spelling, so a code stored under the spelling before it cannot make
        // this one pass.
        OptionsRun run;
        run.config.PlaceExe();
        ASSERT_EQ(run.Run({"--set", name + value}), 0) << run.err;
        const common::SettingsBlock block = BlockIn(run.config.ExeBytes(), kBlockOffset);
        EXPECT_EQ(popup ? block.PopupHotKey() : block.PasteHotKey(), choice.code);
      }
    }
  }
}

// What --show and --show --json print of a field, after its label or key.
std::string ShownValue(const std::string& report, const std::string& label) {
  const size_t at = report.find(label);
  // EXPECT and not ASSERT, because ASSERT returns without a value and so works in void functions
  // only.
  EXPECT_NE(at, std::string::npos) << label << " in " << report;
  // A newline is not a blank, so the search stops there when the field is empty, and the value
  // comes out empty instead of being taken from the next line.
  const size_t begin = report.find_first_not_of(' ', at + label.size());
  return report.substr(begin, report.find('\n', begin) - begin);
}
// The key is searched for with its quotes, colon and blank. A caller reaches into a nested object
// by passing the text between: popup_hot_key": {"code finds the code inside the pop-up object, not
// the one of the paste key, which has the same name.
std::string JsonValue(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\": ");
  EXPECT_NE(at, std::string::npos) << key << " in " << json;
  // The 4 counts the two quotes, the colon and the blank around the key.
  const size_t begin = at + key.size() + 4;
  // The value ends at the first comma or closing brace, so this suits numbers, true, false and
  // strings that hold neither character.
  std::string value = json.substr(begin, json.find_first_of(",}", begin) - begin);
  // Takes off the quotes of a string, so "ATDT" comes out as four letters and an empty string as
  // nothing.
  return value.front() == '"' ? value.substr(1, value.size() - 2) : value;
}

// A script may feed back whatever --show or --show --json printed.
TEST(ConfigOptions, SetTakesBackWhatShowPrints) {
  // Differs from LoadedBlock in each of the six fields that --set can change. The data file path
  // is the same in both, because --set has no name for it and could not bring it back.
  common::SettingsBlock other = LoadedBlock();
  other.SetPopupHotKey(0x0A19);
  other.SetPasteHotKey(0x0A49);
  other.SetModemPresent(0);
  other.SetComPort(1);
  other.SetComIrq(12);
  other.SetDialPrefix("ATDP");
  for (const bool json : {false, true}) {
    // Going both ways makes each field take both of its values, so none can pass merely because it
    // already held the right one.
    for (const auto& [from, to] :
         {std::pair{LoadedBlock(), other}, std::pair{other, LoadedBlock()}}) {
      OptionsRun run;
      // These bytes are the goal: the run shows this file, then the other block takes its place,
      // and the printed values must bring it back.
      const Bytes wanted = run.config.PlaceExe(from);
      ASSERT_EQ(run.Run(json ? std::vector<std::string>{"--show", "--json"}
                             : std::vector<std::string>{"--show"}),
                0)
          << run.err;
      // Refers to run.out, which the next Run overwrites. The arguments are copied out of it
      // before that.
      const std::string& o = run.out;
      const std::vector<std::string> args =
          json ? std::vector<std::string>{"--set",
                                          "popup=" + JsonValue(o, "popup_hot_key\": {\"code"),
                                          "paste=" + JsonValue(o, "paste_hot_key\": {\"code"),
                                          "modem=" + JsonValue(o, "modem_present"),
                                          "port=" + JsonValue(o, "serial_port"),
                                          "irq=" + JsonValue(o, "irq"),
                                          "dial=" + JsonValue(o, "dial_prefix")}
               : std::vector<std::string>{"--set",
                                          "popup=" + ShownValue(o, "Pop-up hot key:"),
                                          "paste=" + ShownValue(o, "Paste hot key:"),
                                          "modem=" + ShownValue(o, "Modem present:"),
                                          "port=" + ShownValue(o, "Serial port:"),
                                          "irq=" + ShownValue(o, "IRQ:"),
                                          "dial=" + ShownValue(o, "Dial prefix:")};
      SCOPED_TRACE(Bracketed(args));
      // Puts the opposite block in place of the one just shown, so every setting in args has
      // something to change.
      run.config.PlaceExe(to);
      ASSERT_EQ(run.Run(args), 0) << run.err;
      EXPECT_EQ(run.config.ExeBytes(), wanted);
    }
  }
}

// A block another program wrote may hold what neither menu writes. Whatever
// --show or --show --json prints of it, --set takes back without changing a
// byte (and a dry run finds nothing to change), or refuses with the line that
// says what the setting takes, before the file is opened.
TEST(ConfigOptions, SetOfWhatShowPrintsLeavesTheBytesOrSaysWhyNot) {
  // These texts end without a newline, which the check below adds. The constants of the same names
  // further down in the file carry their own.
  const std::string kModemTakes = "modem takes yes or no (or true or false)";
  const std::string kPortTakes = "port takes a number from 1 to 4 (or COM1 to COM4)";
  const std::string kIrqTakes = "irq takes a number from 1 to 15";
  const std::string kDialTakes = "dial takes tone or pulse (or ATDT or ATDP)";
  const std::string kPopupTakes =
      "popup takes a letter A to L of its menu, the name shown for it (CTRL-ALT-P) or its code "
      "(0x0C19 or 3097)";
  const std::string kPasteTakes =
      "paste takes a letter A to L of its menu, the name shown for it (CTRL-ALT-A) or its code "
      "(0x0C1E or 3102)";
  // The text and JSON forms have a refusal each because they can differ. For a modem byte of 2,
  // what --show prints is refused, while the JSON value is taken back and the byte stays 2.
  struct Case {
    const char* what;
    std::function<void(common::SettingsBlock&)> write;
    std::string name, label, key;
    std::string textTakes = {}, jsonTakes = {};  // empty: taken back unchanged
  };
  using B = common::SettingsBlock;
  // Writes a raw byte into the block, for values such as port 5 or IRQ 255. The inner lambda
  // copies offset and value, because it is called after this one has returned and its parameters
  // are gone.
  const auto byte = [](size_t offset, uint8_t value) {
    return [=](B& b) { b.data()[offset] = value; };
  };
  // A value that already means the same must not be rewritten in its usual spelling: a block
  // holding "atdt" keeps its small letters after dial=atdt, and one holding "tone" is not turned
  // into "ATDT".
  const Case cases[] = {
      {"a lower-case tone prefix", [](B& b) { b.SetDialPrefix("atdt"); }, "dial",
       "Dial prefix:", "dial_prefix"},
      {"a mixed-case pulse prefix", [](B& b) { b.SetDialPrefix("AtDp"); }, "dial",
       "Dial prefix:", "dial_prefix"},
      {"a prefix spelt as the method", [](B& b) { b.SetDialPrefix("tone"); }, "dial",
       "Dial prefix:", "dial_prefix"},
      {"a prefix with bytes behind its length",
       [](B& b) {
         // The longer prefix comes first so that its tail stays behind the shorter one. Rewriting
         // the field for an unchanged dial=ATDT could disturb those bytes, and the comparison at
         // the end would show it.
         b.SetDialPrefix("ATDT9,,,");
         b.SetDialPrefix("ATDT");
       },
       "dial", "Dial prefix:", "dial_prefix"},
      {"a prefix with a dial-out digit", [](B& b) { b.SetDialPrefix("ATDT9W"); }, "dial",
       "Dial prefix:", "dial_prefix", kDialTakes, kDialTakes},
      {"an empty prefix", [](B& b) { b.SetDialPrefix(""); }, "dial", "Dial prefix:", "dial_prefix",
       kDialTakes, kDialTakes},
      {"a modem byte of 2", byte(B::kModemPresentOffset, 2), "modem",
       "Modem present:", "modem_present", kModemTakes},
      {"a modem byte of 255", byte(B::kModemPresentOffset, 255), "modem",
       "Modem present:", "modem_present", kModemTakes},
      {"no modem", byte(B::kModemPresentOffset, 0), "modem", "Modem present:", "modem_present"},
      {"port 0", byte(B::kComPortOffset, 0), "port", "Serial port:", "serial_port", kPortTakes,
       kPortTakes},
      {"port 5", byte(B::kComPortOffset, 5), "port", "Serial port:", "serial_port", kPortTakes,
       kPortTakes},
      {"port 4", byte(B::kComPortOffset, 4), "port", "Serial port:", "serial_port"},
      {"IRQ 0", byte(B::kComIrqOffset, 0), "irq", "IRQ:", "irq", kIrqTakes, kIrqTakes},
      {"IRQ 16", byte(B::kComIrqOffset, 16), "irq", "IRQ:", "irq", kIrqTakes, kIrqTakes},
      {"IRQ 255", byte(B::kComIrqOffset, 255), "irq", "IRQ:", "irq", kIrqTakes, kIrqTakes},
      {"IRQ 15", byte(B::kComIrqOffset, 15), "irq", "IRQ:", "irq"},
      {"a pop-up key in neither menu", [](B& b) { b.SetPopupHotKey(0x1234); }, "popup",
       "Pop-up hot key:", "popup_hot_key\": {\"code", kPopupTakes, kPopupTakes},
      {"a paste key as the pop-up key", [](B& b) { b.SetPopupHotKey(0x0C1E); }, "popup",
       "Pop-up hot key:", "popup_hot_key\": {\"code", kPopupTakes, kPopupTakes},
      {"a pop-up key as the paste key", [](B& b) { b.SetPasteHotKey(0x0C19); }, "paste",
       "Paste hot key:", "paste_hot_key\": {\"code", kPasteTakes, kPasteTakes},
      {"a paste key of two words", [](B& b) { b.SetPasteHotKey(0x0A49); }, "paste",
       "Paste hot key:", "paste_hot_key\": {\"code"},
  };
  for (const Case& c : cases) {
    for (const bool json : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (json ? ", --show --json" : ", --show"));
      // Made anew for each form, so the JSON turn does not start from a file that the text turn
      // has set.
      OptionsRun run;
      common::SettingsBlock block = LoadedBlock();
      c.write(block);
      const Bytes file = run.config.PlaceExe(block);
      ASSERT_EQ(run.Run(json ? std::vector<std::string>{"--show", "--json"}
                             : std::vector<std::string>{"--show"}),
                0)
          << run.err;
      // Built from what was printed and not from the case, so the test follows the output itself.
      // An empty prefix gives "dial=" with nothing behind it.
      const std::string setting =
          c.name + "=" + (json ? JsonValue(run.out, c.key) : ShownValue(run.out, c.label));
      const std::string& takes = json ? c.jsonTakes : c.textTakes;
      SCOPED_TRACE(setting);
      if (takes.empty()) {
        // The dry run has to come first: after a real set that wrongly changed the bytes, it would
        // find nothing left to change and pass.
        ASSERT_EQ(run.Run({"--set", "--dry-run", setting}), 0) << run.err;
        EXPECT_EQ(run.out, "Nothing would change.\n");
        ASSERT_EQ(run.Run({"--set", setting}), 0) << run.err;
      } else {
        // Exit code 2 says the setting was refused for its value, although that value came from
        // the program's own output.
        EXPECT_EQ(run.Run({"--set", setting}), 2);
        EXPECT_EQ(run.err, "ZOVCFIG.EXE: " + setting + ": " + takes + "\n");
        EXPECT_FALSE(run.config.ExeWritten());
      }
      // Holds for both branches, the value taken back and the value refused.
      EXPECT_EQ(run.config.ExeBytes(), file);
    }
  }
}

TEST(ConfigOptions, OptionsAndArgumentsComeInAnyOrder) {
  // The expected outputs come from runs with the usual order of arguments. Here the order of the
  // runs matters: the real set comes last, because it turns IRQ 5 into 7, and a dry run after it
  // would report no change.
  OptionsRun reference;
  reference.config.PlaceExe(ShownBlock());
  ASSERT_EQ(reference.Run({"--show", "--json"}), 0);
  const std::string json = reference.out;
  ASSERT_EQ(reference.Run({"--set", "--dry-run", "irq=7"}), 0);
  const std::string dryRun = reference.out;
  ASSERT_EQ(reference.Run({"--set", "irq=7"}), 0);
  const std::string set = reference.out;
  const Bytes setBytes = reference.config.ExeBytes();

  // FILE stands for the path of the run's ZOV.EXE.
  const std::string file = "FILE";
  // The expected output is held by reference, so that a case can later be recognised as a set by
  // the address of its string.
  const struct {
    std::vector<std::string> args;
    const std::string& out;
  } cases[] = {
      {{"--json", "--show"}, json},
      {{file, "--json", "--show"}, json},
      {{"--json", file, "--show"}, json},
      {{"--show", file, "--json"}, json},
      {{"irq=7", "--set"}, set},
      {{file, "irq=7", "--set"}, set},
      {{"--set", file, "IRQ=7"}, set},
      {{"irq=7", "--dry-run", "--set"}, dryRun},
      {{"--dry-run", file, "irq=7", "--set"}, dryRun},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Bracketed(c.args));
    OptionsRun run;
    run.config.PlaceExe(ShownBlock());
    // The cases are const and the path of ZOV.EXE is known only once this run's folder exists, so
    // the word FILE is replaced in a copy.
    std::vector<std::string> args = c.args;
    for (std::string& arg : args)
      if (arg == file) arg = run.config.ExePath().string();
    ASSERT_EQ(run.Run(args), 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    // Compares addresses, not texts: the cases that point at the output of the real set must have
    // changed the file, and the others must not have written it.
    if (&c.out == &set) {
      EXPECT_EQ(run.config.ExeBytes(), setBytes);
    } else {
      EXPECT_FALSE(run.config.ExeWritten());
    }
  }
}

// A dry run prints the fields that would change and leaves the file's bytes
// and its time as they were.
TEST(ConfigOptions, DryRunPrintsWhatWouldChangeAndWritesNothing) {
  // The lines come in the order of the report, whatever the order of the arguments: with
  // dial=pulse before paste=B, the paste key is still printed first. A setting that already holds,
  // such as port=3, gets no line.
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"popup=B", "irq=7"},
       "Pop-up hot key:   0x0C19 CTRL-ALT-P -> 0x0647 CTRL-LEFT SHIFT-HOME\n"
       "IRQ:              5 -> 7\n"},
      {{"modem=no", "port=3", "dial=pulse", "paste=B"},
       "Paste hot key:    0x0C1E CTRL-ALT-A -> 0x0C2C CTRL-ALT-Z\n"
       "Modem present:    yes -> no\n"
       "Dial prefix:      ATDT -> ATDP\n"},
      // The last of two values for one field counts, as in a set.
      {{"irq=7", "irq=9"}, "IRQ:              5 -> 9\n"},
      {{"port=3", "popup=G", "modem=yes"}, "Nothing would change.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    OptionsRun run;
    // The shown block has port 3, IRQ 5, a modem, ATDT and the pop-up key of row G, which are the
    // old values in the expected lines.
    const Bytes file = run.config.PlaceExe(ShownBlock());
    std::vector<std::string> args = {"--set", "--dry-run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(run.Run(args), 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.config.ExeBytes(), file);
    EXPECT_FALSE(run.config.ExeWritten());
  }
}

// Values that already hold are not written again: the file keeps its time,
// and --json says whether anything changed, with the settings before and after.
TEST(ConfigOptions, SetJsonSaysWhatChangedAndAnUnchangedSetWritesNothing) {
  // The expected objects are made with SettingsJson, so this test checks the frame around them and
  // the choice of before and after, while the form of the fields is checked by the --show --json
  // test.
  const std::string before = config::SettingsJson(ShownBlock().data());
  common::SettingsBlock popupB = ShownBlock();
  // Index 1 is the second row of the menu, the one that popup=B names.
  popupB.SetPopupHotKey(config::PopupKeyChoices[1].code);
  const std::string after = config::SettingsJson(popupB.data());
  // Cuts off the last character, the newline that ends the JSON text, so that the object can stand
  // inside another one.
  const auto object = [](std::string_view json) {
    return std::string(json.substr(0, json.size() - 1));
  };
  // On a dry run "after" shows the settings as they would become, so changed can be true although
  // nothing is written.
  const auto expected = [&](bool dryRun, bool changed, const std::string& now) {
    return std::string("{\"dry_run\": ") + (dryRun ? "true" : "false") +
           ", \"changed\": " + (changed ? "true" : "false") + ", \"before\": " + object(before) +
           ", \"after\": " + object(now) + "}\n";
  };
  // Whether the file is written is kept apart from the output: a dry run of popup=B says that
  // something changed and still writes nothing.
  struct Case {
    std::vector<std::string> args;
    std::string out;
    bool written;
  };
  const Case cases[] = {
      {{"--set", "--json", "popup=B"}, expected(false, true, after), true},
      {{"popup=B", "--dry-run", "--set", "--json"}, expected(true, true, after), false},
      {{"--set", "--json", "popup=G", "port=3", "irq=5", "modem=yes", "dial=tone"},
       expected(false, false, before),
       false},
      {{"--set", "--dry-run", "--json", "popup=CTRL-ALT-P"}, expected(true, false, before), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Bracketed(c.args));
    OptionsRun run;
    const Bytes file = run.config.PlaceExe(ShownBlock());
    EXPECT_EQ(run.Run(c.args), 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.config.ExeWritten(), c.written);
    // A written file differs from the placed one by design, so the bytes are compared just for the
    // cases that must leave them.
    if (!c.written) {
      EXPECT_EQ(run.config.ExeBytes(), file);
    }
  }
  // Without --json the unchanged set still reports the settings, and leaves the time.
  OptionsRun run;
  // The block already has port 3, so the set below has nothing to store.
  run.config.PlaceExe(ShownBlock());
  EXPECT_EQ(run.Run({"--set", "port=3"}), 0) << run.err;
  EXPECT_EQ(run.out, kShownReport);
  EXPECT_FALSE(run.config.ExeWritten());
}

constexpr std::string_view kUsageText =
    "usage: ZOVCFIG.EXE --show [--json] [FILE] or ZOVCFIG.EXE --set [--dry-run] [--json] "
    "NAME=VALUE... [FILE]\n";
// A std::string because the cases join it to other text with +, which a string_view does not offer
// here.
const std::string kUsage(kUsageText);
const std::string kPortTakes = "port takes a number from 1 to 4 (or COM1 to COM4)\n";
const std::string kPopupTakes =
    "popup takes a letter A to L of its menu, the name shown for it (CTRL-ALT-P) or its code "
    "(0x0C19 or 3097)\n";

// Every refusal comes before the file is opened: nothing is written, even when
// other settings of the same call were good.
TEST(ConfigOptions, RefusesBadSettingsWithExitCode2) {
  // The arguments are judged as a whole before any is used: in the first case popup=B is good, but
  // port=5 behind it stops the run and the pop-up key stays as it was.
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Each message quotes the argument as given, with its blank in "irq=7 " or its capitals in
  // "IRQ". The code 3102 is 0x0C1E in decimal, 12 * 256 + 30, so a paste code is refused for the
  // pop-up key in both forms.
  const Case cases[] = {
      {{"--set", "popup=B", "port=5"}, "ZOVCFIG.EXE: port=5: " + kPortTakes},
      {{"--set", "port=0"}, "ZOVCFIG.EXE: port=0: " + kPortTakes},
      {{"--set", "port=1x"}, "ZOVCFIG.EXE: port=1x: " + kPortTakes},
      {{"--set", "port=COM5"}, "ZOVCFIG.EXE: port=COM5: " + kPortTakes},
      {{"--set", "port=0x1"}, "ZOVCFIG.EXE: port=0x1: " + kPortTakes},
      {{"--set", "irq=16"}, "ZOVCFIG.EXE: irq=16: irq takes a number from 1 to 15\n"},
      {{"--set", "irq=x"}, "ZOVCFIG.EXE: irq=x: irq takes a number from 1 to 15\n"},
      {{"--set", "irq=7 "}, "ZOVCFIG.EXE: irq=7 : irq takes a number from 1 to 15\n"},
      {{"--set", "irq=COM3"}, "ZOVCFIG.EXE: irq=COM3: irq takes a number from 1 to 15\n"},
      {{"--set", "modem=maybe"},
       "ZOVCFIG.EXE: modem=maybe: modem takes yes or no (or true or false)\n"},
      {{"--set", "dial=fast"},
       "ZOVCFIG.EXE: dial=fast: dial takes tone or pulse (or ATDT or ATDP)\n"},
      {{"--set", "colour=red"},
       "ZOVCFIG.EXE: colour=red: unknown setting; the settings are popup, paste, modem, port, irq "
       "and dial\n"},
      {{"--set", "popup=M"}, "ZOVCFIG.EXE: popup=M: " + kPopupTakes},
      // A paste code is no pop-up choice, in hex or in decimal.
      {{"--set", "popup=0x0C1E"}, "ZOVCFIG.EXE: popup=0x0C1E: " + kPopupTakes},
      {{"--set", "popup=3102"}, "ZOVCFIG.EXE: popup=3102: " + kPopupTakes},
      // Code and name must name the same row.
      {{"--set", "popup=0x0C19 CTRL-ALT-M"},
       "ZOVCFIG.EXE: popup=0x0C19 CTRL-ALT-M: " + kPopupTakes},
      {{"--set", "popup=0x0C19 "}, "ZOVCFIG.EXE: popup=0x0C19 : " + kPopupTakes},
      {{"--set", "paste=CTRL-ALT-P"},
       "ZOVCFIG.EXE: paste=CTRL-ALT-P: paste takes a letter A to L of its menu, the name shown for "
       "it (CTRL-ALT-A) or its code (0x0C1E or 3102)\n"},
      {{"--set"},
       "ZOVCFIG.EXE: --set needs at least one NAME=VALUE (popup, paste, modem, port, irq, dial)\n"},
      {{"--set", "--dry-run"},
       "ZOVCFIG.EXE: --set needs at least one NAME=VALUE (popup, paste, modem, port, irq, dial)\n"},
      {{"--show", "A", "B"}, "ZOVCFIG.EXE: B: a second FILE; " + kUsage},
      {{"--show", "--dry-run"}, "ZOVCFIG.EXE: --dry-run: only with --set\n"},
      {{"--show", "--set", "port=1"}, "ZOVCFIG.EXE: --show and --set: give one of them\n"},
      {{"--set", "port=1", "--jsno"}, "ZOVCFIG.EXE: --jsno: unknown option; " + kUsage},
      {{"--show", "popup=B"}, "ZOVCFIG.EXE: popup=B: settings are changed with --set\n"},
      // A setting's name alone is no FILE.
      {{"--set", "popup"},
       "ZOVCFIG.EXE: popup: no value; write popup=VALUE (a FILE of that name as ./popup)\n"},
      {{"--set", "port=1", "IRQ"},
       "ZOVCFIG.EXE: IRQ: no value; write IRQ=VALUE (a FILE of that name as ./IRQ)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Bracketed(c.args));
    OptionsRun run;
    // A good file is in place, so the refusal can come from the arguments alone. For "--show A B"
    // there is no file A, and the code is still 2 and not 1, since A is not opened before the
    // arguments are judged.
    const Bytes file = run.config.PlaceExe();
    EXPECT_EQ(run.Run(c.args), 2);
    EXPECT_EQ(run.err, c.err);
    // A refused call prints nothing on the normal output, so a script that reads it never takes an
    // error for a report.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.config.ExeBytes(), file);
    EXPECT_FALSE(run.config.ExeWritten());
  }
}

// An argument is quoted escaped, and cut when long: a newline in it never
// makes a second line, an ESC never reaches the terminal.
TEST(ConfigOptions, QuotesArgumentsEscapedOnOneLine) {
  // 1 << 20 is 1,048,576 bytes, far past the length at which an argument is cut.
  const std::string huge(1 << 20, 'x');
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Control characters and bytes from 0x80 up appear as \xNN, one for each byte, so a letter of
  // two UTF-8 bytes gives two. A long argument keeps its first 200 bytes: "colour=" is 7 and 193
  // of the x follow, which leaves 1,048,576 + 7 - 200 = 1,048,383 to be counted in the message.
  const Case cases[] = {
      {{"--set", "popup=\x1B[2J\nB"}, "ZOVCFIG.EXE: popup=\\x1B[2J\\x0AB: " + kPopupTakes},
      {{"--set", "port=\xC3\xA9"}, "ZOVCFIG.EXE: port=\\xC3\\xA9: " + kPortTakes},
      {{"--show", "--js\non"}, "ZOVCFIG.EXE: --js\\x0Aon: unknown option; " + kUsage},
      {{"--show", "A", "B\r\x1B]0;title\a"},
       "ZOVCFIG.EXE: B\\x0D\\x1B]0;title\\x07: a second FILE; " + kUsage},
      {{"--show", "popup=\xFF"}, "ZOVCFIG.EXE: popup=\\xFF: settings are changed with --set\n"},
      {{"--set", "colour=" + huge},
       "ZOVCFIG.EXE: colour=" + std::string(193, 'x') + "... (" +
           std::to_string((1 << 20) + 7 - 200) +
           " more bytes): unknown setting; the settings are popup, paste, modem, port, irq and "
           "dial\n"},
  };
  for (const Case& c : cases) {
    // Cut to 80 characters, or a failure in the long case would print a megabyte of trace.
    SCOPED_TRACE(Bracketed(c.args).substr(0, 80));
    OptionsRun run;
    run.config.PlaceExe();
    EXPECT_EQ(run.Run(c.args), 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }

  // FILE too, in each message that names it.
  testing_support::TempDir dir;
  // A Linux file name may hold any byte except a slash and zero, so an ESC and a newline can reach
  // the messages through a real file as well.
  const fs::path file = dir / "zov\x1B[2J\n.exe";
  OptionsRun run;
  // The file does not exist yet, which gives the first message. It is written below, without a
  // settings block, for the second.
  EXPECT_EQ(run.Run({"--show", file.string()}), 1);
  // The expected name is built with the escapes spelt out, since the message must show them in
  // place of the bytes.
  EXPECT_EQ(run.err, "ZOVCFIG.EXE: " + (dir / "zov\\x1B[2J\\x0A.exe").string() +
                         ": cannot open it (error 2, file not found)\n");
  testing_support::WriteFile(file, testing_support::MakeExeBytes(5000, 0, nullptr, 0));
  EXPECT_EQ(run.Run({"--show", file.string()}), 1);
  EXPECT_EQ(run.err, "ZOVCFIG.EXE: " + (dir / "zov\\x1B[2J\\x0A.exe").string() +
                         ": holds no settings block\n");
}

TEST(ConfigOptions, AFileItCannotUseEndsWithExitCode1) {
  struct Case {
    const char* what;
    // Prepares the folder: nothing at all, a file of 5000 bytes without a block, or one whose
    // block starts 700 bytes before the end and does not fit.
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
    // Showing, setting and the dry run must fail with the same message, since each has to find and
    // read the block first.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--show"},
                                                 {"--set", "popup=B"},
                                                 {"--set", "--dry-run", "popup=B"}}) {
      OptionsRun run;
      c.place(run.config);
      // With no file there are no bytes to read, so both the copy taken before and the checks
      // after the run are skipped for that case.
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
    // Sets up the trouble on the DOS layer when the host hands it over; the path is there for a
    // fault that has to touch the file itself.
    std::function<void(FaultyDos&, const fs::path& exe)> fault;
    std::string reason;
    bool grown;  // the file as the other program left it, 10 bytes longer
  } cases[] = {
      {"a write-protected disk",
       [](FaultyDos& faulty, const fs::path&) {
         // The next write fails and the file must keep its old bytes, which the comparison at the
         // end checks.
         faulty.FailNext(FaultyDos::Op::Write, dos::kWriteProtected);
       },
       "error 150, write-protected disk", false},
      {"a file changed after the load",
       [](FaultyDos& faulty, const fs::path& exe) {
         // Runs just before the program asks whether the path still names its file, which is after
         // the block was loaded. The path is copied into the lambda, because the hook is called
         // after the function that set it has returned.
         faulty.Before(FaultyDos::Op::IsFileAt, [exe](std::string_view) {
           // The stream is a temporary that closes at the end of the statement, so the ten bytes
           // are in the file before the program looks.
           std::ofstream(exe, std::ios::binary | std::ios::app) << "0123456789";
         });
       },
       "another program changed the file since it was read", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OptionsRun run;
    Bytes file = run.config.PlaceExe();
    // The expected file is the original with the other program's ten bytes behind it and without
    // the new pop-up key: the refused store must not take them away.
    if (c.grown) file.insert(file.end(), {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
    auto dos = run.config.drives.MakeDos();
    TestHost host(*dos);
    const fs::path exe = run.config.ExePath();
    // These faults belong to files reached by a host path, so the run below names ZOV.EXE by its
    // full path. The lambda refers to c and exe, which outlive the run.
    host.hostFileFaults = [&](FaultyDos& faulty) { c.fault(faulty, exe); };
    EXPECT_EQ(config::RunConfigOptions({"--set", "popup=B", exe.string()}, host), 1);
    EXPECT_EQ(host.err.str(), "ZOVCFIG.EXE: " + exe.string() +
                                  ": Error storing configuration data (" + c.reason + ")\n");
    EXPECT_EQ(host.out.str(), "");
    EXPECT_EQ(run.config.ExeBytes(), file);
  }
}

// A file system that takes no locks (NFS without its lock daemon) is told of
// in one line naming the file, and the store goes on without the lock; a
// lock that fails otherwise stops the run before anything is written.
TEST(ConfigOptions, ALockTheFileSystemRefusesIsToldOf) {
  using testing_support::FaultyDos;
  // Error kNotSupported is the one refusal taken here as "no locks on this file system": the run
  // warns and ends with 0. The other refusal ends it with 1.
  const struct {
    const char* what;
    dos::ErrorCode refusal;
    int code;
    std::string said;  // after "ZOVCFIG.EXE: FILE: "
  } cases[] = {
      {"no locks there", dos::kNotSupported, 0,
       "could not be locked (its file system takes no locks)"},
      {"a failing lock", dos::kGeneralFailure, 1, "cannot lock it (error 162, general failure)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OptionsRun run;
    const Bytes file = run.config.PlaceExe(ShownBlock());
    auto dos = run.config.drives.MakeDos();
    TestHost host(*dos);
    const fs::path exe = run.config.ExePath();
    // Just the next attempt to lock fails; reading and writing the file work as usual.
    host.hostFileFaults = [&](FaultyDos& faulty) {
      faulty.FailNext(FaultyDos::Op::Lock, c.refusal);
    };
    // Called directly and not through OptionsRun::Run, which makes a host of its own and leaves no
    // place to set the fault.
    EXPECT_EQ(config::RunConfigOptions({"--set", "irq=7", exe.string()}, host), c.code);
    EXPECT_EQ(host.err.str(), "ZOVCFIG.EXE: " + exe.string() + ": " + c.said + "\n");
    // Besides the message, the file shows which way the run went: IRQ 7 stored without the lock,
    // or the bytes as they were placed.
    if (c.code == 0) {
      EXPECT_EQ(BlockIn(run.config.ExeBytes(), kBlockOffset).ComIrq(), 7);
    } else {
      EXPECT_EQ(run.config.ExeBytes(), file);
    }
  }
}

// A dry run only reads: another program holding ZOV.EXE locked (ZOVCFIG
// storing, a --set) does not hold it up.
TEST(ConfigOptions, ADryRunTakesNoLock) {
  OptionsRun run;
  const Bytes file = run.config.PlaceExe(ShownBlock());
  // A DOS of its own stands for the other program. It is declared for the whole test and its
  // handle is not closed, so the lock is still held while the dry run reads.
  auto holder = run.config.drives.MakeDos();
  dos::Handle held = -1;
  ASSERT_EQ(holder->Open("ZOV.EXE", dos::Access::ReadWrite, held), dos::kOk);
  // The lock must really be held, or the test would show nothing; hence ASSERT.
  ASSERT_EQ(holder->Lock(held), dos::kOk);
  EXPECT_EQ(run.Run({"--set", "--dry-run", "irq=7"}), 0) << run.err;
  EXPECT_EQ(run.out, "IRQ:              5 -> 7\n");
  EXPECT_EQ(run.config.ExeBytes(), file);
}

// The program itself, with no terminal: the options need none.
TEST(ConfigOptions, TheProgramRunsThemWithoutATerminal) {
  testing_support::TempDir dir;
  const common::SettingsBlock defaults;
  testing_support::WriteFile(dir / "ZOV.EXE", MakeExeBytes(kExeSize, kBlockOffset, defaults));
  // DOS_DRIVE_C=. makes the temporary folder drive C:, so the program finds ZOV.EXE there. The
  // blank at the end separates the options that each command adds.
  const std::string run = "cd " + testing_support::ShellQuoted(dir.path().string()) +
                          " && DOS_DRIVE_C=. " + ZOVCFIG_PROGRAM + " ";
  // Input comes from /dev/null, so no terminal is at hand, and 2>&1 brings an error message into
  // the text that a failure prints.
  const auto set = testing_support::RunCommand(run + "--set popup=B </dev/null 2>&1");
  EXPECT_EQ(set.exitCode, 0) << set.out;
  EXPECT_NE(set.out.find("Pop-up hot key:   0x0647 CTRL-LEFT SHIFT-HOME\n"), std::string::npos)
      << set.out;
  // Reads what the set before it stored: 0x0647 is 6 * 256 + 71 = 1607 in the JSON.
  const auto show = testing_support::RunCommand(run + "--show --json </dev/null 2>&1");
  EXPECT_EQ(show.exitCode, 0) << show.out;
  EXPECT_NE(
      show.out.find("\"popup_hot_key\": {\"code\": 1607, \"name\": \"CTRL-LEFT SHIFT-HOME\"}"),
      std::string::npos)
      << show.out;
  // The old value in this line is the one from the set above, so the commands have to run in this
  // order.
  const auto dryRun = testing_support::RunCommand(run + "--set --dry-run popup=C </dev/null 2>&1");
  EXPECT_EQ(dryRun.exitCode, 0) << dryRun.out;
  EXPECT_EQ(dryRun.out, "Pop-up hot key:   0x0647 CTRL-LEFT SHIFT-HOME -> 0x0453 CTRL-DEL\n");
  // The program passes the codes on as its own exit code: 2 for a bad value, and 1 below for a
  // file that is not there.
  EXPECT_EQ(testing_support::RunCommand(run + "--set port=9 </dev/null 2>/dev/null").exitCode, 2);
  EXPECT_EQ(testing_support::RunCommand(run + "--show NONE.EXE </dev/null 2>/dev/null").exitCode,
            1);
  // Still the key of row B: neither the dry run with popup=C nor the refused port=9 changed it.
  EXPECT_EQ(BlockIn(testing_support::ReadFile(dir / "ZOV.EXE"), kBlockOffset).PopupHotKey(),
            0x0647);
}

// Two programs setting one file at once take turns: both end well and each
// change is kept, every time. Each pair has a file of its own; the pairs run
// one after the other, the two of a pair at the same moment.
TEST(ConfigOptions, TwoSetsAtOnceKeepBothChanges) {
  // Repeated because a clash depends on timing, and a single pair could miss it by luck.
  constexpr int kPairs = 50;
  testing_support::TempDir dir;
  const common::SettingsBlock defaults;
  const Bytes original = MakeExeBytes(kExeSize, kBlockOffset, defaults);
  for (int i = 0; i < kPairs; ++i)
    testing_support::WriteFile(dir / std::to_string(i) / "ZOV.EXE", original);
  const std::string set = std::string(ZOVCFIG_PROGRAM) + " --set ";
  // For each number the shell starts both programs in the background and keeps their process ids
  // in a and b. The exit code of the first is saved in ra before the second wait overwrites $?.
  // The programs' own output is thrown away, so each pair gives one line, such as "0 0 0" for its
  // number and two codes.
  const std::string script =
      "cd " + testing_support::ShellQuoted(dir.path().string()) + " && for i in $(seq 0 " +
      std::to_string(kPairs - 1) + "); do " + set + "popup=B $i/ZOV.EXE >/dev/null 2>&1 & a=$!; " +
      set + "dial=pulse $i/ZOV.EXE >/dev/null 2>&1 & b=$!; wait $a; ra=$?; wait $b; " +
      "echo \"$i $ra $?\"; done </dev/null";
  const auto pairs = testing_support::RunCommand(script);
  ASSERT_EQ(pairs.exitCode, 0) << pairs.out;
  // A pair that ended well gives "i 0 0", in the order of the numbers, since the loop waits for
  // both programs before the next pair starts.
  std::string expectedCodes;
  for (int i = 0; i < kPairs; ++i) expectedCodes += std::to_string(i) + " 0 0\n";
  EXPECT_EQ(pairs.out, expectedCodes);
  int lost = 0;
  for (int i = 0; i < kPairs; ++i) {
    const common::SettingsBlock block =
        BlockIn(testing_support::ReadFile(dir / std::to_string(i) / "ZOV.EXE"), kBlockOffset);
    // Both changes must be in the same file. If both programs had read the block before either
    // wrote it, the later store would put back the old value of the other's field, and one of
    // these two checks would fail.
    if (block.PopupHotKey() != 0x0647 || block.DialPrefix() != "ATDP") ++lost;
  }
  // Counted over all pairs and reported once, so a failure shows how often a change was lost.
  EXPECT_EQ(lost, 0) << "pairs of " << kPairs << " that lost a change";
}

}  // namespace
}  // namespace config_test
