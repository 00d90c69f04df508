// The drives a POSIX host takes from a DOSBox configuration, under the drive
// variables, and the start-up problems of a configuration it cannot use.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "dos/dosbox_home.h"
#include "dos/drive_map.h"
#include "dos/host_text_file.h"
#include "dos/start_up_check.h"
#include "dos/utf8_path.h"
#include "platform/posix/host_dos.h"
#include "platform/posix/posix_drive_map.h"
#include "test_helpers.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using platform::posix::PosixDriveMap;
using testing_support::TempDir;
using Home = testing_support::DosboxHome;

using Environment = std::map<std::string, std::string>;
// The returned function holds a reference to the map and hands out pointers into its strings, so
// the environment must be a named object that outlives each lookup. An absent name gives null,
// while a variable set to nothing gives an empty string; the tests rely on that difference.
DriveMap::GetEnv Lookup(const Environment& environment) {
  return [&environment](const char* name) -> const char* {
    const auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
  };
}

TEST(DosboxConfig, DriveVariablesGoOverTheConfiguration) {
  const Home home;
  TempDir other;
  const Environment environment = {
      {"HOME", home.path()},
      {"XDG_DATA_HOME", home / "data"},
      {"DOS_DRIVES_FROM", DOSBOX_FIXTURE},
      {"DOS_DRIVE_D", other.path().string()},
      {"DOS_DRIVE_A", ""},
  };
  const DriveMap map = PosixDriveMap(Lookup(environment));
  // DOS_DRIVE_A is set but empty, which Lookup reports as "" and not as null: the drive ends up
  // unmounted.
  EXPECT_FALSE(map.IsMounted('A'));
  EXPECT_EQ(map.MountPoint('C'), home / "dos/c");
  EXPECT_EQ(map.MountPoint('D'), other.path().string());
  EXPECT_EQ(map.MountPoint('E'), home / "dos/cd");
  EXPECT_EQ(map.MountPoint('Z'), "/");
  EXPECT_FALSE(map.IsReadOnly('C'));
  EXPECT_FALSE(map.IsReadOnly('D'));
  // No variable names E:, so both its folder and its read-only state come from the configuration,
  // while D:, taken from a variable, is writable.
  EXPECT_TRUE(map.IsReadOnly('E'));
  EXPECT_EQ(StartUpProblem(map, Lookup(environment), home / "dos/c"), "");
}

TEST(DosboxConfig, TheDrivesOfTheConfigurationOverTheDefaults) {
  const Home home;
  TempDir dir;
  const std::string config = (dir / "dosbox.conf").string();
  // The lines take effect in order: C: is mounted and then unmounted again, so D: is the one drive
  // left from this file. The tilde stands for HOME, which makes its folder home / "dos/a".
  testing_support::WriteFile(config, "[autoexec]\nmount c ~/dos/c\nmount -u c\nmount d ~/dos/a\n");
  const Environment environment = {
      {"HOME", home.path()}, {"XDG_DATA_HOME", home / "data"}, {"DOS_DRIVES_FROM", config}};
  const DriveMap map = PosixDriveMap(Lookup(environment));
  EXPECT_FALSE(map.IsMounted('C')) << "unmounted, not the default C: again";
  EXPECT_EQ(map.MountPoint('D'), home / "dos/a");
  EXPECT_EQ(StartUpProblem(map, Lookup(environment), home / "dos/a"), "");

  // Z: stays on the host's root, where the program starts, and answers as any
  // drive does.
  platform::posix::HostDos host(map);
  std::string current;
  // Drives are numbered from 1 for A: here, so Z: is 26.
  EXPECT_EQ(host.CurrentDir(26, current), kOk);
  EXPECT_TRUE(current.starts_with("Z:\\")) << current;
  EXPECT_GT(host.FreeBytes(26), 0);
}

// With a configuration the drives are those it mounts and Z:, nothing hidden
// behind it: one that mounts no C: has none, and the installer, which needs
// C:, ends before its screen naming the configuration and the drive; a
// DOS_DRIVE_C over it mends that.
TEST(DosboxConfig, AConfigurationWithoutCHasNoDefaultCBehindIt) {
  const Home home;
  TempDir dir;
  const std::string onlyD = (dir / "only-d.conf").string(),
                    misspelt = (dir / "misspelt.conf").string();
  testing_support::WriteFile(onlyD, "[autoexec]\nmount d ~/dos/a\n");
  // The section name lacks its last letter, so the mount line below it counts for nothing. The
  // outcome is a missing C:, the same as for a file without that line, and not a complaint about a
  // line.
  testing_support::WriteFile(misspelt, "[autoexe]\nmount c ~/dos/c\n");
  const std::string otherFile = (dir / "hostname").string();
  testing_support::WriteFile(otherFile, "a-host-name\n");
  for (const std::string& config : {onlyD, misspelt, otherFile}) {
    SCOPED_TRACE(config);
    Environment environment = {
        {"HOME", home.path()}, {"XDG_DATA_HOME", home / "data"}, {"DOS_DRIVES_FROM", config}};
    const DriveMap map = PosixDriveMap(Lookup(environment));
    EXPECT_FALSE(map.IsMounted('C'));
    EXPECT_EQ(map.MountPoint('Z'), "/");
    // The last argument names the drive the program needs. The same map passes without it further
    // down, so a missing C: is a problem just for a program that asks for it.
    EXPECT_EQ(StartUpProblem(map, Lookup(environment), "/", "C"),
              "DOS_DRIVES_FROM names " + config +
                  ", which mounts no drive C: the program needs it; add a line mount c <folder> "
                  "to its [autoexec] section or set DOS_DRIVE_C=<folder>");
    EXPECT_EQ(StartUpProblem(map, Lookup(environment), "/"), "") << "a program that needs no C:";
    // Checked after the map is built and both start-up checks have run, so none of them may create
    // the folder. The home is shared by the three passes, so a folder made in one would fail the
    // next.
    EXPECT_FALSE(fs::exists(home / "data")) << "the default C: is not made";

    // Lookup refers to this map and does not copy it, so the lookups below see the new variable.
    // The expectations without it have to come first.
    environment["DOS_DRIVE_C"] = home / "dos/c";
    const DriveMap withC = PosixDriveMap(Lookup(environment));
    EXPECT_EQ(withC.MountPoint('C'), home / "dos/c");
    EXPECT_EQ(StartUpProblem(withC, Lookup(environment), "/", "C"), "");
  }
}

