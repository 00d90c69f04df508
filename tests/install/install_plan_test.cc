// Installations from a file of answers that change only what differs: a dry
// run that changes nothing and says what would be done, the JSON report, a
// second run that leaves every byte and time alone, and the user's data file,
// which no installation replaces once it differs, on the terminal either.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/settings_report.h"
#include "install/file_match.h"
#include "install/install_options.h"
#include "install/sha256.h"
#include "install_run.h"
#include "test_host.h"

namespace install_test {
namespace {

// The answers shared by nearly every test here. AnsweredBlock states the settings they lead to, so
// the two must change together. One test also replaces the text "port = 3" in place and relies on
// its spelling.
constexpr std::string_view kAnswers =
    "target = C:\\PBOOK\nexisting = yes\ndialing = yes\nmodem = yes\nport = 3\nirq = default\n"
    "dial = tone\n";
// The order in which files are copied, and so the order of the JSON list and of the pauses on the
// terminal. An index into it is an index into those pauses: EXAMPLE.D@T is 1, README.DOC is 4.
const std::vector<std::string> kCopyOrder = {"INSTALL.EXE", "EXAMPLE.D@T", "README.1ST",
                                             "ZOVCFIG.EXE", "README.DOC",  "ZOVREG.FRM",
                                             "SITEZOV.FRM", "ZOV.EXE"};

// Every file and folder under root with its bytes and its last-write time.
struct Snapshot {
  std::map<std::string, Bytes> tree;
  std::map<std::string, fs::file_time_type> times;
  // Equal only when both maps are, so a file added, removed, altered or merely rewritten with the
  // same bytes makes two snapshots differ.
  bool operator==(const Snapshot&) const = default;
};

// Keys are relative to root, so an installed file is found as PBOOK/ and its name. Folders have
// times too, but root itself is not among the entries.
Snapshot Take(const fs::path& root) {
  Snapshot shot{Tree(root), {}};
  for (const auto& entry : fs::recursive_directory_iterator(root))
    shot.times[fs::relative(entry.path(), root).string()] = fs::last_write_time(entry.path());
  return shot;
}

// Sets every time under root a day back, so that any rewrite shows.
void Age(const fs::path& root) {
  // One moment is taken for all entries. Without the day's distance, a rewrite soon after the
  // snapshot could get the same time on a file system with coarse times and go unnoticed. Call
  // this after the last preparation and before Take.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const auto& entry : fs::recursive_directory_iterator(root))
    fs::last_write_time(entry.path(), old);
}

std::string Digest(const Bytes& bytes) {
  install::Sha256 sha;
  sha.Update(bytes.data(), bytes.size());
  return sha.HexDigest();
}

// The settings as they stand inside the larger report: the last character of SettingsJson is
// dropped, because there a comma and the next member follow the object directly.
std::string SettingsObject(const common::SettingsBlock& block) {
  std::string json = config::SettingsJson(block.data());
  json.pop_back();
  return json;
}

// The block that kAnswers store into the distribution's.
common::SettingsBlock AnsweredBlock(common::SettingsBlock block = ShippedBlock()) {
  // The answers name only the folder; the data file's path is that folder with the phone book's
  // name. "dial = tone" becomes the prefix ATDT, and "irq = default" leads to no change here.
  block.SetDataFilePath("C:\\PBOOK\\EXAMPLE.D@T");
  block.SetModemPresent(1);
  block.SetComPort(3);
  block.SetDialPrefix("ATDT");
  return block;
}

// A machine with the distribution in place, on which a test can run several unattended
// installations one after another. The drives persist between runs, while out and err hold the
// text of the latest run only.
struct Unattended {
  Unattended() { run.PlaceDistribution(); }

  int Answers(std::string_view answers, const std::vector<std::string>& flags = {}) {
    // The answer file is rewritten on each call, so it has to lie outside the drives: under their
    // root it would show as a change in the snapshots that tests compare.
    testing_support::WriteFile(dir / "site.ans", std::string(answers));
    std::vector<std::string> args = {"--answers", (dir / "site.ans").string()};
    args.insert(args.end(), flags.begin(), flags.end());
    // Each run gets a host of its own, so output of an earlier run is never mixed into this one's.
    testing_support::TestHost host(run.Dos());
    // No value means that the options chose no unattended mode. It becomes -1, which a test
    // expecting exit code 0 reports as a failure.
    const int code = install::RunInstallOptions(args, host).value_or(-1);
    out = host.out.str();
    err = host.err.str();
    return code;
  }
  fs::path Installed(std::string_view name) const { return run.Target() / std::string(name); }
  std::string HostTarget() const { return run.Target().string(); }

