#include "install/file_copier.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "install_run.h"

namespace install_test {
namespace {

namespace fs = std::filesystem;
using testing_support::FaultyDos;
using testing_support::ReadFile;

constexpr char kDialingQuestion[] = "Do you wish to enable dialing support?(Y/N)...";

std::string CopyFailed(const std::string& name) {
  return "Error transferring file " + name +
         " to destination. | Check your drives and rerun installation. | "
         "Press any key to abort...";
}

void ExpectInstalled(const fs::path& target, const std::map<std::string, Bytes>& files) {
  for (const auto& [name, bytes] : files) {
    EXPECT_TRUE(fs::is_regular_file(target / name)) << name;
    EXPECT_EQ(ReadFile(target / name), bytes) << name;
  }
}

TEST(JoinToTargetTest, AppendsWithOneBackslash) {
  const struct {
    const char* dir;
    const char* path;
  } cases[] = {
      {"C:\\PBOOK", "C:\\PBOOK\\ZOV.EXE"},
      {"C:\\", "C:\\ZOV.EXE"},
      {"D:\\A\\B", "D:\\A\\B\\ZOV.EXE"},
      // Typed with a backslash: not doubled, which would name no file.
      {"C:\\PBOOK\\", "C:\\PBOOK\\ZOV.EXE"},
      // Three characters but no root: the file lies in the directory.
      {"\\AB", "\\AB\\ZOV.EXE"},
  };
  for (const auto& c : cases) EXPECT_EQ(install::JoinToTarget(c.dir, "ZOV.EXE"), c.path) << c.dir;
}

TEST(FileCopierTest, CopiesTheEightFilesFromTheCurrentDirectory) {
  const struct {
    const char* name;
    char drive;
    const char* folder;  // the current directory on that drive
  } cases[] = {{"C:\\DIST", 'C', "DIST"},
               {"drive root D:\\", 'D', ""},
               {"C:\\DIST\\DISK1", 'C', "DIST/DISK1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallRun run;
    if (c.drive != 'C') run.drives.Add(c.drive);
    run.hostCwd = run.drives.Root(c.drive) / c.folder;
    PlaceDistribution(run.hostCwd);
    ASSERT_FALSE(run.Run("YY"));
    EXPECT_EQ(run.Waiting(), kDialingQuestion);
    // ZOV.EXE now holds the data path, so compare the seven others byte for byte.
    auto files = DistributionFiles();
    files.erase("ZOV.EXE");
    ExpectInstalled(run.Target(), files);
    EXPECT_EQ(fs::file_size(run.Target() / "ZOV.EXE"), kZovSize);
  }
}

TEST(FileCopierTest, ShowsTheFileTheBarAndThePercentageAfterEachFile) {
  InstallRun run;
  run.PlaceDistribution();
  ASSERT_FALSE(run.Run("YY"));
  const struct {
    const char* name;
    int percent;
    int cells;
  } expected[] = {{"INSTALL.EXE", 12, 6},  {"EXAMPLE.D@T", 24, 12}, {"README.1ST", 36, 18},
                  {"ZOVCFIG.EXE", 48, 24}, {"README.DOC", 61, 30},  {"ZOVREG.FRM", 70, 35},
                  {"SITEZOV.FRM", 79, 39}, {"ZOV.EXE", 100, 50}};
  const auto pauses = run.LongPauses();
  ASSERT_EQ(pauses.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    const auto& e = expected[i];
    SCOPED_TRACE(e.name);
    const screen::VideoMemory& v = pauses[i]->screen;
    EXPECT_EQ(pauses[i]->ms, i == 7 ? 3000 : 2000);
    EXPECT_TRUE(ShowsCentred(v, 1, "Installing Dovrin Phone...", 0x8A));

    // Row 3: the line over 34 blanks in the window's background (columns 18 to 51).
    const std::string line = "Copying file " + std::string(e.name) + "...";
    EXPECT_TRUE(ShowsCentred(v, 3, line, 0x8E));
    const int lineCol = kMessage.left + 34 - static_cast<int>(line.size()) / 2;
    for (int col = 18; col <= 51; ++col) {
      const int screenCol = kMessage.left + col - 1;
      if (screenCol >= lineCol && screenCol < lineCol + static_cast<int>(line.size())) continue;
      EXPECT_EQ(v.At(screenCol, 12).ch, ' ') << "column " << col;
      EXPECT_EQ(v.At(screenCol, 12).attr, 0x88) << "column " << col;
    }
    EXPECT_EQ(v.At(kMessage.left + 16, 12).attr, 0x8F) << "column 17 is not blanked";
    EXPECT_EQ(v.At(kMessage.left + 51, 12).attr, 0x8F) << "column 52 is not blanked";

    // Row 4: the bar from column 11, filled in 0x7E, the rest still empty in
    // 0x8F as it was drawn once before the first file.
    for (int cell = 0; cell < 50; ++cell) {
      const screen::Cell& got = v.At(kMessage.left + 10 + cell, 13);
      const bool filled = cell < e.cells;
      EXPECT_EQ(got.ch, filled ? 178 : 176) << "cell " << cell;
      EXPECT_EQ(got.attr, filled ? 0x7E : 0x8F) << "cell " << cell;
    }
    EXPECT_EQ(v.Text(13, kMessage.left, 10), std::string(10, ' '));
    EXPECT_EQ(v.Text(13, kMessage.left + 60, 9), std::string(9, ' '));

    // Row 5: only the percentage, which covers the text before it.
    const std::string percent = std::to_string(e.percent) + "% complete";
    EXPECT_TRUE(ShowsCentred(v, 5, percent, 0x8E));
    EXPECT_EQ(v.Text(14, kMessage.left, kMessage.Width()).find_first_not_of(' '),
              static_cast<size_t>(34 - percent.size() / 2));
  }
  EXPECT_EQ(pauses[7]->time - pauses[0]->time, 7u * 2000u) << "one pause after each file";
}

TEST(FileCopierTest, IntoADriveRoot) {
  InstallRun run;
  run.PlaceDistribution();
  ASSERT_FALSE(run.Run("YN" + Typed("c") + "Y"));
  EXPECT_EQ(run.Waiting(), kDialingQuestion);
  auto files = DistributionFiles();
  files.erase("ZOV.EXE");
  ExpectInstalled(run.drives.Root(), files);
}

TEST(FileCopierTest, ReplacesFilesOfTheSameNameWithoutAsking) {
  InstallRun run;
  run.PlaceDistribution();
  testing_support::WriteFile(run.Target() / "README.DOC", Pattern(20000, 9));
  ASSERT_FALSE(run.Run("YYY"));
  EXPECT_EQ(run.Waiting(), kDialingQuestion);
  EXPECT_EQ(ReadFile(run.Target() / "README.DOC"), DistributionFiles().at("README.DOC"));
}

TEST(FileCopierTest, RunFromTheTargetItselfLeavesTheFilesWhole) {
  // Every spelling of C:\PBOOK that reaches the copying, run from C:\PBOOK.
  const struct {
    const char* name;
    std::string keys;  // up to the copying
    const char* dataFilePath;
    bool targetAlsoDriveD = false;  // D: mounted on C:\PBOOK, the current directory then
  } cases[] = {
      {"the default path", "YYY", "C:\\PBOOK\\EXAMPLE.D@T"},
      {"typed with a backslash", "YN" + Typed("c:\\pbook\\") + "Y", "C:\\PBOOK\\EXAMPLE.D@T"},
      {"typed without the drive", "YN" + Typed("\\pbook") + "Y", "\\PBOOK\\EXAMPLE.D@T"},
      {"typed with a dot", "YN" + Typed("c:\\pbook\\.") + "Y", "C:\\PBOOK\\.\\EXAMPLE.D@T"},
      {"typed through ..", "YN" + Typed("c:\\dist\\..\\pbook") + "Y",
       "C:\\DIST\\..\\PBOOK\\EXAMPLE.D@T"},
      {"from D:\\ onto the same folder as C:\\PBOOK", "YYY", "C:\\PBOOK\\EXAMPLE.D@T", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallRun run;
    PlaceDistribution(run.Target());
    run.hostCwd = run.Target();
    if (c.targetAlsoDriveD) run.drives.MountAt('D', run.Target());
    // Then dialing N, N at the store's wait and the offer, x.
    ASSERT_TRUE(run.Run(c.keys + "NNx")) << "waiting on: " << run.Waiting();
    ExpectOrderlyEnd(run);
    EXPECT_EQ(run.LongPauses().size(), 8u);
    auto files = DistributionFiles();
    files.erase("ZOV.EXE");
    ExpectInstalled(run.Target(), files);
    common::SettingsBlock block = ShippedBlock();
    block.SetDataFilePath(c.dataFilePath);
    EXPECT_EQ(ReadFile(run.Target() / "ZOV.EXE"), MakeExeBytes(kZovSize, kBlockOffset, block))
        << "patched in place";
  }
}

// Run from the target, a read-only installed file is the source itself: it
// is left in place and not refused as a destination that cannot be written.
TEST(FileCopierTest, RunFromTheTargetPassesOverAReadOnlyInstalledFile) {
  InstallRun run;
  PlaceDistribution(run.Target());
  run.hostCwd = run.Target();
  fs::permissions(run.Target() / "README.DOC", fs::perms::owner_read);
  ASSERT_FALSE(run.Run("YYY"));
  EXPECT_EQ(run.Waiting(), kDialingQuestion);
  EXPECT_EQ(ReadFile(run.Target() / "README.DOC"), DistributionFiles().at("README.DOC"));
}

TEST(FileCopierTest, MissingFileEndsAfterTheFilesBeforeIt) {
  InstallRun run;
  run.PlaceDistribution();
  fs::remove(run.Dist() / "README.1ST");
  ASSERT_TRUE(run.Run("YY\r"));
  EXPECT_EQ(run.end.code, 0);
  EXPECT_EQ(run.screen.Video(), screen::VideoMemory{}) << "the windows are gone";
  const Event* error = run.Showing(CopyFailed("README.1ST"));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->kind, EventKind::KeyRead);
  EXPECT_TRUE(
      ShowsCentred(error->screen, 2, "Error transferring file README.1ST to destination.", 0x8E));
  EXPECT_TRUE(ShowsCentred(error->screen, 3, "Check your drives and rerun installation.", 0x8E));
  EXPECT_TRUE(ShowsCentred(error->screen, 5, "Press any key to abort... ", 0x8F));
  std::vector<std::string> installed;
  for (const auto& entry : fs::directory_iterator(run.Target()))
    installed.push_back(entry.path().filename().string());
  std::sort(installed.begin(), installed.end());
  EXPECT_EQ(installed, (std::vector<std::string>{"EXAMPLE.D@T", "INSTALL.EXE"}));
}

// An installed file that is a host link out of the drive is never written
// through: the copy ends as for any destination that cannot be written.
TEST(FileCopierTest, ADestinationLinkedOutOfTheDriveIsATransferError) {
  InstallRun run;
  run.PlaceDistribution();
  testing_support::TempDir outside;
  testing_support::WriteFile(outside / "victim.txt", "victim");
  fs::create_directories(run.Target());
  fs::create_symlink(outside / "victim.txt", run.Target() / "README.1ST");
  ASSERT_TRUE(run.Run("YYY\r"));
  EXPECT_EQ(run.end.code, 0);
  EXPECT_NE(run.Showing(CopyFailed("README.1ST")), nullptr);
  EXPECT_EQ(ReadFile(outside / "victim.txt"), Bytes({'v', 'i', 'c', 't', 'i', 'm'}));
  EXPECT_TRUE(fs::is_symlink(run.Target() / "README.1ST"));
}

TEST(FileCopierTest, InstallsFromAReadOnlyFolder) {
  InstallRun run;
  run.PlaceDistribution();
  for (const auto& entry : fs::directory_iterator(run.Dist()))
    fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read);
  fs::permissions(run.Dist(), fs::perms::owner_read | fs::perms::owner_exec);
  ASSERT_FALSE(run.Run("YY"));
  EXPECT_EQ(run.Waiting(), kDialingQuestion);
  auto files = DistributionFiles();
  files.erase("ZOV.EXE");
  ExpectInstalled(run.Target(), files);
  EXPECT_NE(fs::status(run.Target() / "README.DOC").permissions() & fs::perms::owner_write,
            fs::perms::none)
      << "the copy is not read-only";
}

TEST(FileCopierTest, KeepsOnlyTheExecutePermission) {
  InstallRun run;
  run.PlaceDistribution();
  fs::permissions(run.Dist() / "INSTALL.EXE", fs::perms(0755));
  fs::permissions(run.Dist() / "README.DOC", fs::perms(0444));
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 10);
  for (const auto& entry : fs::directory_iterator(run.Dist()))
    fs::last_write_time(entry.path(), longAgo);
  ASSERT_FALSE(run.Run("YY"));
  const auto perms = [&](const char* name) {
    return fs::status(run.Target() / name).permissions();
  };
  EXPECT_NE(perms("INSTALL.EXE") & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(perms("README.DOC") & fs::perms::owner_exec, fs::perms::none);
  EXPECT_NE(perms("README.DOC") & fs::perms::owner_write, fs::perms::none);
  const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* name : {"INSTALL.EXE", "README.DOC"})
    EXPECT_GT(fs::last_write_time(run.Target() / name), anHourAgo) << name << " dated now";
}

TEST(FileCopierTest, FullDestinationFailsTheFileAndRemovesIt) {
  InstallRun run;
  run.PlaceDistribution();
  const auto files = DistributionFiles();
  const uint64_t firstFour = files.at("INSTALL.EXE").size() + files.at("EXAMPLE.D@T").size() +
                             files.at("README.1ST").size() + files.at("ZOVCFIG.EXE").size();
  run.Dos().LimitWrites(firstFour + 100);
  ASSERT_TRUE(run.Run("YY\r"));
  EXPECT_EQ(run.end.code, 0);
  EXPECT_TRUE(run.end.report.empty());
  EXPECT_EQ(run.screen.Video(), screen::VideoMemory{});
  EXPECT_NE(run.Showing(CopyFailed("README.DOC")), nullptr);
  EXPECT_FALSE(fs::exists(run.Target() / "README.DOC")) << "no truncated copy is left";
  for (const char* name : {"INSTALL.EXE", "EXAMPLE.D@T", "README.1ST", "ZOVCFIG.EXE"})
    EXPECT_EQ(ReadFile(run.Target() / name), files.at(name)) << name;
  EXPECT_FALSE(fs::exists(run.Target() / "ZOVREG.FRM"));
}

TEST(FileCopierTest, FailedReadWriteOrCloseEndsWithTheDosCode) {
  const struct {
    const char* name;
    FaultyDos::Op op;
    int n;
    dos::ErrorCode code;
  } cases[] = {
      {"first read", FaultyDos::Op::Read, 1, 30},
      {"third read", FaultyDos::Op::Read, 3, 162},
      {"second write", FaultyDos::Op::Write, 2, 29},
      // The free-space check opens and closes the eight files before the copy.
      {"source close", FaultyDos::Op::Close, 8 + 1, 6},
      {"destination close", FaultyDos::Op::Close, 8 + 2, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallRun run;
    run.PlaceDistribution();
    run.Dos().FailNth(c.op, c.n, c.code);
    ASSERT_TRUE(run.Run("YY"));
    EXPECT_EQ(run.end.code, c.code);
    EXPECT_NE(run.end.report.find("INSTALL.EXE"), std::string::npos) << run.end.report;
    EXPECT_NE(run.end.report.find(std::to_string(c.code)), std::string::npos) << run.end.report;
    EXPECT_EQ(run.Showing(CopyFailed("INSTALL.EXE")), nullptr) << "no message of its own";
    EXPECT_TRUE(run.LongPauses().empty());
    EXPECT_FALSE(fs::exists(run.Target() / "INSTALL.EXE")) << "the incomplete copy is removed";
  }
}

// The files of a folder whose names end in the temporary copy's suffix.
std::vector<std::string> PartialCopies(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(install::kPartialCopySuffix)) found.push_back(name);
  }
  return found;
}

