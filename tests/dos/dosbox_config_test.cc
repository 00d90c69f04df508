// The drives of a DOSBox configuration: its [autoexec] mount lines read as
// DOSBox reads them (checked against DOSBox 0.74 itself), and the lines it
// cannot use refused with their line numbers.
#include "dos/dosbox_config.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

// A home folder with the folders the fixture mounts.
struct Home {
  // The temporary folder already exists when this body runs, as members are built before it,
  // whatever their place in the struct. create_directories makes the parents too, so dos and users
  // need no entries. dos/none is left out on purpose: a test below names it as the folder that is
  // not there.
  Home() {
    for (const char* folder :
         {"dos/c", "dos/Phone Book", "dos/cd", "dos/a", "dos/gone", "work", "users/pat"})
      fs::create_directories(dir / folder);
  }
  // The home is this folder; pat's is users/pat; no one else has one.
  HomeOf homeOf() const {
    // The function keeps a pointer to this Home, so it must not outlive it; the tests hold the
    // Home as a local for their whole length. The return type is written out because the branches
    // give a string and nullopt, which would not deduce to one type.
    return [this](const std::string& user) -> std::optional<std::string> {
      // An empty user is the bare tilde, as in ~/dos/c; ~pat asks with the name.
      if (user.empty()) return path();
      if (user == "pat") return *this / "users/pat";
      return std::nullopt;
    };
  }
  // Division binds tighter than plus, so "mount c " + home / "dos/cd" + " -t CDROM" joins the path
  // first and needs no brackets.
  std::string operator/(const std::string& name) const { return (dir / name).string(); }
  std::string path() const { return dir.path().string(); }
  TempDir dir;
};

std::string Fixture() {
  // The path is a macro set by the build, so the tests read the same file whatever folder they run
  // in.
  const testing_support::Bytes bytes = testing_support::ReadFile(DOSBOX_FIXTURE);
  return std::string(bytes.begin(), bytes.end());
}

TEST(DosboxConfig, ReadsTheMountLinesOfAutoexecOnly) {
  const Home home;
  std::vector<DosboxMount> mounts;
  std::string error;
  // An empty fixture stops the test here, where the cause is plain, and not as a list of missing
  // drives further down.
  ASSERT_FALSE(Fixture().empty());
  ASSERT_TRUE(ReadDosboxMounts(Fixture(), home.homeOf(), home / "work", mounts, error)) << error;
  const std::vector<DosboxMount> expected = {
      {'A', home / "dos/a", false, 23},
      {'C', home / "dos/c", false, 20},
      {'D', home / "dos/Phone Book", false, 21},
      {'E', home / "dos/cd", true, 22},
      {'F', "", false, 25},
  };
  EXPECT_EQ(mounts, expected);
}