  InstallRun run;
  testing_support::TempDir dir;
  std::string out, err;
};

// The JSON that a run reports for the target as it is, each file with its action.
std::string ExpectedJson(const Unattended& u, bool dryRun, bool made,
                         const std::map<std::string, std::string>& actions,
                         const common::SettingsBlock& settings,
                         const std::optional<common::SettingsBlock>& before, bool changed) {
  const auto dist = DistributionFiles();
  std::string json =
      std::string("{\"dry_run\": ") + (dryRun ? "true" : "false") +
      ", \"target\": {\"dos\": \"C:\\\\PBOOK\", \"host\": " + config::JsonString(u.HostTarget()) +
      "}, \"folder\": \"" + (made ? "made" : "existing") + "\", \"files\": [";
  for (size_t i = 0; i < kCopyOrder.size(); ++i) {
    const std::string& name = kCopyOrder[i];
    const std::string action = actions.count(name) ? actions.at(name) : "same";
    // After a dry run a file reported as copied is not in the target, or is there with its old
    // bytes, so the distribution's are described. For ZOV.EXE that means the digest before the
    // answers are stored; after a real run it is the digest with them stored. A kept file is
    // described by the user's bytes.
    const Bytes bytes =
        dryRun && action == "copied" ? dist.at(name) : testing_support::ReadFile(u.Installed(name));
    json += std::string(i ? ", " : "") + "{\"name\": \"" + name +
            "\", \"size\": " + std::to_string(bytes.size()) + ", \"sha256\": \"" + Digest(bytes) +
            "\", \"action\": \"" + action + "\"}";
  }
  json += "], \"settings\": " + SettingsObject(settings) +
          ", \"settings_before\": " + (before ? SettingsObject(*before) : "null") +
          ", \"changed\": " + (changed ? "true" : "false") + "}\n";
  return json;
}

std::map<std::string, std::string> AllCopied() {
  std::map<std::string, std::string> all;
  for (const std::string& name : kCopyOrder) all[name] = "copied";
  return all;
}

TEST(InstallPlan, ADryRunSaysWhatWouldBeDoneAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(Unattended&)> prepare;
    std::string text;  // after the folder's line
  };
  // With nothing installed, the settings are compared with those of the distribution, so the text
  // lists what the answers change in the shipped block.
  const std::string fresh =
      "INSTALL.EXE: new\nEXAMPLE.D@T: new\nREADME.1ST: new\nZOVCFIG.EXE: new\nREADME.DOC: new\n"
      "ZOVREG.FRM: new\nSITEZOV.FRM: new\nZOV.EXE: new\n" +
      config::SettingsChanges(ShippedBlock().data(), AnsweredBlock().data());
  // ASSERT_EQ leaves only this lambda when it fails; the test's own body goes on after it.
  const auto installed = [](Unattended& u) { ASSERT_EQ(u.Answers(kAnswers), 0) << u.err; };
  // An empty prepare stands for a target that does not exist yet, and the loop derives "would be
  // made" from it. In the last case ZOV.EXE counts as the same although its block holds port 1:
  // the block is left out of the file comparison, and the difference appears as COM1 -> COM3
  // instead.
  const Case cases[] = {
      {"nothing there yet", nullptr, fresh},
      {"installed with these answers", installed,
       "INSTALL.EXE: the same\nEXAMPLE.D@T: the same\nREADME.1ST: the same\nZOVCFIG.EXE: the "
       "same\nREADME.DOC: the same\nZOVREG.FRM: the same\nSITEZOV.FRM: the same\nZOV.EXE: the "
       "same\nNo setting would change.\nNothing would change.\n"},
      {"a changed document, phone book and port",
       [&](Unattended& u) {
         installed(u);
         testing_support::WriteFile(u.Installed("README.DOC"), "mine");
         testing_support::WriteFile(u.Installed("EXAMPLE.D@T"), "Ann 555-0100\r\n");
         const Bytes zov = testing_support::ReadFile(u.Installed("ZOV.EXE"));
         common::SettingsBlock port1 = AnsweredBlock();
         port1.SetComPort(1);
         testing_support::WriteFile(u.Installed("ZOV.EXE"),
                                    testing_support::WithBlock(zov, port1, kBlockOffset));
       },
       "INSTALL.EXE: the same\nEXAMPLE.D@T: kept: it differs from the distribution's\n"
       "README.1ST: the same\nZOVCFIG.EXE: the same\nREADME.DOC: replaced\nZOVREG.FRM: the "
       "same\nSITEZOV.FRM: the same\nZOV.EXE: the same\nSerial port:      COM1 -> COM3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new machine for each case, so no case starts from the files of another.
    Unattended u;
    if (c.prepare) c.prepare(u);
    // The preparation writes files itself, so ageing has to follow it, and the snapshot has to
    // follow the ageing.
    Age(u.run.drives.Root());
    const Snapshot before = Take(u.run.drives.Root());
    ASSERT_EQ(u.Answers(kAnswers, {"--dry-run"}), 0) << u.err;
    const bool made = !c.prepare;
    EXPECT_EQ(u.out, "Folder C:\\PBOOK (" + u.HostTarget() +
                         "): " + (made ? "would be made\n" : "already there\n") + c.text);
    EXPECT_EQ(u.err, "");
    EXPECT_EQ(Take(u.run.drives.Root()), before) << "no folder, no file, no time changed";

    // The same in JSON, in either order of the options.
    ASSERT_EQ(u.Answers(kAnswers, {"--json", "--dry-run"}), 0) << u.err;
    EXPECT_NE(u.out.find("\"dry_run\": true"), std::string::npos) << u.out;
    // The expected flag is derived from the text report, which ends with "Nothing would change."
    // exactly when the JSON should say false. This holds the two forms of the report to the same
    // verdict.
    EXPECT_NE(u.out.find(std::string("\"changed\": ") +
                         (c.text.ends_with("Nothing would change.\n") ? "false" : "true")),
              std::string::npos)
        << u.out;
    EXPECT_EQ(Take(u.run.drives.Root()), before);
  }
}

TEST(InstallPlan, JsonReportsTheTargetEachFileAndTheSettings) {
  Unattended u;
  // The dry run comes first and leaves no folder behind, so the real run after it must still
  // report the folder as made and all eight files as copied. Only the third run finds an existing
  // folder, and then settings and settings_before are equal.
  ASSERT_EQ(u.Answers(kAnswers, {"--dry-run", "--json"}), 0) << u.err;
  EXPECT_EQ(u.out, ExpectedJson(u, true, true, AllCopied(), AnsweredBlock(), std::nullopt, true));

  ASSERT_EQ(u.Answers(kAnswers, {"--json"}), 0) << u.err;
  EXPECT_EQ(u.out, ExpectedJson(u, false, true, AllCopied(), AnsweredBlock(), std::nullopt, true));
  // The progress goes to the error stream, the report alone to the output.
  EXPECT_NE(u.err.find("Copied ZOV.EXE, 100% complete\n"), std::string::npos) << u.err;

  ASSERT_EQ(u.Answers(kAnswers, {"--json"}), 0) << u.err;
  EXPECT_EQ(u.out, ExpectedJson(u, false, false, {}, AnsweredBlock(), AnsweredBlock(), false));
}

// A site's play installs and then sets hot keys with ZOVCFIG: installing
// again leaves the hot keys, and every byte and time, as they are.
TEST(InstallPlan, ASecondRunChangesNothingAndKeepsHotKeysSetSince) {
  Unattended u;
  ASSERT_EQ(u.Answers(kAnswers), 0) << u.err;
  common::SettingsBlock hotKeys = AnsweredBlock();
  hotKeys.SetPopupHotKey(0x0A19);
  // The hot key is put straight into the installed program's block, all other bytes staying as
  // installed, so the file still counts as the distribution's.
  const Bytes zov = testing_support::WithBlock(testing_support::ReadFile(u.Installed("ZOV.EXE")),
                                               hotKeys, kBlockOffset);
  testing_support::WriteFile(u.Installed("ZOV.EXE"), zov);
  Age(u.run.drives.Root());
  const Snapshot before = Take(u.run.drives.Root());

  ASSERT_EQ(u.Answers(kAnswers, {"--json"}), 0) << u.err;
  EXPECT_EQ(Take(u.run.drives.Root()), before) << "no file rewritten, no time changed";
  // The answers say nothing of hot keys, so the result starts from the installed block and not
  // from the shipped one: the same block is expected before and after.
  EXPECT_EQ(u.out, ExpectedJson(u, false, false, {}, hotKeys, hotKeys, false));

  // Another port: the block is stored with it, the hot key stays, and no
  // other file is touched.
  std::string port1(kAnswers);
  // The 8 characters of "port = 3" are exchanged for as many, and the other answers stay as they
  // are.
  port1.replace(port1.find("port = 3"), 8, "port = 1");
  ASSERT_EQ(u.Answers(port1, {"--json"}), 0) << u.err;
  common::SettingsBlock after = hotKeys;
  after.SetComPort(1);
  EXPECT_EQ(testing_support::ReadFile(u.Installed("ZOV.EXE")),
            testing_support::WithBlock(zov, after, kBlockOffset));
  // No file has an action other than "same", yet changed is true: storing settings in ZOV.EXE does
  // not count as copying it, but it does count as a change.
  EXPECT_EQ(u.out, ExpectedJson(u, false, false, {}, after, hotKeys, true));
  // Not const, because operator[] is used on it below. A file that had vanished would get a
  // default time there and fail the comparison.
  Snapshot now = Take(u.run.drives.Root());
  for (const std::string& name : kCopyOrder) {
    if (name != "ZOV.EXE") {
      EXPECT_EQ(now.times["PBOOK/" + name], before.times.at("PBOOK/" + name));
    }
  }
}

TEST(InstallPlan, OnlyFilesThatDifferAreCopied) {
  Unattended u;
  ASSERT_EQ(u.Answers(kAnswers), 0) << u.err;
  const auto dist = DistributionFiles();
  // README.1ST of another size, ZOVREG.FRM of the same size with other
  // bytes, and a ZOV.EXE that differs outside its block (another version).
  testing_support::WriteFile(u.Installed("README.1ST"), "short");
  Bytes form = dist.at("ZOVREG.FRM");
  // The size stays equal, so only a comparison of the bytes can find this difference.
  form[50] ^= 1;
  testing_support::WriteFile(u.Installed("ZOVREG.FRM"), form);
  common::SettingsBlock hotKeys = AnsweredBlock();
  hotKeys.SetPopupHotKey(0x0A19);
  Bytes zov = testing_support::WithBlock(dist.at("ZOV.EXE"), hotKeys, kBlockOffset);
  // With this byte changed the program itself is replaced, unlike in the test above, where only
  // the block differed.
  zov[10] ^= 1;
  testing_support::WriteFile(u.Installed("ZOV.EXE"), zov);
  Age(u.run.drives.Root());
  const Snapshot before = Take(u.run.drives.Root());

  ASSERT_EQ(u.Answers(kAnswers, {"--json"}), 0) << u.err;
  const std::map<std::string, std::string> copied = {
      {"README.1ST", "copied"}, {"ZOVREG.FRM", "copied"}, {"ZOV.EXE", "copied"}};
  // A replaced ZOV.EXE brings the shipped block with it, so the hot key set before is gone:
  // settings_before has it, settings does not.
  EXPECT_EQ(u.out, ExpectedJson(u, false, false, copied, AnsweredBlock(), hotKeys, true));
  const Snapshot now = Take(u.run.drives.Root());
  for (const std::string& name : kCopyOrder) {
    SCOPED_TRACE(name);
    EXPECT_EQ(now.tree.at("PBOOK/" + name),
              name == "ZOV.EXE"
                  ? testing_support::WithBlock(dist.at(name), AnsweredBlock(), kBlockOffset)
                  : dist.at(name));
    // Checks both directions at once: a copied file must have a new time, and a file that was not
    // copied must still have the old one.
    EXPECT_EQ(now.times.at("PBOOK/" + name) == before.times.at("PBOOK/" + name),
              copied.count(name) == 0);
  }
}

// The phone book holds the user's entries: neither an installation from
// answers nor one on the terminal replaces it once it differs.
TEST(InstallPlan, AChangedDataFileIsKept) {
  const std::string entries = "Ann 555-0100\r\n";
  Unattended u;
  ASSERT_EQ(u.Answers(kAnswers), 0) << u.err;
  testing_support::WriteFile(u.Installed("EXAMPLE.D@T"), entries);
  ASSERT_EQ(u.Answers(kAnswers, {"--json"}), 0) << u.err;
  EXPECT_EQ(testing_support::ReadText(u.Installed("EXAMPLE.D@T")), entries);
  // Keeping a file is no change: with every other file the same and the settings equal, changed is
  // false even though the phone book differs from the distribution's.
  EXPECT_EQ(u.out, ExpectedJson(u, false, false, {{"EXAMPLE.D@T", "kept"}}, AnsweredBlock(),
                                AnsweredBlock(), false));
  // A kept file still counts towards the progress, which stands at 24% after the phone book
  // whether it was copied or kept.
  EXPECT_NE(u.err.find("Kept EXAMPLE.D@T, which differs from the distribution's, 24% complete\n"),
            std::string::npos)
      << u.err;

  // On the terminal: every other file is copied as always; the copying line
  // of the phone book says it is kept, in the same place and colours.
  for (const bool changed : {true, false}) {
    SCOPED_TRACE(changed ? "a changed phone book" : "the distribution's phone book");
    InstallRun keyed;
    keyed.PlaceDistribution();
    // The distribution's phone book is empty, so an empty file stands for it. Copying over it
    // leaves it empty, which is why one check of the contents serves both cases.
    const Bytes kept = changed ? Bytes(entries.begin(), entries.end()) : Bytes{};
    testing_support::WriteFile(keyed.Target() / "EXAMPLE.D@T", kept);
    // A differing document beside the phone book shows that only the data file is spared on the
    // terminal.
    testing_support::WriteFile(keyed.Target() / "README.DOC", "old");
    ASSERT_TRUE(keyed.Run("YYYNNx")) << keyed.Waiting();
    ExpectOrderlyEnd(keyed);
    EXPECT_EQ(testing_support::ReadFile(keyed.Target() / "EXAMPLE.D@T"), kept);
    EXPECT_EQ(testing_support::ReadFile(keyed.Target() / "README.DOC"),
              DistributionFiles().at("README.DOC"));
    const auto pauses = keyed.LongPauses();
    // One long pause for each file, in the order of kCopyOrder. The assertion stops the test
    // before a missing pause could be indexed.
    ASSERT_EQ(pauses.size(), 8u);
    // Both wordings are expected on the same row in the same attribute, so only the verb tells a
    // kept phone book from a copied one.
    EXPECT_TRUE(ShowsCentred(
        pauses[1]->screen, 3,
        changed ? "Keeping file EXAMPLE.D@T..." : "Copying file EXAMPLE.D@T...", 0x8E));
    EXPECT_TRUE(ShowsCentred(pauses[1]->screen, 5, "24% complete", 0x8E));
    EXPECT_TRUE(ShowsCentred(pauses[4]->screen, 3, "Copying file README.DOC...", 0x8E));
  }
}

// Order is free, but --dry-run and --json do not go with --record, two modes exclude each other,
// and an unknown or surplus argument is refused. The misspelt --dryrun must therefore end in the
// usage text and not in a real installation.
TEST(InstallPlan, OptionsComeInAnyOrderAndOnlyWithTheirMode) {
  Unattended u;
  const std::string file = (u.dir / "site.ans").string();
  testing_support::WriteFile(u.dir / "site.ans", std::string(kAnswers));
  const std::string usage =
      "INSTALL.EXE: usage: INSTALL.EXE --answers FILE [--dry-run] [--json], INSTALL.EXE --record "
      "FILE or INSTALL.EXE --uninstall [--dry-run] [--json] TARGET\n";
  // Both cases that succeed contain --dry-run, which lets the loop expect an absent target folder
  // after every case. Each case needs at least two arguments, because the trace prints the first
  // two.
  const struct {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"--dry-run", "--answers", file}, 0},
      {{"--json", "--answers", file, "--dry-run"}, 0},
      {{"--record", file, "--dry-run"}, 2},
      {{"--record", file, "--json"}, 2},
      {{"--answers", file, "--uninstall", "C:\\PBOOK"}, 2},
      {{"--answers", file, "extra"}, 2},
      {{"--answers", file, "--dryrun"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    testing_support::TestHost host(u.run.Dos());
    EXPECT_EQ(install::RunInstallOptions(c.args, host), c.code);
    if (c.code == 2) {
      EXPECT_EQ(host.err.str(), usage);
    }
    EXPECT_FALSE(fs::exists(u.run.Target()));
  }
  testing_support::TestHost host(u.run.Dos());
  // Alone, these options choose no mode, and the result is empty. That is a different answer from
  // exit code 2, which stands for a refused command line.
  EXPECT_EQ(install::RunInstallOptions({"--dry-run"}, host), std::nullopt);
  EXPECT_EQ(install::RunInstallOptions({"--json"}, host), std::nullopt);
}

// ZOV.EXE is the distribution's when all but its 745-byte block is: a byte
// changed just outside the block makes it differ, one inside does not.
TEST(FileMatch, ZovExeIsComparedOutsideItsBlockOnly) {
  const Bytes dist = DistributionFiles().at("ZOV.EXE");
  // Each case makes one variant of the program from the distribution's bytes. Flipping the lowest
  // bit with ^= 1 changes a byte whatever its value, so no case can turn out equal by chance.
  const struct {
    const char* what;
    std::function<Bytes()> make;
    install::Match match;
  } cases[] = {
      {"the same", [&] { return dist; }, install::Match::Same},
      {"the first byte after the identifier",
       [&] {
         Bytes b = dist;
         // The block begins with its identifier, which this case leaves intact; the flip hits the
         // first byte of the settings behind it.
         b[kBlockOffset + common::IdSize] ^= 1;
         return b;
       },
       install::Match::Same},
      {"the last byte of the block",
       [&] {
         Bytes b = dist;
         // The block covers offsets 0 to 744 from its start, so its size less one is the last byte
         // that may differ.
         b[kBlockOffset + common::SettingsBlockSize - 1] ^= 1;
         return b;
       },
       install::Match::Same},
      {"the byte after the block",
       [&] {
         Bytes b = dist;
         // One further, at offset 745, lies the first byte of the program after the block, where a
         // difference counts again.
         b[kBlockOffset + common::SettingsBlockSize] ^= 1;
         return b;
       },
       install::Match::Differs},
      {"the byte before the block",
       [&] {
         Bytes b = dist;
         b[kBlockOffset - 1] ^= 1;
         return b;
       },
       install::Match::Differs},
      {"the block elsewhere",
       [&] { return testing_support::MakeExeBytes(kZovSize, kBlockOffset + 1, ShippedBlock()); },
       install::Match::Differs},
      {"no block", [&] { return Bytes(kZovSize, 0); }, install::Match::Differs},
      {"one byte longer",
       [&] {
         Bytes b = dist;
         b.push_back(0);
         return b;
       },
       install::Match::Differs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InstallRun run;
    run.PlaceDistribution();
    testing_support::WriteFile(run.Target() / "ZOV.EXE", c.make());
    // The name in the first argument chooses the way of comparing, not the paths: the second call
    // passes the same two files under another name and must find differences inside the block as
    // well.
    EXPECT_EQ(install::MatchDistributionFile(run.Dos(), "ZOV.EXE", "C:\\DIST\\ZOV.EXE",
                                             "C:\\PBOOK\\ZOV.EXE"),
              c.match);
    // Any other name is compared byte for byte.
    EXPECT_EQ(install::MatchDistributionFile(run.Dos(), "README.DOC", "C:\\DIST\\ZOV.EXE",
                                             "C:\\PBOOK\\ZOV.EXE"),
              std::string(c.what) == "the same" ? install::Match::Same : install::Match::Differs);
  }
  InstallRun run;
  run.PlaceDistribution();
  // A folder in the file's place exists but cannot be read as a file, so it must be told apart
  // both from a missing file and from one that differs.
  fs::create_directories(run.Target() / "ZOV.EXE");
  EXPECT_EQ(install::MatchDistributionFile(run.Dos(), "ZOV.EXE", "C:\\DIST\\ZOV.EXE",
                                           "C:\\PBOOK\\ZOV.EXE"),
            install::Match::Unreadable);
  EXPECT_EQ(install::MatchDistributionFile(run.Dos(), "ZOV.EXE", "C:\\DIST\\ZOV.EXE",
                                           "C:\\PBOOK\\NONE.EXE"),
            install::Match::Missing);
}

TEST(Sha256, DigestsOfTheStandardsExamples) {
  const struct {
    std::string text;
    std::string digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    install::Sha256 whole;
    // For the empty text this is an update of length zero, which must leave the digest that of no
    // input.
    whole.Update(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size());
    EXPECT_EQ(whole.HexDigest(), c.digest);
    // In uneven pieces, across the 64-byte blocks.
    install::Sha256 pieces;
    // 37 does not divide 64, so pieces end inside blocks: the second covers bytes 37 to 73 and
    // crosses the first boundary. The 56-letter text splits into 37 and 19, and the million
    // letters end with a piece of one byte. For the empty text the loop does not run, and the
    // digest is taken without any update.
    for (size_t at = 0; at < c.text.size(); at += 37) {
      const size_t n = std::min<size_t>(37, c.text.size() - at);
      pieces.Update(reinterpret_cast<const uint8_t*>(c.text.data() + at), n);
    }
    EXPECT_EQ(pieces.HexDigest(), c.digest);
  }
}

}  // namespace
}  // namespace install_test