// A copy goes into a temporary file and takes the destination's name only when
// whole: whatever ends it early, the installed file stays as it was.
TEST(FileCopierTest, AnEarlyEndLeavesTheInstalledFileAsItWasAndNoTemporaryFile) {
  const auto files = DistributionFiles();
  const uint64_t firstFour = files.at("INSTALL.EXE").size() + files.at("EXAMPLE.D@T").size() +
                             files.at("README.1ST").size() + files.at("ZOVCFIG.EXE").size();
  const struct {
    const char* name;
    const char* installed;  // the file of an earlier installation that must stay
    bool readOnly;
    std::function<void(FaultyDos&)> faults;
    int code;  // the exit code: 0 after the error screen, else the DOS code
  } cases[] = {
      {"a read-only installed file", "README.1ST", true, nullptr, 0},
      {"a full disk", "README.DOC", false,
       [&](FaultyDos& dos) { dos.LimitWrites(firstFour + 100); }, 0},
      {"a failing commit", "INSTALL.EXE", false,
       [](FaultyDos& dos) { dos.FailNext(FaultyDos::Op::Commit, 29); }, 29},
      {"a failing read", "INSTALL.EXE", false,
       [](FaultyDos& dos) { dos.FailNth(FaultyDos::Op::Read, 2, 30); }, 30},
      {"a failing rename into place", "INSTALL.EXE", false,
       [](FaultyDos& dos) { dos.FailNext(FaultyDos::Op::Replace, 5); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallRun run;
    run.PlaceDistribution();
    const fs::path installed = run.Target() / c.installed;
    testing_support::WriteFile(installed, Pattern(5000, 77));
    if (c.readOnly) fs::permissions(installed, fs::perms(0444));
    if (c.faults) c.faults(run.Dos());
    ASSERT_TRUE(run.Run("YYY\r"));
    EXPECT_EQ(run.end.code, c.code);
    if (c.code == 0) {
      EXPECT_NE(run.Showing(CopyFailed(c.installed)), nullptr);
    }
    EXPECT_EQ(ReadFile(installed), Pattern(5000, 77));
    EXPECT_EQ(PartialCopies(run.Target()), std::vector<std::string>{});
  }
}

// Left by a kill that nothing can catch, in the middle of two copies: gone
// after the next installation, even one run from the target folder, which
// copies nothing.
TEST(FileCopierTest, TheNextInstallationRemovesTemporaryFilesLeftBehind) {
  for (const bool fromTarget : {false, true}) {
    SCOPED_TRACE(fromTarget ? "run from the target" : "run from the distribution");
    InstallRun run;
    if (fromTarget) {
      PlaceDistribution(run.Target());
      run.hostCwd = run.Target();
    } else {
      run.PlaceDistribution();
    }
    testing_support::WriteFile(run.Target() / "ZOV.EXE.PARTIAL-COPY", Pattern(300, 1));
    testing_support::WriteFile(run.Target() / "README.1ST.PARTIAL-COPY", Pattern(300, 2));
    ASSERT_FALSE(run.Run("YYY"));
    EXPECT_EQ(run.Waiting(), kDialingQuestion);
    EXPECT_EQ(PartialCopies(run.Target()), std::vector<std::string>{});
    EXPECT_EQ(ReadFile(run.Target() / "README.1ST"), DistributionFiles().at("README.1ST"));
  }
}

// A hard link to a file outside the drive, put at the temporary name by
// another program once the leftovers are gone, is removed, not written
// through: the file it led to stays as it was, and what is installed and then
// patched is a file of the drive's own.
TEST(FileCopierTest, ALinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
  InstallRun run;
  run.PlaceDistribution();
  testing_support::TempDir outside;
  const Bytes victim = Pattern(kZovSize, 5);
  testing_support::WriteFile(outside / "victim.exe", victim);
  const fs::path planted = run.Target() / "ZOV.EXE.PARTIAL-COPY";
  run.Dos().Before(FaultyDos::Op::DeleteOnInterrupt, [&](std::string_view path) {
    if (path.ends_with("ZOV.EXE.PARTIAL-COPY"))
      fs::create_hard_link(outside / "victim.exe", planted);
  });
  ASSERT_TRUE(run.Run("YYNNx")) << "waiting on: " << run.Waiting();
  ExpectOrderlyEnd(run);
  EXPECT_EQ(ReadFile(outside / "victim.exe"), victim);
  EXPECT_EQ(fs::hard_link_count(outside / "victim.exe"), 1u);
  EXPECT_FALSE(fs::equivalent(outside / "victim.exe", run.Target() / "ZOV.EXE"));
  common::SettingsBlock block = ShippedBlock();
  block.SetDataFilePath("C:\\PBOOK\\EXAMPLE.D@T");
  EXPECT_EQ(ReadFile(run.Target() / "ZOV.EXE"), MakeExeBytes(kZovSize, kBlockOffset, block));
  EXPECT_EQ(PartialCopies(run.Target()), std::vector<std::string>{});
}

// Another program swaps the name of the copied ZOV.EXE for a hard link to
// another ZOV.EXE: at the temporary name before the check, between the check
// and the rename, or at the installed name once it is in place, before the
// settings step opens it. The installation ends with exit code 1 naming the
// file; the other ZOV.EXE is never configured, and nothing says it was.
TEST(FileCopierTest, AnotherFileSwappedInForTheCopyIsNeverConfigured) {
  const struct {
    const char* name;
    FaultyDos::Op op;
    const char* at;        // the path of the call at which the swap is made
    const char* swapped;   // the name swapped, in the target folder
    const char* reported;  // the path the report names
  } cases[] = {
      {"before the check", FaultyDos::Op::IsFileAt, "C:\\PBOOK\\ZOV.EXE.PARTIAL-COPY",
       "ZOV.EXE.PARTIAL-COPY", "C:\\PBOOK\\ZOV.EXE.PARTIAL-COPY"},
      {"between the check and the rename", FaultyDos::Op::Replace,
       "C:\\PBOOK\\ZOV.EXE.PARTIAL-COPY", "ZOV.EXE.PARTIAL-COPY", "C:\\PBOOK\\ZOV.EXE"},
      {"before the settings step opens it", FaultyDos::Op::Open, "C:\\PBOOK\\ZOV.EXE", "ZOV.EXE",
       "C:\\PBOOK\\ZOV.EXE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallRun run;
    run.PlaceDistribution();
    testing_support::TempDir outside;
    const Bytes other = MakeExeBytes(kZovSize, kBlockOffset, ShippedBlock());
    testing_support::WriteFile(outside / "other.exe", other);
    bool copied = false, swapped = false;
    run.Dos().Before(FaultyDos::Op::Replace, [&](std::string_view from) {
      if (c.op != FaultyDos::Op::Open && from == c.at && !swapped) {
        fs::remove(run.Target() / c.swapped);
        fs::create_hard_link(outside / "other.exe", run.Target() / c.swapped);
        swapped = true;
      }
      if (from == "C:\\PBOOK\\ZOV.EXE.PARTIAL-COPY") copied = true;
    });
    const auto swapAt = [&](std::string_view path) {
      // The copy's own look at the destination comes before the copy.
      if (path == c.at && (c.op != FaultyDos::Op::Open || copied) && !swapped) {
        fs::remove(run.Target() / c.swapped);
        fs::create_hard_link(outside / "other.exe", run.Target() / c.swapped);
        swapped = true;
      }
    };
    if (c.op != FaultyDos::Op::Replace) run.Dos().Before(c.op, swapAt);
    ASSERT_TRUE(run.Run("YYYY3NT\r")) << "waiting on: " << run.Waiting();
    EXPECT_TRUE(swapped);
    EXPECT_EQ(run.end.code, 1);
    EXPECT_NE(run.end.report.find(std::string("another program put another file in place of ") +
                                  c.reported),
              std::string::npos)
        << run.end.report;
    EXPECT_EQ(ReadFile(outside / "other.exe"), other) << "the other ZOV.EXE is not configured";
    EXPECT_EQ(run.Showing("Your configuration has been stored successfully."), nullptr);
  }
}

}  // namespace
}  // namespace install_test