TEST(DosboxConfig, ReadsEachFormOfAMountLine) {
  const Home home;
  // Relative folders start from the work folder, so ../dos/c is home/work/../dos/c and comes out
  // as home/dos/c. In the same way ~pat/../../dos/c climbs from users/pat to the home and down
  // again. The expected paths are compared as text, so dots, doubled separators and a trailing
  // slash must be gone from the result.
  const struct {
    std::string line;
    char letter;
    std::string folder;
    bool readOnly;
  } cases[] = {
      {"mount c ~/dos/c", 'C', home / "dos/c", false},
      {"  Mount C: ~/dos/c/", 'C', home / "dos/c", false},
      {"@mount c \"~/dos/Phone Book\"", 'C', home / "dos/Phone Book", false},
      {"mount c ~/dos/\"Phone Book\"", 'C', home / "dos/Phone Book", false},
      {"mount c ~", 'C', home.path(), false},
      {"mount c ../dos/c", 'C', home / "dos/c", false},
      {"mount c " + home / "dos/cd" + " -t CDROM -usecd 0 -ioctl", 'C', home / "dos/cd", true},
      {"mount -t cdrom -label X c ~/dos/cd", 'C', home / "dos/cd", true},
      {"mount c ~/dos/c -t dir -freesize 100", 'C', home / "dos/c", false},
      {"mount c\t~/dos/c\r", 'C', home / "dos/c", false},
      {"z:\\mount.com c ~/dos/c", 'C', home / "dos/c", false},
      {"MOUNT.COM c ~/dos/c", 'C', home / "dos/c", false},
      {"@ z:mount c ~/dos/c", 'C', home / "dos/c", false},
      {"mount c ~/dos/c > nul", 'C', home / "dos/c", false},
      {"mount c ~/dos/c >>c:\\log.txt <nul", 'C', home / "dos/c", false},
      {"mount c \"~/dos/Phone Book\" | more", 'C', home / "dos/Phone Book", false},
      {"mount c ~pat", 'C', home / "users/pat", false},
      {"mount c ~pat/../../dos/c", 'C', home / "dos/c", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<DosboxMount> mounts;
    std::string error;
    ASSERT_TRUE(ReadDosboxMounts(std::string("[autoexec]\n") + c.line + "\n", home.homeOf(),
                                 home / "work", mounts, error))
        << error;
    // This must stop the test on failure, since the next checks read the first element.
    ASSERT_EQ(mounts.size(), 1u);
    EXPECT_EQ(mounts[0].letter, c.letter);
    EXPECT_EQ(mounts[0].folder, c.folder);
    EXPECT_EQ(mounts[0].readOnly, c.readOnly);
    EXPECT_EQ(mounts[0].line, 2);
  }
}

// Each as DOSBox 0.74 took it: what the mount command then listed.
TEST(DosboxConfig, TakesTheLinesDosboxRunsAndNoOthers) {
  const Home home;
  // The entry most cases share: C: mounted by the second line of the text. The loop further down
  // reuses the name c for its case and hides this one there.
  const DosboxMount c = {'C', home / "dos/c", false, 2};
  const struct {
    const char* text;
    std::vector<DosboxMount> mounts;
  } cases[] = {
      {"[autoexec]\nmount c ~/dos/c\nmount -u c\n", {{'C', "", false, 3}}},
      {"[autoexec]\nmount -u d\n", {{'D', "", false, 2}}},
      {"[AUTOEXEC] # the drives\nmount c ~/dos/c\n", {c}},
      {"[autoexec]\nmount c ~/dos/c\n[sdl]\nmount d ~/dos/a\n", {c}},
      {"[autoexec]\nmount c ~/dos/c\n[site drives]\nmount d ~/dos/a\n",
       {c, {'D', home / "dos/a", false, 4}}},
      {"[autoexec]\nmount c ~/dos/c\n[autoexec\nmount d ~/dos/a\n",
       {c, {'D', home / "dos/a", false, 4}}},
      {"[autoexec]\nmount c ~/dos/c\n[cpu]\n[autoexec]\nmount -u c\nmount c ~/dos/a\n",
       {{'C', home / "dos/a", false, 6}}},
      {"[autoexec]\nmount c ~/dos/c\nmount\n%mount d ~/dos/a\nmount > nul\n", {c}},
      {"[autoexec]\nmount c ~/dos/c\nEXIT\nmount d ~/dos/a\nimgmount e x.img\n[autoexec]\n"
       "mount -u c\n",
       {c}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<DosboxMount> mounts;
    std::string error;
    ASSERT_TRUE(ReadDosboxMounts(c.text, home.homeOf(), home / "work", mounts, error)) << error;
    // Whole lists are compared, so a drive too many fails as well as a missing one.
    EXPECT_EQ(mounts, c.mounts);
  }
}

TEST(DosboxConfig, RefusesALineItCannotReadWithItsNumber) {
  const Home home;
  const struct {
    const char* line;
    std::string error;
  } cases[] = {
      {"mount cd ~/dos/c", "line 3: mount needs a drive letter first, as in mount c ~/dos"},
      {"mount 1 ~/dos/c", "line 3: mount needs a drive letter first, as in mount c ~/dos"},
      {"mount c", "line 3: mount needs a folder after the letter"},
      {"mount c ~/dos/Phone Book",
       "line 3: a word too many; put a folder with blanks in double quotes"},
      {"mount c \"~/dos/Phone Book", "line 3: a quote is not closed"},
      {"mount c ~/dos/c -t", "line 3: -t needs a value"},
      {"mount c ~/dos/c -t iso",
       "line 3: -t iso is not a type of folder drive (dir, floppy, cdrom)"},
      {"mount c ~/dos/none", "line 3: " + home / "dos/none" + " is not a folder"},
      {"mount c ~/dos/a\nmount C ~/dos/c", "line 4: C: is mounted already, on line 3"},
      {"mount z ~/dos/c", "line 3: Z: is DOSBox's own drive, which mount does not change"},
      {"mount c ~other", "line 3: " + home / "work/~other" + " is not a folder"},
      {"imgmount g ~/dos/disk.img -t iso",
       "line 3: imgmount mounts a disk image, which these programs cannot read: mount a folder"},
      {"z:\\imgmount.com g ~/dos/disk.img",
       "line 3: imgmount mounts a disk image, which these programs cannot read: mount a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The list starts with an entry of its own, so a failed read that cleared it or added to it
    // would show in the size.
    std::vector<DosboxMount> mounts = {{'Z', "/", false, 1}};
    std::string error;
    EXPECT_FALSE(ReadDosboxMounts(std::string("[AutoExec]\n\n") + c.line + "\n", home.homeOf(),
                                  home / "work", mounts, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(mounts.size(), 1u) << "left unchanged";
  }
}

using Environment = std::map<std::string, std::string>;
DriveMap::GetEnv Lookup(const Environment& environment) {
  // The environment is held by reference and the pointer returned points into its strings, so the
  // map must be a named variable that outlives the lookup, not a temporary. A name that is not
  // there gives null, while one set to nothing gives an empty string; the tests rely on that
  // difference.
  return [&environment](const char* name) -> const char* {
    const auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
  };
}

TEST(DosboxConfig, DriveVariablesGoOverTheConfiguration) {
  const Home home;
  TempDir other;
  // The fixture mounts A: and D: too. The empty DOS_DRIVE_A takes A: away, and DOS_DRIVE_D puts
  // another folder in place of dos/Phone Book. C: and E: have no variable and stay as the fixture
  // has them, E: still read-only.
  const Environment environment = {
      {"HOME", home.path()},
      {"XDG_DATA_HOME", home / "data"},
      {"DOS_DRIVES_FROM", DOSBOX_FIXTURE},
      {"DOS_DRIVE_D", other.path().string()},
      {"DOS_DRIVE_A", ""},
  };
  const DriveMap map = PosixDriveMap(Lookup(environment));
  EXPECT_FALSE(map.IsMounted('A'));
  EXPECT_EQ(map.MountPoint('C'), home / "dos/c");
  EXPECT_EQ(map.MountPoint('D'), other.path().string());
  EXPECT_EQ(map.MountPoint('E'), home / "dos/cd");
  EXPECT_EQ(map.MountPoint('Z'), "/");
  EXPECT_FALSE(map.IsReadOnly('C'));
  EXPECT_FALSE(map.IsReadOnly('D'));
  EXPECT_TRUE(map.IsReadOnly('E'));
  // An empty string means that nothing stands in the way of starting.
  EXPECT_EQ(StartUpProblem(map, Lookup(environment), home / "dos/c"), "");
}

TEST(DosboxConfig, TheDrivesOfTheConfigurationOverTheDefaults) {
  const Home home;
  TempDir dir;
  const std::string config = (dir / "dosbox.conf").string();
  // C: is mounted and then unmounted, so its last state is an entry without a folder, which must
  // win over the default C: as well.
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
  // Drives are numbered from 1 for A:, so 26 is Z:.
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
  // Three ways to end up without C:: a section that mounts only D:, a misspelt header whose mount
  // line is therefore never read, and a file with no section at all. None is a syntax error, so
  // all three must give the same message.
  const std::string onlyD = (dir / "only-d.conf").string(),
                    misspelt = (dir / "misspelt.conf").string();
  testing_support::WriteFile(onlyD, "[autoexec]\nmount d ~/dos/a\n");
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
    // The last argument names the drives the program cannot do without. The same map passes below
    // when it is left out.
    EXPECT_EQ(StartUpProblem(map, Lookup(environment), "/", "C"),
              "DOS_DRIVES_FROM names " + config +
                  ", which mounts no drive C: the program needs it; add a line mount c <folder> "
                  "to its [autoexec] section or set DOS_DRIVE_C=<folder>");
    EXPECT_EQ(StartUpProblem(map, Lookup(environment), "/"), "") << "a program that needs no C:";
    // Checked after the map is built and the start-up check has run, so neither may create the
    // data folder.
    EXPECT_FALSE(fs::exists(home / "data")) << "the default C: is not made";

    // The lookup reads this same environment, so a new map made after the change sees the
    // variable.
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
  // Without HOME the tilde has nothing to stand for, so the folder is relative and starts from the
  // current folder of the process. The path library does not expand a tilde either, so the
  // expected text keeps it as a folder name.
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
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The two sides of the size limit: one byte over is refused, exactly the limit is read. The file
  // at the limit is one long comment line that mounts nothing, and this is no problem as the check
  // below asks for no drive.
  const std::string large = (dir / "large.conf").string(),
                    largest = (dir / "largest.conf").string();
  testing_support::WriteFile(large, std::string(kHostTextFileMaxSize + 1, '#'));
  testing_support::WriteFile(largest, std::string(kHostTextFileMaxSize, '#'));
  const struct {
    std::string file;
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Environment environment = {{"HOME", home.path()}, {"DOS_DRIVES_FROM", c.file}};
    const DriveMap map = PosixDriveMap(Lookup(environment));
    if (!c.problem.empty()) {
      EXPECT_NE(map.MountPoint('C'), home / "dos/c")
          << "nothing is taken from a file with a bad line";
    }
    EXPECT_EQ(StartUpProblem(map, Lookup(environment), "/"), c.problem);
  }
}

}  // namespace
}  // namespace dos
