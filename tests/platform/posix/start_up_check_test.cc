/*
 * Checks the text StartUpProblem returns for a drive map, an environment and a working directory.
 * The tests build real folders in a TempDir and use a lambda instead of the process environment.
 * That lambda goes first to PosixDriveMap, which makes the drives, and then with them to
 * StartUpProblem, so both see the same variables. One test compares whole messages from a table;
 * the other covers a drive C that is not configured and whose folder does not exist yet.
 */
#include "dos/start_up_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/posix/posix_drive_map.h"
#include "test_helpers.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using platform::posix::PosixDriveMap;
using testing_support::TempDir;

TEST(StartUpProblemTest, NamesTheVariableOrFolderAndWhatToDo) {
  TempDir dir;
  fs::create_directories(dir / "c/PBOOK");
  // Used by two cases: reached through C: its name is a problem, but with DOS_DRIVE_D set to this
  // very folder the same working directory is accepted.
  fs::create_directories(dir / "c/odd[dir]");
  // A sibling of c, not a child, so a map that has only C: there does not cover it.
  fs::create_directories(dir / "elsewhere");
  testing_support::WriteFile(dir / "file", "x");
  // POSIX allows a carriage return in a file name; the message must show this byte as the four
  // characters \x0D.
  testing_support::WriteFile(dir / "fi\rle", "x");
  // The hex escape stops at ], which is no hex digit, so the name holds the bytes 0x1B and, from
  // \a, 0x07.
  fs::create_directories(dir / "c/odd\x1B]0;x\a");
  const std::string c = (dir / "c").string(), pbook = (dir / "c/PBOOK").string();
  const struct {
    const char* name;
    // A variable left out reads as null, while one set to "" reads as an empty string:
    // DOS_DRIVE_Z="" must not hide the complaint about the working directory.
    std::map<std::string, std::string> environment;
    std::string cwd;
    std::string problem;  // empty: none
  } cases[] = {
      {"a folder of C:", {{"DOS_DRIVE_C", c}}, pbook, ""},
      {"the root of C:", {{"DOS_DRIVE_C", c}}, c, ""},
      {"a missing drive folder",
       {{"DOS_DRIVE_C", c}, {"DOS_DRIVE_D", (dir / "nope").string()}},
       pbook,
       "DOS_DRIVE_D names " + (dir / "nope").string() +
           ", which does not exist: create that folder or set DOS_DRIVE_D to another one"},
      {"a file as drive",
       {{"DOS_DRIVE_C", (dir / "file").string()}},
       pbook,
       "DOS_DRIVE_C names " + (dir / "file").string() +
           ", which is not a folder: set DOS_DRIVE_C to a folder"},
      {"a folder DOS cannot name",
       {{"DOS_DRIVE_C", c}},
       (dir / "c/odd[dir]").string(),
       "the working directory " + (dir / "c/odd[dir]").string() +
           " has a name DOS cannot hold (odd[dir]): start the program in another folder, or map "
           "a drive onto it with DOS_DRIVE_<LETTER>=<folder>"},
      // Names from outside are quoted escaped, so that no control byte reaches
      // the terminal and the problem stays on one line.
      {"a missing drive folder with control bytes",
       {{"DOS_DRIVE_C", c}, {"DOS_DRIVE_D", (dir / "no\x1B[2J\npe").string()}},
       pbook,
       "DOS_DRIVE_D names " + (dir / "no\\x1B[2J\\x0Ape").string() +
           ", which does not exist: create that folder or set DOS_DRIVE_D to another one"},
      {"a file as drive, with a control byte",
       {{"DOS_DRIVE_C", (dir / "fi\rle").string()}},
       pbook,
       "DOS_DRIVE_C names " + (dir / "fi\\x0Dle").string() +
           ", which is not a folder: set DOS_DRIVE_C to a folder"},
      {"a folder with a control byte in its name",
       {{"DOS_DRIVE_C", c}},
       (dir / "c/odd\x1B]0;x\a").string(),
       "the working directory " + (dir / "c/odd\\x1B]0;x\\x07").string() +
           " has a name DOS cannot hold (odd\\x1B]0;x\\x07): start the program in another "
           "folder, or map a drive onto it with DOS_DRIVE_<LETTER>=<folder>"},
      {"the same folder as a drive of its own",
       {{"DOS_DRIVE_C", c}, {"DOS_DRIVE_D", (dir / "c/odd[dir]").string()}},
       (dir / "c/odd[dir]").string(),
       ""},
      {"no drive holds it",
       {{"DOS_DRIVE_C", c}, {"DOS_DRIVE_Z", ""}},
       (dir / "elsewhere").string(),
       "the working directory " + (dir / "elsewhere").string() +
           " lies on no drive: start the program in a folder of a drive, or map one with "
           "DOS_DRIVE_<LETTER>=<folder>"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // The pointer returned points into test.environment, which outlives both calls that use it.
    const auto getenv = [&test](const char* name) -> const char* {
      const auto it = test.environment.find(name);
      return it == test.environment.end() ? nullptr : it->second.c_str();
    };
    const DriveMap drives = PosixDriveMap(getenv);
    EXPECT_EQ(StartUpProblem(drives, getenv, test.cwd), test.problem);
  }
}

TEST(StartUpProblemTest, TheDefaultDriveCIsNoMistakeBeforeItIsMade) {
  TempDir dir;
  const std::string home = dir.path().string();
  // Only HOME is answered, so no DOS_DRIVE_ variable is set and C: falls back to its default
  // folder below the home directory.
  const auto getenv = [&home](const char* name) -> const char* {
    return std::string(name) == "HOME" ? home.c_str() : nullptr;
  };
  DriveMap drives = PosixDriveMap(getenv);
  // The working directory is the home folder itself, outside drive_c, and still no problem is
  // expected.
  EXPECT_EQ(StartUpProblem(drives, getenv, dir.path().string()), "");
  // Must stand before the call of Root, which makes the folder: it shows that neither building the
  // map nor the check did.
  EXPECT_FALSE(fs::exists(dir / ".local/share/dovrin-phone/drive_c"));
  // Still made on first use.
  EXPECT_TRUE(drives.Root('C').has_value());
  EXPECT_TRUE(fs::is_directory(dir / ".local/share/dovrin-phone/drive_c"));
}

}  // namespace
}  // namespace dos