TEST(DosboxConfig, WithoutAHomeATildeIsAFolderAsWritten) {
  const Home home;
  TempDir dir;
  const std::string config = (dir / "dosbox.conf").string();
  testing_support::WriteFile(config, "[autoexec]\nmount c ~/dos/c\n");
  const Environment environment = {{"DOS_DRIVES_FROM", config}};
  const DriveMap map = PosixDriveMap(Lookup(environment));
  EXPECT_EQ(StartUpProblem(map, Lookup(environment), "/"),
            "DOS_DRIVES_FROM names " + config +
                ": line 2: " + Utf8FromPath(fs::current_path() / "~/dos/c") +
                " is not a folder: mend that line of the DOSBox configuration or unset "
                "DOS_DRIVES_FROM");
}

TEST(DosboxConfig, AConfigurationItCannotReadIsAStartUpProblem) {
  const Home home;
  TempDir dir;
  const std::string bad = (dir / "bad.conf").string();
  testing_support::WriteFile(bad, "[autoexec]\nmount c ~/dos/c\nmount d\n");
  // Opening it would wait for a writer.
  const std::string fifo = (dir / "fifo.conf").string();
  // Asserted because without the pipe the case below would get the message for a file that does
  // not exist.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = (dir / "large.conf").string(),
                    largest = (dir / "largest.conf").string();
  // The limit is inclusive: one byte more is refused, exactly the limit is read. The expected
  // message spells it as 1 MiB, so a change of the constant has to change that text too.
  testing_support::WriteFile(large, std::string(kHostTextFileMaxSize + 1, '#'));
  testing_support::WriteFile(largest, std::string(kHostTextFileMaxSize, '#'));
  const struct {
    std::string file;
    // Empty where the file is acceptable. Control characters of a file name appear in the message
    // as hex escapes, a newline as the four characters \x0A, which keeps the message on one line.
    std::string problem;
  } cases[] = {
      {bad, "DOS_DRIVES_FROM names " + bad +
                ": line 3: mount needs a folder after the letter: mend that line of the DOSBox "
                "configuration or unset DOS_DRIVES_FROM"},
      {(dir / "none.conf").string(),
       "DOS_DRIVES_FROM names " + (dir / "none.conf").string() +
           ": cannot read it (there is no such file): name a DOSBox configuration file or "
           "unset DOS_DRIVES_FROM"},
      {dir.path().string(),
       "DOS_DRIVES_FROM names " + dir.path().string() +
           ": it is a folder, not a regular file: name a DOSBox configuration file or "
           "unset DOS_DRIVES_FROM"},
      {fifo, "DOS_DRIVES_FROM names " + fifo +
                 ": it is a pipe, not a regular file: name a DOSBox configuration file or unset "
                 "DOS_DRIVES_FROM"},
      {large, "DOS_DRIVES_FROM names " + large +
                  ": it is larger than 1 MiB: name a DOSBox configuration file or unset "
                  "DOS_DRIVES_FROM"},
      {largest, ""},
      {(dir / "no\x1B[2J\n.conf").string(),
       "DOS_DRIVES_FROM names " + (dir / "no\\x1B[2J\\x0A.conf").string() +
           ": cannot read it (there is no such file): name a DOSBox configuration file or unset "
           "DOS_DRIVES_FROM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Environment environment = {{"HOME", home.path()}, {"DOS_DRIVES_FROM", c.file}};
    const DriveMap map = PosixDriveMap(Lookup(environment));
    if (!c.problem.empty()) {
      EXPECT_NE(map.MountPoint('C'), home / "dos/c")
          << "nothing is taken from a file with a bad line";
    }
    // No needed drive is passed, so the lack of a C: cannot add a message of its own, and the
    // largest file, which mounts nothing, gives an empty result.
    EXPECT_EQ(StartUpProblem(map, Lookup(environment), "/"), c.problem);
  }
}

}  // namespace
}  // namespace dos
