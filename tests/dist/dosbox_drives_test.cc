// The programs on the drives of a DOSBox configuration, with no terminal: a
// configuration they cannot use ends them before any screen, and an installation
// from a CD-ROM drive works as from any other, leaving the CD-ROM as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>

#include "dist_test_support.h"
#include "tmux_session.h"

namespace dist_test {
namespace {

using testing_support::CommandResult;
using testing_support::RunCommand;
using testing_support::ShellQuoted;

// Builds a shell line that runs command in folder with DOS_DRIVES_FROM as the one of the three
// drive variables left set, so a DOS_DRIVE_C or DOS_DRIVE_Z from the developer's shell cannot
// change the outcome. Folder and config are quoted here, but command goes in as it is, so callers
// quote its parts themselves. Input comes from /dev/null, and callers may append further
// redirections to the result.
std::string InFolder(const fs::path& folder, const fs::path& config, const std::string& command) {
  return "cd " + ShellQuoted(folder.string()) + " && env -u DOS_DRIVE_C -u DOS_DRIVE_Z " +
         "DOS_DRIVES_FROM=" + ShellQuoted(config.string()) + " " + command + " </dev/null";
}

TEST(DosboxDrives, AConfigurationThatCannotBeUsedEndsTheProgramBeforeTheScreen) {
  testing_support::TempDir dir;
  const fs::path quote = dir / "quote.conf", image = dir / "image.conf", fifo = dir / "fifo.conf";
  testing_support::WriteFile(
      quote, "[autoexec]\nmount c " + dir.path().string() + "\nmount d \"/no where\n");
  // The file holds z:\imgmount.com, yet the expected message says just imgmount: the command has
  // to be recognised behind a drive, a path and an extension.
  testing_support::WriteFile(image, "[autoexec]\nz:\\imgmount.com c hdd.img\n");
  // Opening it would wait for a writer that never comes.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::pair<fs::path, std::string> configs[] = {
      {quote,
       "line 3: a quote is not closed: mend that line of the DOSBox configuration or unset "
       "DOS_DRIVES_FROM"},
      {image,
       "line 2: imgmount mounts a disk image, which these programs cannot read: mount a folder: "
       "mend that line of the DOSBox configuration or unset DOS_DRIVES_FROM"},
      {fifo,
       "it is a pipe, not a regular file: name a DOSBox configuration file or unset "
       "DOS_DRIVES_FROM"},
  };
  // The options start with a blank because they are appended straight after the quoted program
  // path.
  const std::pair<std::string, std::string> runs[] = {
      {"INSTALL.EXE", ""},
      {"INSTALL.EXE", " --answers /dev/null"},
      {"ZOVCFIG.EXE", ""},
      {"ZOVCFIG.EXE", " --show"},
  };
  for (const auto& [config, reason] : configs) {
    for (const auto& [program, options] : runs) {
      SCOPED_TRACE(config.string() + ": " + program + options);
      // Errors go to a file of their own, so that standard output can be checked to be empty. Each
      // run overwrites err.
      const CommandResult result = RunCommand(
          InFolder(dir.path(), config, ShellQuoted((DistDir() / program).string()) + options) +
          " 2>" + ShellQuoted((dir / "err").string()));
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_EQ(result.out, "");
      const Bytes err = testing_support::ReadFile(dir / "err");
      // The whole text is compared, so a second message or a missing line end fails too.
      EXPECT_EQ(std::string(err.begin(), err.end()),
                program + ": DOS_DRIVES_FROM names " + config.string() + ": " + reason + "\n");
    }
    // --version needs no drives, and answers at once whatever the configuration.
    const CommandResult version = RunCommand(InFolder(
        dir.path(), config, ShellQuoted((DistDir() / "INSTALL.EXE").string()) + " --version"));
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "INSTALL.EXE (Dovrin Phone) V4.4\n");
  }
}

