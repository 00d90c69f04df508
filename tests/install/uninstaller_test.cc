// INSTALL.EXE --uninstall on real folders: only what is provably the
// distribution's goes; other files, folders, links, pipes, a changed phone
// book and a file of another version stay and are listed, and nothing is
// followed or removed through a link.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/settings_report.h"
#include "install/install_options.h"
#include "install_run.h"
#include "test_host.h"

namespace install_test {
namespace {

// The answers Removal installs from. The target here is the C:\PBOOK that the tests later
// uninstall, so a change to it must be made in their expected messages too.
constexpr std::string_view kAnswers =
    "target = C:\\PBOOK\nexisting = yes\ndialing = yes\nmodem = yes\nport = 3\nirq = default\n"
    "dial = tone\n";
// The eight distribution files in the order the uninstaller reports them, which is not
// alphabetical; the clean removal test compares its output with this order line by line.
const std::vector<std::string> kAll = {"INSTALL.EXE", "EXAMPLE.D@T", "README.1ST",  "ZOVCFIG.EXE",
                                       "README.DOC",  "ZOVREG.FRM",  "SITEZOV.FRM", "ZOV.EXE"};

// A finished installation to uninstall: the constructor runs the real installer in process on
// drives of its own, so each test may damage its copy freely. A failed installation is recorded by
// EXPECT and does not stop the test, since gtest's ASSERT macros cannot be used in a constructor.
struct Removal {
  Removal() {
    run.drives.Add('D');
    run.PlaceDistribution();
    testing_support::WriteFile(dir / "site.ans", std::string(kAnswers));
    testing_support::TestHost host(run.Dos());
    EXPECT_EQ(install::RunInstallOptions({"--answers", (dir / "site.ans").string()}, host), 0)
        << host.err.str();
    // As ZOVCFIG leaves it later: a hot key of the user's own.
    const Bytes zov = testing_support::ReadFile(Installed("ZOV.EXE"));
    // Only the settings block is changed and written back at the same offset. ZOV.EXE then no
    // longer equals the distribution's file byte for byte, yet the tests expect it to be removed:
    // settings alone do not make it a changed file.
    common::SettingsBlock block = testing_support::BlockIn(zov, kBlockOffset);
    block.SetPopupHotKey(0x0A19);
    testing_support::WriteFile(Installed("ZOV.EXE"),
                               testing_support::WithBlock(zov, block, kBlockOffset));
  }
  // Puts --uninstall before args and runs with a new host each time, so out and err hold the last
  // run only. When RunInstallOptions returns no value the result is -1, which no test expects, so
  // that case fails rather than passing for an exit code.
  int Uninstall(std::vector<std::string> args) {
    args.insert(args.begin(), "--uninstall");
    testing_support::TestHost host(run.Dos());
    const int code = install::RunInstallOptions(args, host).value_or(-1);
    out = host.out.str();
    err = host.err.str();
    return code;
  }
  fs::path Installed(std::string_view name) const { return run.Target() / std::string(name); }

