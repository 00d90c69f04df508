// The installer answered from a file of answers, on the headless console:
// each file of answers leaves the same folders as the keys that give the same
// answers; a question without an answer, or one that refuses it, stops the
// installation there with exit code 1 and the line naming what to add.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dos/escaped_text.h"
#include "dos/host_draft.h"
#include "dos/host_text_file.h"
#include "install/answer_file.h"
#include "install/install_options.h"
#include "install/scripted_answers.h"
#include "install_run.h"
#include "test_host.h"

namespace install_test {
namespace {

using std::string_literals::operator""s;

// One scripted installation from its answers to its result. Run works on run's drives as they
// stand, so a test calls Prepare on run first; afterwards it reads the exit code and the report
// from run.end and the printed lines from out and err. RunInstallOptions is not involved, so the
// result holds no "INSTALL.EXE: " in front of a report.
struct ScriptedRun {
  // Runs the installer on the answers in text, changed by made where it is
  // given; out and err keep the streams.
  int Run(const std::string& text,
          const std::function<void(install::AnswerFile&)>& made = nullptr) {
    // Parse fills answers from the text itself. A refused text is noted as a failure with its
    // error, but the run still goes on, so such a failure can be followed by others that merely
    // result from it.
    install::AnswerFile answers;
    std::string error;
    EXPECT_TRUE(install::AnswerFile::Parse(text, answers, error)) << error;
    // The change comes after Parse so that it can put in values Parse would refuse, such as port =
    // 5. That is how the installer's own checks at each question are reached.
    if (made) made(answers);
    // "site.ans" is here just the name that reports start with; no file of that name is read, as
    // the answers are already in memory.
    install::ScriptedAnswers scripted(answers, "site.ans", out, err);
    run.end = install::RunInstallerWithAnswers(run.screen, run.Dos(), scripted);
    return run.end.code;
  }
  // Holds the drives, the console and the end of the run, so the same helpers and comparisons
  // serve a scripted run and one driven by keys.
  InstallRun run;
  std::ostringstream out, err;
};

// Brings a run to the starting state the tests share: a second drive D and the distribution in
// C:\DIST. The case's own change comes last because it may remove or replace distribution files;
// done earlier, placing the distribution would undo it. An empty prepare is skipped.
void Prepare(InstallRun& run, const std::function<void(InstallRun&)>& prepare) {
  run.drives.Add('D');
  run.PlaceDistribution();
  if (prepare) prepare(run);
}

// Each case is installed twice on separate drives, first by keys through the screens and then by
// answers. The keyed run is the reference, so no case has to spell out the tree it expects.
TEST(ScriptedInstall, AnswersLeaveTheFoldersThatTheirKeysLeave) {
  struct Case {
    const char* name;
    std::string answers;
    // One key for each question, in the order the screens ask. For "YYNNx": Y installs, Y accepts
    // the default path, N declines dialing, N declines the documentation and x leaves the last
    // screen.
    std::string keys;
    // Applied to the keyed and the scripted run alike, so that both start from the same tree and a
    // difference at the end comes from the installation.
    std::function<void(InstallRun&)> prepare = nullptr;
  };
  // The longer keys read the same way. In "YN" + Typed(...) + "YY2NPNx" the N refuses the default
  // path, the typed text replaces it, Y and Y take dialing and the modem, 2 is the port, N keeps
  // the IRQ, P is pulse, and N and x end the run. An existing folder or a drive root adds one more
  // Y directly after the path.
  const Case cases[] = {
      {"all defaults", "", "YYNNx"},
      {"a typed target, a modem on port 2, the IRQ kept, pulse",
       "target = c:\\apps\\pb\ndialing = yes\nmodem = yes\nport = 2\nirq = default\ndial = pulse\n",
       "YN" + Typed("c:\\apps\\pb") + "YY2NPNx",
       [](InstallRun& run) { fs::create_directories(run.drives.Root() / "APPS"); }},
      {"an existing folder, IRQ 12, tone",
       "Target=C:\\OLD\nEXISTING=Yes\ndialing=yes\nmodem=yes\nport=4\nirq=12\ndial=tone\n",
       "YN" + Typed("C:\\OLD") + "YYY4Y12\rTNx",
       [](InstallRun& run) { fs::create_directories(run.drives.Root() / "OLD"); }},
      {"a drive root, dialing without a modem",
       "target = d\nroot = yes\ndialing = yes\nmodem = no\n", "YN" + Typed("d") + "YYNNx"},
      {"dialing declined, the modem answers unused",
       "# nothing asked after no\ndialing = no\nmodem = yes\nport = 1\n", "YYNNx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallRun keyed;
    Prepare(keyed, c.prepare);
    // Without a finished keyed run there is no reference to compare with, so a failure here ends
    // the whole test, later cases included, and shows the message the installer was waiting at.
    ASSERT_TRUE(keyed.Run(c.keys)) << keyed.Waiting();
    ASSERT_EQ(keyed.end.code, 0);

    ScriptedRun scripted;
    Prepare(scripted.run, c.prepare);
    EXPECT_EQ(scripted.Run(c.answers), 0) << scripted.err.str();
    EXPECT_EQ(scripted.err.str(), "");
    // Tree compares names and contents and leaves out dates, which differ between two runs. Both
    // drives are compared because one case gives d as its target.
    EXPECT_EQ(Tree(scripted.run.drives.Root('C')), Tree(keyed.drives.Root('C')));
    EXPECT_EQ(Tree(scripted.run.drives.Root('D')), Tree(keyed.drives.Root('D')));
    EXPECT_EQ(scripted.run.console.KeysLeft(), 0u);
  }
}

TEST(ScriptedInstall, PrintsEachFileTheStoreAndWhereItInstalled) {
  ScriptedRun scripted;
  Prepare(scripted.run, nullptr);
  ASSERT_EQ(scripted.Run("dialing = yes\nmodem = no\n"), 0);
  // The lines come in the installer's copy order, with ZOV.EXE last, not in the name order of the
  // DistributionFiles map. The percentages do not follow the sizes of these files: the empty
  // EXAMPLE.D@T still moves the figure from 12 to 24. The "Sorry" line results from asking for
  // dialing while answering that there is no modem.
  EXPECT_EQ(scripted.out.str(),
            "Copied INSTALL.EXE, 12% complete\n"
            "Copied EXAMPLE.D@T, 24% complete\n"
            "Copied README.1ST, 36% complete\n"
            "Copied ZOVCFIG.EXE, 48% complete\n"
            "Copied README.DOC, 61% complete\n"
            "Copied ZOVREG.FRM, 70% complete\n"
            "Copied SITEZOV.FRM, 79% complete\n"
            "Copied ZOV.EXE, 100% complete\n"
            "Sorry. You cannot enable dialing support.\n"
            "Your configuration has been stored successfully.\n"
            "Dovrin Phone is installed in C:\\PBOOK (" +
                scripted.run.Target().string() + ")\n");
  // No key is ever read, so neither the documentation nor any other screen waits.
  EXPECT_TRUE(scripted.run.EventsOf(EventKind::KeyRead).empty());
  EXPECT_TRUE(scripted.run.EventsOf(EventKind::KeyWait).empty());
}

// Where the installation stops, and what is left behind there.
TEST(ScriptedInstall, StopsWhereAnAnswerIsMissingOrRefused) {
  // One way to stop. The answers go through Parse, then made may change them, and prepare shapes
  // the drives before the run; a case uses whichever of these its stop needs.
  struct Case {
    const char* name;
    std::string answers;
    // Compared whole with run.end.report, so the wording and the advice on what to add are both
    // pinned. Most begin with the file's name; a failed copy does not, since no answer would mend
    // it.
    std::string report;
    bool copied;  // whether the files reached C:\PBOOK
    std::function<void(InstallRun&)> prepare = nullptr;
    // Answers no file holds, as Parse refuses them, given in code.
    std::function<void(install::AnswerFile&)> made = nullptr;
  };
  // The questions on the target come before the copying and those on dialing after it, which
  // decides copied in each case. An empty text means the defaults, but once the recording's
  // heading is present a missing answer stops the run, even at the welcome question. The overlong
  // target has 3 + 48 = 51 characters, one more than the field takes. The folder named README.1ST
  // blocks the third file, so ZOV.EXE, the eighth, is not reached.
  const Case cases[] = {
      {"no modem answer", "dialing = yes\n",
       "site.ans: \"Do you have a modem?\" has no answer; add modem = yes or modem = no", true},
      {"no port", "dialing = yes\nmodem = yes\n",
       "site.ans: \"Which serial port does your modem use?\" has no answer; add port = 1, 2, 3 or "
       "4",
       true},
      {"port 5", "dialing = yes\nmodem = yes\n",
       "site.ans: \"Which serial port does your modem use?\" refuses port = 5; add port = 1, 2, 3 "
       "or 4",
       true, nullptr, [](install::AnswerFile& answers) { answers.port = "5"; }},
      {"no IRQ", "dialing = yes\nmodem = yes\nport = 1\n",
       "site.ans: \"Do you wish to change it?\" (the IRQ) has no answer; add irq = default or irq "
       "= "
       "1 to 15",
       true},
      {"IRQ 16", "dialing = yes\nmodem = yes\nport = 1\n",
       "site.ans: \"Enter the new IRQ...\" refuses irq = 16; add irq = default or irq = 1 to 15",
       true, nullptr, [](install::AnswerFile& answers) { answers.irq = "16"; }},
      {"IRQ 0", "dialing = yes\nmodem = yes\nport = 1\n",
       "site.ans: \"Enter the new IRQ...\" refuses irq = 0; add irq = default or irq = 1 to 15",
       true, nullptr, [](install::AnswerFile& answers) { answers.irq = "0"; }},
      {"no dialing method", "dialing = yes\nmodem = yes\nport = 1\nirq = 5\n",
       "site.ans: \"Does your modem use Pulse or Tone dialing?\" has no answer; add dial = tone or "
       "dial = pulse",
       true},
      {"an existing folder", "",
       "site.ans: \"C:\\PBOOK already exists! Continue installation?\" has no answer; add existing "
       "= yes to go on",
       false, [](InstallRun& run) { fs::create_directories(run.Target()); }},
      {"an existing folder refused", "existing = no\n",
       "site.ans: \"C:\\PBOOK already exists! Continue installation?\" is answered no; add "
       "existing = yes to go on",
       false, [](InstallRun& run) { fs::create_directories(run.Target()); }},
      {"a drive root", "target = C:\\\n",
       "site.ans: \"C:\\ is the root directory. Proceed with installation?\" has no answer; add "
       "root = yes to go on",
       false},
      {"a parent that is not there", "target = c:\\no\\such\n",
       "site.ans: \"C:\\NO\\SUCH is NOT a valid path!\" refuses it; add a target whose parent "
       "directory exists",
       false},
      {"a folder that cannot be made", "",
       "site.ans: Cannot create C:\\A+B: Invalid path...; add a target that can be made", false,
       nullptr, [](install::AnswerFile& answers) { answers.target = "C:\\A+B"; }},
      // Two backslashes at the end name no folder, though the one before them exists.
      {"a target ending in two backslashes", "existing = yes\n",
       "site.ans: Cannot create C:\\PBOOK\\X\\\\: Invalid path...; add a target that can be made",
       false, [](InstallRun& run) { fs::create_directories(run.drives.Root() / "PBOOK" / "X"); },
       [](install::AnswerFile& answers) { answers.target = "C:\\PBOOK\\X\\\\"; }},
      {"a folder where a file is", "target = C:\\FILE\n",
       "site.ans: Cannot create C:\\FILE: Invalid path...; add a target that can be made", false,
       [](InstallRun& run) { testing_support::WriteFile(run.drives.Root() / "FILE", "x"); }},
      {"a target longer than the field", "",
       "site.ans: \"Enter the full pathname for installation of Dovrin Phone:\" takes at most 50 "
       "characters; add a shorter target",
       false, nullptr,
       [](install::AnswerFile& answers) { answers.target = "C:\\" + std::string(48, 'X'); }},
      {"the recording's heading alone", install::AnswerFile().Text(),
       "site.ans: \"Do you wish to install Dovrin Phone at this time?\" has no answer; add "
       "install = yes or install = no",
       false},
      {"a recording without the answer to the default path",
       "# Answers for INSTALL.EXE --answers, recorded by INSTALL.EXE --record.\ninstall = yes\n",
       "site.ans: \"Is this acceptable?\" (the default path C:\\PBOOK) has no answer; add target "
       "= C:\\PBOOK or another path",
       false},
      {"a recording without the dialing answer",
       "# Answers for INSTALL.EXE --answers, recorded by INSTALL.EXE --record.\ninstall = yes\n"
       "target = C:\\PBOOK\n",
       "site.ans: \"Do you wish to enable dialing support?\" has no answer; add dialing = yes or "
       "dialing = no",
       true},
      {"too little space", "",
       "site.ans: WARNING...not enough space to install Dovrin Phone in C:\\PBOOK: approximately "
       "500K free disk space is needed",
       false, [](InstallRun& run) { run.Dos().SetFreeBytes(499999); }},
      {"a file that cannot be copied", "existing = yes\n",
       "Error transferring file README.1ST to destination.", false,
       [](InstallRun& run) { fs::create_directories(run.Target() / "README.1ST"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRun scripted;
    Prepare(scripted.run, c.prepare);
    // Exit code 1 is for an installation that began and stopped at an answer or an error. A file
    // of answers refused on reading gives 2, which this path cannot show because RunInstallOptions
    // is not called.
    EXPECT_EQ(scripted.Run(c.answers, c.made), 1);
    EXPECT_EQ(scripted.run.end.report, c.report);
    // The last line of a finished installation must not appear after a stop, or a caller reading
    // the output would take the run for a complete one.
    EXPECT_EQ(scripted.out.str().find("installed in"), std::string::npos);
    // ZOV.EXE is the last file copied, so its presence in C:\PBOOK stands for a finished copy and
    // its absence for a stop before or during the copying.
    const fs::path zov = scripted.run.Target() / "ZOV.EXE";
    EXPECT_EQ(fs::exists(zov), c.copied);
    if (c.copied) {
      // Stopped before the store: ZOV.EXE is as it was copied.
      EXPECT_EQ(testing_support::ReadFile(zov), DistributionFiles().at("ZOV.EXE"));
    }
  }
}

// Without all eight files to copy the installation stops before it makes or
// copies anything, naming each file it lacks, so a rerun in the right folder
// needs no "existing = yes".
TEST(ScriptedInstall, ChecksTheFilesToCopyBeforeAnythingIsMade) {
  // The fixed text before and after the list of files; between them the report puts the names it
  // lacks, each with its DOS error, joined by commas.
  const std::string kStart =
      "Dovrin Phone was not installed: the distribution files to copy from "
      "C:\\DIST are not all there: ";
  const std::string kEnd = "; start INSTALL.EXE --answers in the folder that holds all eight";
  const struct {
    // Given in an order of its own: the second case removes ZOV.EXE first, yet the report names
    // INSTALL.EXE first, because it follows the order of copying.
    std::vector<std::string> removed;
    std::string lacking;
  } cases[] = {
      {{"README.1ST"}, "README.1ST (error 2, file not found)"},
      {{"ZOV.EXE", "INSTALL.EXE"},
       "INSTALL.EXE (error 2, file not found), ZOV.EXE (error 2, file not found)"},
      {{"INSTALL.EXE", "EXAMPLE.D@T", "README.1ST", "ZOVCFIG.EXE", "README.DOC", "ZOVREG.FRM",
        "SITEZOV.FRM", "ZOV.EXE"},
       "INSTALL.EXE (error 2, file not found), EXAMPLE.D@T (error 2, file not found), README.1ST "
       "(error 2, file not found), ZOVCFIG.EXE (error 2, file not found), README.DOC (error 2, "
       "file not found), ZOVREG.FRM (error 2, file not found), SITEZOV.FRM (error 2, file not "
       "found), ZOV.EXE (error 2, file not found)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lacking);
    ScriptedRun scripted;
    // Prepare calls this after placing the distribution, so the files exist when they are removed.
    // The reference to c is used before Prepare returns and does not outlive the loop's step.
    Prepare(scripted.run, [&](InstallRun& run) {
      for (const std::string& name : c.removed) fs::remove(run.Dist() / name);
    });
    // A target other than the default, which does not exist yet, so that a folder made too early
    // would show below.
    EXPECT_EQ(scripted.Run("target = C:\\TEL\n"), 1);
    EXPECT_EQ(scripted.run.end.report, kStart + c.lacking + kEnd);
    // Not one "Copied" line may be out. README.1ST is third in the copy order, so without the
    // check in advance its absence would show only after two files had been copied.
    EXPECT_EQ(scripted.out.str(), "");
    EXPECT_FALSE(fs::exists(scripted.run.drives.Root() / "TEL"));
  }
  // Answered no, nothing is copied, and nothing is asked of the folder.
  ScriptedRun declined;
  Prepare(declined.run, [](InstallRun& run) { fs::remove(run.Dist() / "ZOV.EXE"); });
  EXPECT_EQ(declined.Run("install = no\n"), 0);
}

// Makes the store fail while the copying succeeds. The report must name the file and the DOS
// error, and the copied ZOV.EXE must keep its contents.
TEST(ScriptedInstall, AFailedStoreStopsWithExitCode1) {
  // The store is the last write of an installation: count them in a first one.
  ScriptedRun counted;
  Prepare(counted.run, nullptr);
  ASSERT_EQ(counted.Run(""), 0);
  // The number of writes in a complete run is also the position of its last write. This holds for
  // the second run because it has the same files, the same answers and the same drives; a
  // difference in any of them would make another write fail.
  const int writes = counted.run.Dos().Calls(testing_support::FaultyDos::Op::Write);

  ScriptedRun scripted;
  Prepare(scripted.run, nullptr);
  scripted.run.Dos().FailNth(testing_support::FaultyDos::Op::Write, writes, dos::kWriteProtected);
  EXPECT_EQ(scripted.Run(""), 1);
  EXPECT_EQ(scripted.run.end.report,
            "Error storing configuration data in C:\\PBOOK\\ZOV.EXE (error 150, write-protected "
            "disk)");
  // The failed write must leave no partly stored settings behind: the file equals the one in the
  // distribution byte for byte.
  EXPECT_EQ(testing_support::ReadFile(scripted.run.Target() / "ZOV.EXE"),
            DistributionFiles().at("ZOV.EXE"));
}

// A ZOV.EXE in which no settings block can be found. It is copied like any other file, and the
// fault comes out at the store, as one line on err and a separate report with the DOS error.
TEST(ScriptedInstall, AZovExeWithoutItsBlockIsReportedAndNotStored) {
  ScriptedRun scripted;
  Prepare(scripted.run, nullptr);
  const Bytes noBlock = testing_support::MakeExeBytes(kZovSize, 0, nullptr, 0);
  // Written after Prepare, over the ZOV.EXE that Prepare placed there; the other way round the
  // good file would take its place again.
  testing_support::WriteFile(scripted.run.Dist() / "ZOV.EXE", noBlock);
  EXPECT_EQ(scripted.Run(""), 1);
  EXPECT_EQ(scripted.err.str(),
            "Unable to modify exe file C:\\PBOOK\\ZOV.EXE: your copy of Dovrin Phone may be "
            "defective.\n");
  EXPECT_EQ(scripted.run.end.report,
            "Error storing configuration data in C:\\PBOOK\\ZOV.EXE (error 103, file not open)");
  // The file in the target is exactly the one without a block, so the copy was complete and the
  // store changed nothing in it.
  EXPECT_EQ(testing_support::ReadFile(scripted.run.Target() / "ZOV.EXE"), noBlock);
}

// Through the option: the file is read and every answer checked, form and
// range, before anything is done; quoted bytes from the file are shown
// escaped.
TEST(ScriptedInstall, RefusesAFileItCannotReadWithExitCode2) {
  // The common end of each refusal of a target. A missing backslash, a character DOS does not
  // take, an empty value and an overlong path all get this same advice.
  const std::string kTargetTakes =
      "target takes a full DOS path of at most 50 characters, such as C:\\PBOOK";
  testing_support::TempDir dir;
  struct Case {
    std::string text;
    // The message after the program's and the file's name and before the line end; the check below
    // puts those around it.
    std::string err;
  };
  const Case cases[] = {
      {"modem = yes\ncolour = red\n",
       "line 2: unknown name \"colour\"; the names are install, target, existing, root, dialing, "
       "modem, port, irq and dial"},
      {"\n# a comment\nmodem\n", "line 3: \"modem\" is not name = value"},
      {"modem = perhaps\n", "line 1: modem = perhaps: modem takes yes or no"},
      {"port = one\n", "line 1: port = one: port takes a number from 1 to 4"},
      {"irq = x\n", "line 1: irq = x: irq takes default or a number from 1 to 15"},
      {"dial = fast\n", "line 1: dial = fast: dial takes tone or pulse"},
      {"root = yes\nROOT = no\n", "line 2: root is given twice (first on line 1)"},
      {"dialing = yes\nport = 5\n", "line 2: port = 5: port takes a number from 1 to 4"},
      {"port = 0\n", "line 1: port = 0: port takes a number from 1 to 4"},
      {"irq = 16\n", "line 1: irq = 16: irq takes default or a number from 1 to 15"},
      {"irq = 0\n", "line 1: irq = 0: irq takes default or a number from 1 to 15"},
      {"irq = 0000\n", "line 1: irq = 0000: irq takes default or a number from 1 to 15"},
      {"irq = 0016\n", "line 1: irq = 0016: irq takes default or a number from 1 to 15"},
      {"irq = +5\n", "line 1: irq = +5: irq takes default or a number from 1 to 15"},
      {"irq = 5 7\n", "line 1: irq = 5 7: irq takes default or a number from 1 to 15"},
      {"port = COM5\n", "line 1: port = COM5: port takes a number from 1 to 4"},
      {"target = C:\\A+B\n", "line 1: target = C:\\A+B: " + kTargetTakes},
      {"target = PBOOK\n", "line 1: target = PBOOK: " + kTargetTakes},
      {"target = C:PBOOK\n", "line 1: target = C:PBOOK: " + kTargetTakes},
      {"target = C:\\PBOOK\\X\\\\\n", "line 1: target = C:\\PBOOK\\X\\\\: " + kTargetTakes},
      {"target = \n", "line 1: target = : " + kTargetTakes},
      {"target = C:\\" + std::string(48, 'X') + "\n",
       "line 1: target = C:\\" + std::string(48, 'X') + ": " + kTargetTakes},
      {"\xEF\xBB\xBF"
       "colour = red\n",
       "line 1: unknown name \"colour\"; the names are install, target, existing, root, dialing, "
       "modem, port, irq and dial"},
      {"modem = y\x1B[2J\n", "line 1: modem = y\\x1B[2J: modem takes yes or no"},
      {"Colour\x1B[2J = red\n",
       "line 1: unknown name \"Colour\\x1B[2J\"; the names are install, target, existing, root, "
       "dialing, modem, port, irq and dial"},
      {"\abell\xC3\xA9\n", "line 1: \"\\x07bell\\xC3\\xA9\" is not name = value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    InstallRun run;
    run.PlaceDistribution();
    const fs::path file = dir / "site.ans";
    testing_support::WriteFile(file, c.text);
    testing_support::TestHost host(run.Dos());
    // Exit code 2 means the file was refused before the installation began, so out stays empty and
    // C:\PBOOK is not made.
    EXPECT_EQ(install::RunInstallOptions({"--answers", file.string()}, host), 2);
    EXPECT_EQ(host.err.str(), "INSTALL.EXE: " + file.string() + ": " + c.err + "\n");
    EXPECT_EQ(host.out.str(), "");
    EXPECT_FALSE(fs::exists(run.Target())) << "nothing is done";
  }
  // These calls share one host, whose err gathers text over several calls; the message for the
  // missing file is therefore checked before the next call.
  InstallRun run;
  testing_support::TestHost host(run.Dos());
  EXPECT_EQ(install::RunInstallOptions({"--answers", (dir / "none").string()}, host), 2);
  EXPECT_EQ(host.err.str(), "INSTALL.EXE: " + (dir / "none").string() +
                                ": cannot read it (there is no such file)\n");
  EXPECT_EQ(install::RunInstallOptions({"--answers"}, host), 2);
  EXPECT_EQ(install::RunInstallOptions({"--answers", "a", "b"}, host), 2);
  // An empty result, unlike an exit code, says that the arguments are none that RunInstallOptions
  // acts on, and leaves them to its caller. No arguments at all give the same.
  EXPECT_EQ(install::RunInstallOptions({"--help"}, host), std::nullopt);
  EXPECT_EQ(install::RunInstallOptions({}, host), std::nullopt);
}

// Text from outside (the file's name, its lines, the target) is quoted
// escaped and cut when long, so that each message stays one line of plain
// ASCII, whatever the file holds.
TEST(ScriptedInstall, QuotesTheFileItsLinesAndTheTargetEscaped) {
  testing_support::TempDir dir;
  // A file name with an escape character and a line end in it. Printed raw, it could act on the
  // terminal and split the message into two lines.
  const fs::path named = dir / "site\x1B[2J\n.ans";
  // The same name as a message must show it: each control byte becomes a backslash, x and two hex
  // digits, which are ordinary characters here.
  const std::string shown = (dir / "site\\x1B[2J\\x0A.ans").string();
  const struct {
    std::string text;  // none: the file is not there
    std::string err;   // after the file's name
  } cases[] = {
      {"", "cannot read it (there is no such file)"},
      {"modem = yes\n" + std::string(500000, '\x1B') + "\n",
       "line 2: \"" +
           [] {
             // The first 200 bytes are kept, each written as four characters, so the quote is 800
             // characters long. The rest is counted, not shown: 500000 - 200 = 499800.
             std::string kept;
             for (int i = 0; i < 200; ++i) kept += "\\x1B";
             return kept;
           }() +
           "... (499800 more bytes)\" is not name = value"},
      {"target = C:\\\x1B[31mX\n",
       "line 1: target = C:\\\\x1B[31mX: target takes a full DOS path of at most 50 characters, "
       "such as C:\\PBOOK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err.substr(0, 60));
    // Clears what the case before wrote, so that a case with an empty text really finds no file.
    // Where there is nothing to remove, this does nothing.
    fs::remove(named);
    if (!c.text.empty()) testing_support::WriteFile(named, c.text);
    InstallRun run;
    run.PlaceDistribution();
    testing_support::TestHost host(run.Dos());
    EXPECT_EQ(install::RunInstallOptions({"--answers", named.string()}, host), 2);
    EXPECT_EQ(host.err.str(), "INSTALL.EXE: " + shown + ": " + c.err + "\n");
  }

  // A stop names the file as it is quoted; a target beyond ASCII is shown in
  // its bytes, and the last line names the host's folder of it as well.
  testing_support::WriteFile(named, "target = C:\\T\xC3\x89L\ndialing = yes\n");
  InstallRun stopped;
  stopped.PlaceDistribution();
  testing_support::TestHost host(stopped.Dos());
  // The file reads well this time, so the run starts and stops at the modem question with 1
  // instead of 2. The file's name must be escaped in this message too, not just in those from
  // reading.
  EXPECT_EQ(install::RunInstallOptions({"--answers", named.string()}, host), 1);
  EXPECT_EQ(host.err.str(), "INSTALL.EXE: " + shown +
                                ": \"Do you have a modem?\" has no answer; add modem = yes or "
                                "modem = no\n");

  testing_support::WriteFile(named, "target = C:\\T\xC3\x89L\ndialing = no\n");
  InstallRun run;
  run.PlaceDistribution();
  testing_support::TestHost second(run.Dos());
  EXPECT_EQ(install::RunInstallOptions({"--answers", named.string()}, second), 0)
      << second.err.str();
  const std::string out = second.out.str();
  // Takes the last line with its line end. Starting the search at size - 2 passes over the final
  // line end: in "a\nb\n" it starts at 2, finds the one at 1 and returns "b\n". With a single line
  // nothing is found, and npos + 1 is 0, which gives the whole text.
  const std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
  // The two bytes of the accented letter are escaped in the DOS path and in the host's path, while
  // the folder itself is made with the real bytes, as the next check shows.
  EXPECT_EQ(last, "Dovrin Phone is installed in C:\\T\\xC3\\x89L (" +
                      dos::EscapedText((run.drives.Root() / "T\xC3\x89L").string()) + ")\n");
  EXPECT_TRUE(fs::is_directory(run.drives.Root() / "T\xC3\x89L"));
}

// The last line gives the target as DOS gives it back, and the host's folder
// that holds the installation.
TEST(ScriptedInstall, TheLastLineGivesTheTargetAsDosGivesIt) {
  // How a target changes on its way: letters become capitals, a backslash at the end goes, "C:\A."
  // loses its dot, and " PB .X " loses its blanks and becomes PB.X. given is the DOS form and
  // folder the directory that must then exist on the host.
  const struct {
    std::string target;  // as the file gives it
    std::string given;
    std::string folder;  // on drive C:
  } cases[] = {
      {"C:\\PBOOK", "C:\\PBOOK", "PBOOK"},
      {"c:\\tel\\", "C:\\TEL", "TEL"},
      {"C:\\A.", "C:\\A", "A"},
      {"\"C:\\ PB .X \"", "C:\\PB.X", "PB.X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    ScriptedRun scripted;
    Prepare(scripted.run, nullptr);
    // The target goes into the text as it stands, so the quotes of the last case belong to the
    // syntax of the file and keep the outer blanks for the installer to deal with.
    ASSERT_EQ(scripted.Run("target = " + c.target + "\ndialing = no\n"), 0)
        << scripted.run.end.report;
    const std::string out = scripted.out.str();
    // The same cut as in the test above: the search starts before the final line end, so the last
    // line is compared whole.
    EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1),
              "Dovrin Phone is installed in " + c.given + " (" +
                  (scripted.run.drives.Root() / c.folder).string() + ")\n");
    EXPECT_TRUE(fs::exists(scripted.run.drives.Root() / c.folder / "ZOV.EXE"));
  }
}

// Each option also takes its FILE joined to it with "=", as GNU programs do.
TEST(ScriptedInstall, TakesTheFileJoinedToItsOption) {
  testing_support::TempDir dir;
  testing_support::WriteFile(dir / "site.ans", "dialing = no\n");
  InstallRun run;
  run.PlaceDistribution();
  testing_support::TestHost host(run.Dos());
  EXPECT_EQ(install::RunInstallOptions({"--answers=" + (dir / "site.ans").string()}, host), 0)
      << host.err.str();
  EXPECT_TRUE(fs::exists(run.Target() / "ZOV.EXE"));
  const std::string usage =
      "INSTALL.EXE: usage: INSTALL.EXE --answers FILE [--dry-run] [--json], INSTALL.EXE --record "
      "FILE or INSTALL.EXE --uninstall [--dry-run] [--json] TARGET\n";
  // An option with nothing after "=" counts as one without its FILE, and a second argument after a
  // joined FILE is one too many. The first list spells out its type because the compiler cannot
  // deduce the element type from bare nested braces.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--answers="},
                                               {"--record="},
                                               {"--answers=a", "b"},
                                               {"--record=a", "b"}}) {
    // A fresh host for each list, so that err holds this refusal's usage line alone and
    // terminalRuns counts from zero.
    testing_support::TestHost refused(run.Dos());
    EXPECT_EQ(install::RunInstallOptions(args, refused), 2) << args[0];
    EXPECT_EQ(refused.err.str(), usage);
    EXPECT_EQ(refused.terminalRuns, 0);
  }
  testing_support::TestHost other(run.Dos());
  // An option must be spelled in full before its "=": a shortened name is not taken for --answers,
  // and --help with a value is left to the caller like plain --help.
  EXPECT_EQ(install::RunInstallOptions({"--answer=x"}, other), std::nullopt);
  EXPECT_EQ(install::RunInstallOptions({"--help=x"}, other), std::nullopt);
}

// What is no regular file of at most 1 MiB is refused by its type before it is
// opened, or by its size before it is taken whole, and before anything is done
// or made; a larger file is never read to its end.
TEST(ScriptedInstall, RefusesWhatIsNoFileOfAnswersBeforeAnythingIsDone) {
  constexpr size_t kMax = dos::kHostTextFileMaxSize;
  testing_support::TempDir dir;
  fs::create_directories(dir / "folder");
  // One byte over the limit. As "#" starts a comment, the text holds no mistake of form, so the
  // size is the reason left for refusing it.
  testing_support::WriteFile(dir / "large.ans", std::string(kMax + 1, '#'));
  struct Case {
    std::string option;
    fs::path file;
    std::string reason;
  };
  // A vector, because the kinds of file that Windows lacks are added below. The last two cases
  // fail on the path to the recording: once its folder is missing, once a regular file stands
  // where the folder should be.
  std::vector<Case> cases = {
      {"--answers", dir / "folder", "is a folder, not a regular file"},
      {"--answers", dir / "large.ans", "is larger than 1 MiB"},
      {"--record", dir / "folder", "is a folder, not a regular file"},
      {"--record", dir / "no" / "site.ans",
       "cannot write it (the folder " + (dir / "no").string() + " does not exist)"},
      {"--record", dir / "large.ans" / "site.ans",
       "cannot write it (" + (dir / "large.ans").string() + " is not a folder)"},
  };
#ifndef _WIN32
  // Opening a pipe for reading waits until some program opens it for writing, and here none does.
  // If the type were not checked before the open, the test would hang instead of failing.
  ASSERT_EQ(std::system(("mkfifo '" + (dir / "fifo").string() + "'").c_str()), 0);
  cases.push_back({"--answers", dir / "fifo", "is a pipe, not a regular file"});
  cases.push_back({"--record", dir / "fifo", "is a pipe, not a regular file"});
  // /dev/zero delivers bytes without end, and /dev/null takes a recording and keeps nothing, so
  // neither can be left to the size check or to a failing write.
  cases.push_back({"--answers", "/dev/zero", "is a device, not a regular file"});
  cases.push_back({"--record", "/dev/null", "is a device, not a regular file"});
#endif
  // Taken once the folder, the large file and the pipe exist. The comparison after the loop then
  // shows that no refused --record left a new file or a draft here.
  const std::set<fs::path> before(fs::directory_iterator(dir.path()), {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option + " " + c.file.string());
    InstallRun run;
    run.PlaceDistribution();
    testing_support::TestHost host(run.Dos());
    EXPECT_EQ(install::RunInstallOptions({c.option, c.file.string()}, host), 2);
    EXPECT_EQ(host.err.str(), "INSTALL.EXE: " + c.file.string() + ": " + c.reason + "\n");
    EXPECT_EQ(host.terminalRuns, 0);
    EXPECT_FALSE(fs::exists(run.Target())) << "nothing is done";
  }
  EXPECT_EQ(std::set<fs::path>(fs::directory_iterator(dir.path()), {}), before);

  // The limit itself is still accepted: exactly kMax bytes are read whole, where kMax + 1 was
  // refused above.
  InstallRun run;
  testing_support::TestHost host(run.Dos());
  testing_support::WriteFile(dir / "full.ans", std::string(kMax, '#'));
  std::string text, error;
  EXPECT_TRUE(host.ReadHostFile((dir / "full.ans").string(), text, error)) << error;
  EXPECT_EQ(text.size(), kMax);
}

// What a value means, as a recording writes it back.
TEST(AnswerFile, ReadsEachValueAsItIsMeant) {
  struct Case {
    std::string text;
    std::string written;  // after the heading
    // Whether Parse found the recording's heading in the text. The flag matters later, as a
    // recording stops at a missing answer where a file written by hand takes the default.
    bool recorded = false;
  };
  // Different spellings come back as one form: 03 is port 3, 000015 is IRQ 15, com2 is port 2, and
  // ATDP and ATDT are pulse and tone. The names are written in a fixed order, so port comes before
  // irq even when read after it. The longest target has 3 + 47 = 50 characters.
  const Case cases[] = {
      {"port = 3\t# comment\n", "port = 3\n"},
      {"port = 03\nirq = 009\n", "port = 3\nirq = 9\n"},
      {"\xEF\xBB\xBFinstall = no\n", "install = no\n"},
      {"target = d\ndial = TONE\n", "target = d\ndial = tone\n"},
      // As the installer's IRQ entry takes them, and --set and --show write them.
      {"irq = 000015\nport = com2\ndial = ATDP\n", "port = 2\nirq = 15\ndial = pulse\n"},
      {"dial = atdt\n", "dial = tone\n"},
      // The longest entry the target field holds.
      {"target = C:\\" + std::string(47, 'X') + "\n",
       "target = C:\\" + std::string(47, 'X') + "\n"},
      {"\xEF\xBB\xBF" + install::AnswerFile().Text() + "modem = no\n", "modem = no\n", true},
  };
  // An AnswerFile without answers writes nothing but its heading, so the length of that text is
  // where the answers begin in every other one.
  const size_t heading = install::AnswerFile().Text().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    install::AnswerFile answers;
    std::string error;
    ASSERT_TRUE(install::AnswerFile::Parse(c.text, answers, error)) << error;
    EXPECT_EQ(answers.Text().substr(heading), c.written);
    EXPECT_EQ(answers.recorded, c.recorded);
  }
}

// One text with the liberties a hand-written file may take: both kinds of line end, blanks around
// names and values, capitals, an empty line, names in any order and no line end after the last
// answer.
TEST(AnswerFile, ReadsNamesInEitherCaseAndCommentsAndWritesThemBack) {
  install::AnswerFile answers;
  std::string error;
  ASSERT_TRUE(install::AnswerFile::Parse(
      "# site answers\r\n  TARGET=D:\\Tel #phone\r\nExisting =YES\nroot= no\n\ndialing = Yes\n"
      "modem = yes\nport = 3\nirq = DEFAULT\ndial = Pulse\nInstall = YES",
      answers, error))
      << error;
  EXPECT_EQ(answers.install, true);
  // The comment is cut together with the blank before it, and the path keeps its small letters;
  // changing it to DOS form is not done on reading.
  EXPECT_EQ(answers.target, "D:\\Tel");
  EXPECT_EQ(answers.existing, true);
  EXPECT_EQ(answers.root, false);
  EXPECT_EQ(answers.dialing, true);
  EXPECT_EQ(answers.modem, true);
  EXPECT_EQ(answers.port, "3");
  EXPECT_EQ(answers.irq, "default");
  // Kept as one letter, the same one the key would give, and written back as the word pulse.
  EXPECT_EQ(answers.dial, 'P');
  // The order of writing does not depend on the order of reading: install stands last in the text
  // above and comes first here.
  EXPECT_EQ(
      answers.Text(),
      "# Answers for INSTALL.EXE --answers, recorded by INSTALL.EXE --record.\n"
      "# A question without an answer here stops the installation there.\n"
      "install = yes\ntarget = D:\\Tel\nexisting = yes\nroot = no\ndialing = yes\nmodem = yes\n"
      "port = 3\nirq = default\ndial = pulse\n");
  // Reading its own output and writing it again must change nothing, or a recording would drift
  // each time it passed through a program.
  install::AnswerFile again;
  ASSERT_TRUE(install::AnswerFile::Parse(answers.Text(), again, error)) << error;
  EXPECT_EQ(again.Text(), answers.Text());
  // A "#" inside a name is part of it.
  ASSERT_TRUE(install::AnswerFile::Parse("target = C:\\NO#1\n", again, error)) << error;
  EXPECT_EQ(again.target, "C:\\NO#1");
}

// Targets that blanks or a comment sign would change are written in quotes.
TEST(AnswerFile, QuotesKeepBlanksAndCommentSignsOfATarget) {
  struct Case {
    std::string target;
    std::string line;
  };
  // Quotes are used where reading would otherwise lose something: " #1" would be cut as a comment
  // and a blank at the end dropped. A blank inside the path survives without them.
  const Case cases[] = {
      {"C:\\A #1", "target = \"C:\\A #1\"\n"},
      {"C:\\A ", "target = \"C:\\A \"\n"},
      {"C:\\A B", "target = C:\\A B\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    install::AnswerFile answers;
    answers.target = c.target;
    const std::string text = answers.Text();
    // The heading does not contain the word target and no other answer is set, so the text from
    // the first match to its end is exactly the one line.
    EXPECT_EQ(text.substr(text.find("target")), c.line);
    install::AnswerFile again;
    std::string error;
    ASSERT_TRUE(install::AnswerFile::Parse(text, again, error)) << error;
    EXPECT_EQ(again.target, c.target);
  }
  install::AnswerFile answers;
  std::string error;
  // After the closing quote a comment may follow but no other text. A quote left open is refused
  // instead of being closed at the end of the line.
  ASSERT_TRUE(install::AnswerFile::Parse("target = \"C:\\A #1\" # quoted\n", answers, error));
  EXPECT_EQ(answers.target, "C:\\A #1");
  EXPECT_FALSE(install::AnswerFile::Parse("target = \"C:\\A #1\n", answers, error));
  EXPECT_EQ(error, "line 1: target: the value has no closing quote");
  EXPECT_FALSE(install::AnswerFile::Parse("\ntarget = \"C:\\A\" B\n", answers, error));
  EXPECT_EQ(error, "line 2: target: text follows the quoted value");
}

// An interactive installation with --record, then --answers with its file on
// fresh drives: the same folders, byte for byte.
TEST(RecordedInstall, ReplaysIntoTheSameFolders) {
  struct Case {
    const char* name;
    // Typed at the screens of the first run. A key that a question does not take is passed over,
    // as the x before the Y for the existing folder.
    std::string keys;
    std::string recorded;  // after the heading
    std::function<void(InstallRun&)> prepare = nullptr;
  };
  // The recording holds the answers that counted, not the keys. "y\b\b\b9\r" clears the proposed
  // IRQ and leaves 9; "16\r7\r" is refused once and leaves 7; a root declined with N leaves no
  // root line and no first target, just the path chosen afterwards. The typed target keeps its
  // spelling, and one with " #" in it gets quotes so that the replay reads it whole.
  const Case cases[] = {
      {"the defaults", "YYnnx", "install = yes\ntarget = C:\\PBOOK\ndialing = no\n"},
      {"the welcome question declined: nothing installed", "n", "install = no\n"},
      {"Esc at the welcome question: nothing installed", "\x1B", "install = no\n"},
      {"a typed target and a modem", "YN" + Typed("c:\\tel") + "yy3y\b\b\b9\rtnx",
       "install = yes\ntarget = c:\\tel\ndialing = yes\nmodem = yes\nport = 3\nirq = 9\n"
       "dial = tone\n"},
      {"a refused IRQ typed again, the existing folder",
       "YN" + Typed("C:\\OLD") + "xY" + "YY2Y16\r7\rPnx",
       "install = yes\ntarget = C:\\OLD\nexisting = yes\ndialing = yes\nmodem = yes\nport = 2\n"
       "irq = 7\n"
       "dial = pulse\n",
       [](InstallRun& run) { fs::create_directories(run.drives.Root() / "OLD"); }},
      {"a root declined, then the default", "YN" + Typed("D") + "NYYNnx",
       "install = yes\ntarget = C:\\PBOOK\ndialing = yes\nmodem = no\n"},
      {"a target with a comment sign after a blank", "YN" + Typed("c:\\no #1") + "nnx",
       "install = yes\ntarget = \"c:\\no #1\"\ndialing = no\n"},
      // The IRQ as the entry takes it, written as the reader takes it.
      {"an IRQ typed with leading zeros", "YYyy3y000015\rtnx",
       "install = yes\ntarget = C:\\PBOOK\ndialing = yes\nmodem = yes\nport = 3\nirq = 15\n"
       "dial = tone\n"},
      {"an IRQ typed before other words", "YYyy4y  12 or so\rpnx",
       "install = yes\ntarget = C:\\PBOOK\ndialing = yes\nmodem = yes\nport = 4\nirq = 12\n"
       "dial = pulse\n"},
      {"a target without a backslash, then the default", "YN" + Typed("C:PBOOK") + "YYnnx",
       "install = yes\ntarget = C:\\PBOOK\ndialing = no\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file of answers lies in a folder of its own and not on the drives, so it cannot make the
    // compared trees differ.
    testing_support::TempDir dir;
    const fs::path file = dir / "site.ans";
    InstallRun recorded;
    Prepare(recorded, c.prepare);
    testing_support::TestHost host(recorded.Dos());
    // The keys go to the host's console, not to that of recorded: RunInstallOptions runs the
    // installer through the host, and recorded lends just its drives.
    PushKeys(host.console, c.keys);
    ASSERT_EQ(install::RunInstallOptions({"--record", file.string()}, host), 0) << host.err.str();
    EXPECT_EQ(host.terminalRuns, 1);
    EXPECT_EQ(host.console.KeysLeft(), 0u);
    const Bytes text = testing_support::ReadFile(file);
    EXPECT_EQ(std::string(text.begin(), text.end()),
              "# Answers for INSTALL.EXE --answers, recorded by INSTALL.EXE --record.\n"
              "# A question without an answer here stops the installation there.\n" +
                  c.recorded);

    // Fresh drives with the same preparation. Replaying on the first ones would meet the folder
    // already installed and need an answer that the recording does not hold.
    InstallRun replayed;
    Prepare(replayed, c.prepare);
    testing_support::TestHost replay(replayed.Dos());
    ASSERT_EQ(install::RunInstallOptions({"--answers", file.string()}, replay), 0)
        << replay.err.str();
    // A replay must never ask for the terminal, so that it also works where there is none.
    EXPECT_EQ(replay.terminalRuns, 0);
    EXPECT_EQ(Tree(replayed.drives.Root('C')), Tree(recorded.drives.Root('C')));
    EXPECT_EQ(Tree(replayed.drives.Root('D')), Tree(recorded.drives.Root('D')));
  }
}

// A run that ends early leaves what was answered, and only what a file of
// answers takes; its replay stops at the same question, with the line naming
// the answer to add.
TEST(RecordedInstall, AnEarlyEndKeepsTheAnswersGiven) {
  struct Case {
    const char* name;
    std::string keys;
    bool ctrlBreak;
    std::string recorded;  // after the heading
    // Worded as a scripted stop, since the replay reads a valid recording and then meets the first
    // question without an answer.
    std::string stop;      // the replay's line, after the file's name
  };
  // "YYyy1y16\r" answers up to port 1, asks to change the IRQ and gives 16, which is refused; the
  // recording therefore ends with port = 1. In the last case neither the refused default path nor
  // the unusable target is kept, which leaves install = yes alone.
  const Case cases[] = {
      {"Ctrl-Break at the modem question", "YYY", true,
       "install = yes\ntarget = C:\\PBOOK\ndialing = yes\n",
       "\"Do you have a modem?\" has no answer; add modem = yes or modem = no"},
      // The refused IRQ is not written: a replay would refuse the whole file.
      {"Ctrl-Break after a refused IRQ", "YYyy1y16\r", true,
       "install = yes\ntarget = C:\\PBOOK\ndialing = yes\nmodem = yes\nport = 1\n",
       "\"Do you wish to change it?\" (the IRQ) has no answer; add irq = default or irq = 1 to 15"},
      // A target that is no full path ends at the invalid-parent question.
      {"a target without a backslash, refused", "YN" + Typed("C:PBOOK") + "N", false,
       "install = yes\n",
       "\"Is this acceptable?\" (the default path C:\\PBOOK) has no answer; add target = "
       "C:\\PBOOK or another path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const fs::path file = dir / "site.ans";
    InstallRun recorded;
    Prepare(recorded, nullptr);
    testing_support::TestHost host(recorded.Dos());
    PushKeys(host.console, c.keys);
    // Queued behind the keys, so it arrives at the question after the last one answered.
    if (c.ctrlBreak) host.console.PushCtrlBreak();
    // Ctrl-Break ends the program with 255, while giving up at the question on the invalid path is
    // an ordinary end with 0. The recording is kept in both.
    EXPECT_EQ(install::RunInstallOptions({"--record", file.string()}, host), c.ctrlBreak ? 255 : 0);
    const Bytes text = testing_support::ReadFile(file);
    EXPECT_EQ(std::string(text.begin(), text.end()), install::AnswerFile().Text() + c.recorded);

    InstallRun replayed;
    Prepare(replayed, nullptr);
    testing_support::TestHost replay(replayed.Dos());
    EXPECT_EQ(install::RunInstallOptions({"--answers", file.string()}, replay), 1);
    EXPECT_EQ(replay.err.str(), "INSTALL.EXE: " + file.string() + ": " + c.stop + "\n");
    // Both runs end at the same question, so the disks agree as well: after an answer to dialing
    // the files are already copied, before the target is settled nothing is.
    EXPECT_EQ(Tree(replayed.drives.Root('C')), Tree(recorded.drives.Root('C')));
  }
}

// The recording takes the file's place only when the run ends with an answer
// given: a run that cannot start, or ends before its first answer, leaves the
// file as it was, and no draft stays beside it on any end.
TEST(RecordedInstall, ReplacesTheFileOnlyWithAnswers) {
  // The comment in it makes a rewrite visible: a recording of the same answer would have the
  // heading and not this text.
  const std::string old = "install = no # the site's own\n";
  struct Case {
    const char* name;
    // Works on the host, not on the drives, because these cases differ in the terminal and in the
    // keys waiting there.
    std::function<void(testing_support::TestHost&)> prepare;
    int code;
    std::string left;
  };
  // The last case is the counterpart of the others: one answer, even a no, is enough for the
  // recording to take the file's place. The x before Ctrl-Break is a key but no answer, so the old
  // file stays.
  const Case cases[] = {
      {"no terminal", [](testing_support::TestHost& host) { host.hasTerminal = false; }, 1, old},
      {"Ctrl-Break at the welcome question",
       [](testing_support::TestHost& host) { host.console.PushCtrlBreak(); }, 255, old},
      {"a key the welcome question does not take, then Ctrl-Break",
       [](testing_support::TestHost& host) {
         PushKeys(host.console, "x");
         host.console.PushCtrlBreak();
       },
       255, old},
      {"the welcome question declined",
       [](testing_support::TestHost& host) { PushKeys(host.console, "n"); }, 0,
       install::AnswerFile().Text() + "install = no\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const fs::path file = dir / "site.ans";
    testing_support::WriteFile(file, old);
    InstallRun run;
    Prepare(run, nullptr);
    testing_support::TestHost host(run.Dos());
    c.prepare(host);
    EXPECT_EQ(install::RunInstallOptions({"--record", file.string()}, host), c.code);
    const Bytes text = testing_support::ReadFile(file);
    EXPECT_EQ(std::string(text.begin(), text.end()), c.left);
    // The folder holds the file and nothing else, whether it was replaced or left, so a draft
    // forgotten on any of these ends would show.
    EXPECT_EQ(std::set<fs::path>(fs::directory_iterator(dir.path()), {}), std::set{file});
  }
  // A mistake in the drives ends the program before the run.
  testing_support::TempDir dir;
  const fs::path file = dir / "site.ans";
  testing_support::WriteFile(file, old);
  InstallRun run;
  testing_support::TestHost host(run.Dos());
  host.drivesProblem = "DOS_DRIVE_C names no folder";
  // This end comes as an exception and not as an exit code. The checks after it show that the file
  // and its folder are left as they were on this path too.
  EXPECT_THROW(install::RunInstallOptions({"--record", file.string()}, host), dos::ProgramEnd);
  const Bytes text = testing_support::ReadFile(file);
  EXPECT_EQ(std::string(text.begin(), text.end()), old);
  EXPECT_EQ(std::set<fs::path>(fs::directory_iterator(dir.path()), {}), std::set{file});
}

// A path that cannot take a recording is reported with 2 before the user answers anything. The
// message names the folder directly above the file, though the one above that is missing as well.
TEST(RecordedInstall, AFileThatCannotBeWrittenEndsBeforeTheTerminal) {
  InstallRun run;
  testing_support::TestHost host(run.Dos());
  testing_support::TempDir dir;
  const fs::path file = dir / "no" / "such" / "site.ans";
  EXPECT_EQ(install::RunInstallOptions({"--record", file.string()}, host), 2);
  EXPECT_EQ(host.err.str(), "INSTALL.EXE: " + file.string() + ": cannot write it (the folder " +
                                file.parent_path().string() + " does not exist)\n");
  EXPECT_EQ(host.terminalRuns, 0);
}

// A draft that runs an action before its nth write: the moment another
// program acts while the user thinks about the next answer.
class SwappedDraft : public dos::HostDraft {
 public:
  // Takes over the wrapped draft and passes every call on to it. nth counts from 1.
  SwappedDraft(std::unique_ptr<dos::HostDraft> inner, int nth, std::function<void()> action)
      : inner_(std::move(inner)), nth_(nth), action_(std::move(action)) {}
  const std::string& Name() const override { return inner_->Name(); }
  bool Write(std::string_view text, std::string& error) override {
    // The count goes up first, so with nth = 3 two writes have gone through when the action runs,
    // once, just before the third. That third write then goes to the wrapped draft, which meets
    // the changed folder.
    if (++writes_ == nth_) action_();
    return inner_->Write(text, error);
  }
  bool Place(std::string& error) override { return inner_->Place(error); }

 private:
  std::unique_ptr<dos::HostDraft> inner_;
  int nth_, writes_ = 0;
  std::function<void()> action_;
};

// FILE.new swapped for a link to another file between two answers: the answers
// still go into the draft the recording made, never through the link; the file
// is left as it was, with the reason, and the link and its target stay.
TEST(RecordedInstall, ADraftSwappedForALinkMeanwhileWritesNothingThroughIt) {
  // draft must be the name the host gives its own draft, the file's name with ".new" behind it;
  // with another name the action would swap a file that nobody uses.
  testing_support::TempDir dir;
  const fs::path file = dir / "site.ans", victim = dir / "victim", draft = dir / "site.ans.new";
  testing_support::WriteFile(file, "install = no\n");
  testing_support::WriteFile(victim, "someone else's\n");
  InstallRun run;
  Prepare(run, nullptr);
  struct Host : testing_support::TestHost {
    using TestHost::TestHost;
    // Wraps the draft the ordinary host makes. If that fails, the null result is passed on along
    // with its error and nothing is wrapped.
    std::unique_ptr<dos::HostDraft> MakeHostDraft(std::string_view path,
                                                  std::string& error) override {
      auto made = TestHost::MakeHostDraft(path, error);
      // swap is copied into the draft at this moment, so the test has to set host.swap before it
      // starts the run.
      return made ? std::make_unique<SwappedDraft>(std::move(made), 3, swap) : nullptr;
    }
    std::function<void()> swap;
  } host(run.Dos());
  // The draft is removed and a link of the same name put there, as another program could do.
  // Writing by name would from now on end up in victim.
  host.swap = [&] {
    fs::remove(draft);
    fs::create_symlink(victim, draft);
  };
  PushKeys(host.console, "YYnnx");
  // The installation itself runs to its end with the defaults; the 1 comes from the recording,
  // which could not take the place of its file.
  EXPECT_EQ(install::RunInstallOptions({"--record", file.string()}, host), 1);
  EXPECT_EQ(host.err.str(), "INSTALL.EXE: " + file.string() +
                                ": cannot write it (another program put another file in place of "
                                "its draft " +
                                draft.string() + "); it is left as it was\n");
  EXPECT_EQ(testing_support::ReadText(file), "install = no\n");
  EXPECT_EQ(testing_support::ReadText(victim), "someone else's\n");
  // What now bears the draft's name was not made by the recording, so clearing up must not remove
  // it.
  EXPECT_TRUE(fs::is_symlink(draft));
}

// A disk that takes nothing more (here the limit on the size of the files a
// process may write, which fails a write as a full disk does) ends the
// recording before the terminal, with the reason, and leaves no draft.
TEST(RecordedInstall, ADiskThatTakesNothingLeavesNoDraft) {
#ifndef _WIN32
  testing_support::TempDir dir;
  const fs::path file = dir / "site.ans";
  // The limit set below holds for a whole process, so a child takes it on; in the test program
  // itself it would also stop the writes of later tests.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Going over the limit raises SIGXFSZ, which ends a process by default. Ignored, it lets the
    // write fail with an error that the program can report.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit none = {0, 0};
    // With a limit of 0 no regular file can take a single byte. Folders can still be made, which
    // InstallRun needs, but the distribution could not be placed, so the child does without it.
    setrlimit(RLIMIT_FSIZE, &none);
    InstallRun run;
    testing_support::TestHost host(run.Dos());
    const auto code = install::RunInstallOptions({"--record", file.string()}, host);
    const bool told = host.err.str() == "INSTALL.EXE: " + file.string() +
                                            ": cannot write it (the file would be larger than "
                                            "this process may write)\n";
    // A failed expectation noted in the child would not reach the parent, so everything is folded
    // into the exit code. _exit ends the child at once, without destructors, so it does not remove
    // the folder that its copy of dir shares with the parent.
    _exit(code == 2 && told && host.terminalRuns == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit code, so this is settled before the code is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The folder is empty: neither the recording nor a draft without contents was left there.
  EXPECT_EQ(std::set<fs::path>(fs::directory_iterator(dir.path()), {}), std::set<fs::path>{});
#endif
}

}  // namespace
}  // namespace install_test