// A configuration that mounts no C: gives no C:, so the installer, whose
// default directory is there, installs nowhere the user did not name: it ends
// before its screen, naming the configuration and the drive.
TEST(DosboxDrives, AConfigurationWithoutCEndsTheInstallerBeforeTheScreen) {
  testing_support::TempDir dir;
  fs::create_directories(dir / "d");
  const fs::path config = dir / "only-d.conf";
  testing_support::WriteFile(config, "[autoexec]\nmount d " + (dir / "d").string() + "\n");
  testing_support::WriteFile(dir / "site.ans", "install = yes\n");
  for (const std::string& options :
       {std::string(), " --answers " + ShellQuoted((dir / "site.ans").string())}) {
    SCOPED_TRACE(options);
    const CommandResult result = RunCommand(
        "XDG_DATA_HOME=" + ShellQuoted((dir / "data").string()) + " " +
        InFolder(DistDir(), config, ShellQuoted((DistDir() / "INSTALL.EXE").string()) + options) +
        " 2>" + ShellQuoted((dir / "err").string()));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(testing_support::ReadText(dir / "err"),
              "INSTALL.EXE: DOS_DRIVES_FROM names " + config.string() +
                  ", which mounts no drive C: the program needs it; add a line mount c <folder> "
                  "to its [autoexec] section or set DOS_DRIVE_C=<folder>\n");
    EXPECT_FALSE(fs::exists(dir / "data")) << "no default C: is made";
  }
}

TEST(DosboxDrives, InstallsFromACdRomDriveAndConfiguresTheCopy) {
  testing_support::TempDir dir;
  const fs::path cd = dir / "cd", driveC = dir / "hard disk";
  fs::create_directories(driveC);
  for (const char* name : kDistFiles) {
    fs::create_directories(cd);
    fs::copy_file(DistDir() / name, cd / name);
  }
  const fs::path config = dir / "dosbox.conf";
  testing_support::WriteFile(config, "[autoexec]\nmount c \"" + driveC.string() + "\"\nmount d " +
                                         cd.string() + " -t cdrom\nd:\ninstall\n");
  testing_support::WriteFile(dir / "site.ans",
                             "dialing = yes\nmodem = yes\nport = 1\n"
                             "irq = default\ndial = tone\n");
  const CommandResult install = RunCommand(
      InFolder(cd, config, "./INSTALL.EXE --answers " + ShellQuoted((dir / "site.ans").string())) +
      " 2>&1");
  ASSERT_EQ(install.exitCode, 0) << install.out;
  // The host folder too: C: is a folder of the configuration.
  EXPECT_NE(install.out.find("Dovrin Phone is installed in C:\\PBOOK (" +
                             (driveC / "PBOOK").string() + ")\n"),
            std::string::npos)
      << install.out;
  for (const char* name : kDistFiles) {
    EXPECT_EQ(testing_support::ReadFile(cd / name), testing_support::ReadFile(DistDir() / name))
        << "the CD-ROM keeps " << name;
  }

  const fs::path installed = driveC / "PBOOK";
  const CommandResult set =
      RunCommand(InFolder(installed, config, "./ZOVCFIG.EXE --set popup=B") + " 2>&1");
  EXPECT_EQ(set.exitCode, 0) << set.out;
  const CommandResult show = RunCommand(InFolder(installed, config, "./ZOV.EXE") + " 2>&1");
  EXPECT_NE(show.out.find("Data file:        C:\\PBOOK\\EXAMPLE.D@T\n"), std::string::npos)
      << show.out;
  EXPECT_NE(show.out.find("Pop-up hot key:   0x0647 CTRL-LEFT SHIFT-HOME\n"), std::string::npos)
      << show.out;

  // On the CD-ROM, ZOV.EXE cannot be opened for writing.
  const CommandResult refused =
      RunCommand(InFolder(cd, config, "./ZOVCFIG.EXE --set popup=B") + " 2>&1");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.out, "ZOVCFIG.EXE: ZOV.EXE: cannot open it (error 5, access denied)\n");
}

}  // namespace
}  // namespace dist_test