  InstallRun run;
  // Holds the answers file apart from the emulated drives, so that it never shows up in a snapshot
  // of them.
  testing_support::TempDir dir;
  std::string out, err;
};

// Tree, with what is no file or folder (a pipe, which no one writes to)
// marked rather than read, and links marked with what they lead to.
std::map<std::string, Bytes> Entries(const fs::path& root) {
  std::map<std::string, Bytes> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    // Links are looked for first because is_directory and is_regular_file follow them: a link to a
    // file would otherwise be recorded as that file's contents, and replacing one by the other
    // would go unnoticed.
    const std::string link =
        entry.is_symlink() ? "link to " + fs::read_symlink(entry).string() : "";
    if (!link.empty()) {
      tree[name] = Bytes(link.begin(), link.end());
    } else if (entry.is_directory()) {
      tree[name] = Bytes{'/'};
    } else if (entry.is_regular_file()) {
      tree[name] = testing_support::ReadFile(entry.path());
    } else {
      // Opening a pipe for reading blocks until someone writes to it, so reading it here would
      // hang the test.
      tree[name] = Bytes{'|'};
    }
  }
  return tree;
}

// An entry that stays, with the reason worded exactly as both the JSON and the error output give
// it.
struct Kept {
  std::string name, reason;
};

// The exact --json output, newline included. Paths go through JsonString because their backslashes
// need escaping; the names in removed and the reasons are inserted as they are, so they must hold
// nothing that JSON escapes.
std::string Json(bool dryRun, std::string_view dosTarget, const fs::path& hostTarget,
                 const std::vector<std::string>& removed, const std::vector<Kept>& kept,
                 bool folderRemoved) {
  std::string json = std::string("{\"dry_run\": ") + (dryRun ? "true" : "false") +
                     ", \"target\": {\"dos\": " + config::JsonString(dosTarget) +
                     ", \"host\": " + config::JsonString(hostTarget.string()) + "}, \"removed\": [";
  for (size_t i = 0; i < removed.size(); ++i) json += (i ? ", \"" : "\"") + removed[i] + "\"";
  json += "], \"kept\": [";
  for (size_t i = 0; i < kept.size(); ++i) {
    json += std::string(i ? ", " : "") + "{\"name\": " + config::JsonString(kept[i].name) +
            ", \"reason\": \"" + kept[i].reason + "\"}";
  }
  // Does not depend on dryRun: a dry run that lists four files under removed also reports changed
  // as true, as it tells what a real run would do.
  const bool changed = !removed.empty() || folderRemoved;
  return json + "], \"folder_removed\": " + (folderRemoved ? "true" : "false") +
         ", \"changed\": " + (changed ? "true" : "false") + "}\n";
}

TEST(Uninstall, RemovesACleanInstallationAndItsFolder) {
  Removal r;
  ASSERT_EQ(r.Uninstall({"C:\\PBOOK"}), 0) << r.err;
  EXPECT_FALSE(fs::exists(r.run.Target()));
  std::string lines;
  for (const std::string& name : kAll) lines += "Removed C:\\PBOOK\\" + name + "\n";
  EXPECT_EQ(r.out, lines + "Removed the folder C:\\PBOOK\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Tree(r.run.Dist()).size(), 8u) << "the distribution folder stays";

  // Nothing there any more: done, and nothing changed.
  ASSERT_EQ(r.Uninstall({"--json", "c:\\pbook"}), 0) << r.err;
  // The target was typed in lower case but is reported as C:\PBOOK. The notice goes to the error
  // output, so standard output holds nothing but the JSON.
  EXPECT_EQ(r.out, Json(false, "C:\\PBOOK", r.run.Target(), {}, {}, false));
  EXPECT_EQ(r.err, "Nothing of Dovrin Phone is in C:\\PBOOK\n");
}

// Everything but the distribution's own files stays, whatever lies there.
TEST(Uninstall, KeepsAndListsWhatIsNotProvablyTheDistributions) {
  for (const bool dryRun : {true, false}) {
    SCOPED_TRACE(dryRun ? "dry run" : "removal");
    Removal r;
    const fs::path target = r.run.Target();
    testing_support::WriteFile(target / "NOTES.TXT", "mine");
    testing_support::WriteFile(target / "SUB/INNER.TXT", "inner");
    testing_support::WriteFile(r.run.drives.Root('D') / "victim.txt", "victim");
    fs::create_symlink(r.run.drives.Root('D') / "victim.txt", target / "LINK.TXT");
    // A distribution name that is a link to the distribution's own file, one
    // that is a pipe, a changed phone book and an older document.
    fs::remove(target / "README.1ST");
    // The link leads to contents identical to the distribution's, so a comparison that followed it
    // would find a match; it has to be kept for being a link.
    fs::create_symlink(r.run.Dist() / "README.1ST", target / "README.1ST");
    fs::remove(target / "ZOVREG.FRM");
    ASSERT_EQ(mkfifo((target / "ZOVREG.FRM").c_str(), 0666), 0);
    testing_support::WriteFile(target / "EXAMPLE.D@T", "Ann 555-0100\r\n");
    testing_support::WriteFile(target / "README.DOC", "Line 1 of an older documentation.\r\n");
    // Taken once everything is in place, and of drive C: only; victim.txt on D: is therefore
    // checked separately at the end.
    const auto before = Entries(r.run.drives.Root());

    std::vector<std::string> args = {"--json", "C:\\PBOOK"};
    if (dryRun) args.push_back("--dry-run");
    EXPECT_EQ(r.Uninstall(args), 1);
    // Kept entries come in alphabetical order, unlike the removed ones. SUB stands for all it
    // contains: INNER.TXT gets no entry of its own, and the snapshot shows that it stays.
    const std::vector<Kept> kept = {{"EXAMPLE.D@T", "changed data file"},
                                    {"LINK.TXT", "a link"},
                                    {"NOTES.TXT", "not a distribution file"},
                                    {"README.1ST", "a link"},
                                    {"README.DOC", "differs from the distribution"},
                                    {"SUB", "a folder"},
                                    {"ZOVREG.FRM", "not a distribution file"}};
    EXPECT_EQ(r.out, Json(dryRun, "C:\\PBOOK", target,
                          {"INSTALL.EXE", "ZOVCFIG.EXE", "SITEZOV.FRM", "ZOV.EXE"}, kept, false));
    std::string keptLines;
    for (const Kept& k : kept) {
      // The lines are joined and searched for as one block, so their order and their being
      // adjacent are checked too, while other text may stand around them.
      keptLines += std::string("INSTALL.EXE: ") + (dryRun ? "would keep" : "kept") +
                   " C:\\PBOOK\\" + k.name + ": " + k.reason + "\n";
    }
    EXPECT_NE(r.err.find(keptLines), std::string::npos) << r.err;

    // A dry run must leave the snapshot as it was; a real run may lose exactly the four files
    // reported as removed.
    auto expected = before;
    if (!dryRun) {
      for (const char* name : {"INSTALL.EXE", "ZOVCFIG.EXE", "SITEZOV.FRM", "ZOV.EXE"})
        expected.erase(std::string("PBOOK/") + name);
    }
    EXPECT_EQ(Entries(r.run.drives.Root()), expected);
    EXPECT_TRUE(fs::is_symlink(target / "LINK.TXT"));
    EXPECT_TRUE(fs::is_symlink(target / "README.1ST"));
    EXPECT_FALSE(fs::is_symlink(r.run.Dist() / "README.1ST"));
    EXPECT_EQ(testing_support::ReadFile(r.run.Dist() / "README.1ST"),
              DistributionFiles().at("README.1ST"));
    EXPECT_EQ(testing_support::ReadText(r.run.drives.Root('D') / "victim.txt"), "victim");
  }
}

// Names match without regard to case, as DOS matches them; of two names that
// differ only in case, the one DOS reaches is the distribution's file.
TEST(Uninstall, NamesMatchAsDosMatchesThem) {
  Removal r;
  const fs::path target = r.run.Target();
  fs::rename(target / "README.DOC", target / "readme.doc");
  // Has the distribution's very contents, so only its name can be the reason to keep it. This
  // needs a host file system that tells case apart; elsewhere the write would replace ZOV.EXE
  // itself.
  testing_support::WriteFile(target / "zov.exe", DistributionFiles().at("ZOV.EXE"));
  EXPECT_EQ(r.Uninstall({"--json", "C:\\PBOOK"}), 1);
  EXPECT_EQ(r.out, Json(false, "C:\\PBOOK", target,
                        {"INSTALL.EXE", "EXAMPLE.D@T", "README.1ST", "ZOVCFIG.EXE", "README.DOC",
                         "ZOVREG.FRM", "SITEZOV.FRM", "ZOV.EXE"},
                        {{"zov.exe", "not a distribution file"}}, false));
  EXPECT_EQ(Tree(r.run.drives.Root() / "PBOOK").size(), 1u);
}

// TARGET itself a link to an installation: nothing is removed through it,
// and the link stays.
TEST(Uninstall, NothingIsRemovedThroughATargetThatIsALink) {
  Removal r;
  fs::create_directory_symlink(r.run.Target(), r.run.drives.Root() / "PBLINK");
  const auto before = Tree(r.run.drives.Root());
  EXPECT_EQ(r.Uninstall({"C:\\PBLINK", "--json"}), 1);
  // The kept entry is the target's full DOS path here, not a name inside the folder.
  EXPECT_EQ(r.out, Json(false, "C:\\PBLINK", r.run.drives.Root() / "PBLINK", {},
                        {{"C:\\PBLINK", "a link"}}, false));
  EXPECT_EQ(r.err, "INSTALL.EXE: kept C:\\PBLINK: a link\n");
  EXPECT_EQ(Tree(r.run.drives.Root()), before);
  EXPECT_TRUE(fs::is_symlink(r.run.drives.Root() / "PBLINK"));
}

// The folder the installer copies from holds the distribution itself: it is
// never taken for an installation.
TEST(Uninstall, TheDistributionFolderItselfIsRefused) {
  Removal r;
  const auto before = Tree(r.run.drives.Root());
  EXPECT_EQ(r.Uninstall({"C:\\DIST"}), 1);
  EXPECT_EQ(r.err, "INSTALL.EXE: C:\\DIST is the distribution folder itself; nothing is removed\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Tree(r.run.drives.Root()), before);
}

// A file put in the place of a distribution file after it was compared, as
// another program might, is not removed.
TEST(Uninstall, AFileSwappedWhileItIsComparedStays) {
  Removal r;
  const fs::path doc = r.Installed("README.DOC");
  bool swapped = false;
  // Set after the constructor has installed, so only the uninstaller can trigger it. The flag
  // limits the swap to the first lookup of README.DOC; without it each later lookup would replace
  // the file again.
  r.run.Dos().Before(testing_support::FaultyDos::Op::IsFileAt, [&](std::string_view path) {
    if (swapped || !path.ends_with("README.DOC")) return;
    swapped = true;
    fs::remove(doc);
    testing_support::WriteFile(doc, "written meanwhile");
  });
  EXPECT_EQ(r.Uninstall({"C:\\PBOOK"}), 1);
  // Without this the test could not tell a swap that was noticed from a hook that never ran.
  EXPECT_TRUE(swapped);
  EXPECT_EQ(testing_support::ReadText(doc), "written meanwhile");
  EXPECT_NE(r.err.find("kept C:\\PBOOK\\README.DOC: differs from the distribution\n"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::exists(r.run.Target()));
  // One file that stays does not stop the others: ZOV.EXE comes after README.DOC in the removal
  // order and still goes.
  EXPECT_FALSE(fs::exists(r.Installed("ZOV.EXE")));
}

TEST(Uninstall, BadArgumentsEndWithExitCode2BeforeAnythingIsDone) {
  Removal r;
  const auto before = Tree(r.run.drives.Root());
  const std::string kTakes =
      ": TARGET takes a full DOS path of at most 50 characters, such as C:\\PBOOK\n";
  const std::string kUsage =
      "INSTALL.EXE: usage: INSTALL.EXE --answers FILE [--dry-run] [--json], INSTALL.EXE --record "
      "FILE or INSTALL.EXE --uninstall [--dry-run] [--json] TARGET\n";
  // The first three are wrong in number or kind of argument and get the usage line; the others are
  // a single unacceptable TARGET, which is quoted back. A line break in it is shown as \x0A,
  // keeping the message on one line. The last is 3 + 48 = 51 characters, one over the limit.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, kUsage},
      {{"C:\\PBOOK", "C:\\OTHER"}, kUsage},
      {{"C:\\PBOOK", "--force"}, kUsage},
      {{"PBOOK"}, "INSTALL.EXE: --uninstall PBOOK" + kTakes},
      {{"C:\\PB+OK"}, "INSTALL.EXE: --uninstall C:\\PB+OK" + kTakes},
      {{"C:\\PBOOK\ninstall = no"}, "INSTALL.EXE: --uninstall C:\\PBOOK\\x0Ainstall = no" + kTakes},
      {{"C:\\PBOOK\" # x"}, "INSTALL.EXE: --uninstall C:\\PBOOK\" # x" + kTakes},
      {{"C:\\" + std::string(48, 'X')},
       "INSTALL.EXE: --uninstall C:\\" + std::string(48, 'X') + kTakes},
  };
  for (const auto& c : cases) {
    // The first case has no arguments, and args[0] of an empty vector is undefined.
    SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(r.Uninstall(c.args), 2);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  // One installation serves all the cases because none may change it, so a single comparison after
  // the loop covers them together.
  EXPECT_EQ(Tree(r.run.drives.Root()), before);
}

}  // namespace
}  // namespace install_test
