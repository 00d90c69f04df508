// The distribution folder as the build leaves it: the eight files, the DOS form
// of the text files, the command line of the programs, and cmake --install.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config/hot_key_choices.h"
#include "dist_test_support.h"
#include "dos/code_page_437.h"
#include "tmux_session.h"

namespace dist_test {
namespace {

using testing_support::CommandResult;
using testing_support::RunCommand;
using testing_support::ShellQuoted;

// The tests look at the built distribution from outside: some read its files, others run its
// programs or cmake --install through a shell and compare exit codes and output. Where stdout and
// stderr must be told apart, stderr goes to a file in a temporary folder and is read after the
// command ends; elsewhere 2>&1 joins them for the failure message. The Cp437Text fixture does the
// same for the text converter, with its input and output in its own folder. DistDir must name a
// finished build, since nothing here builds it.
const char* const kPrograms[] = {"INSTALL.EXE", "ZOVCFIG.EXE", "ZOV.EXE"};
const char* const kTexts[] = {"README.DOC", "README.1ST", "EXAMPLE.D@T", "ZOVREG.FRM",
                              "SITEZOV.FRM"};

// Asks the system whether this process may execute the file, so a missing file gives false as
// well.
bool IsExecutable(const fs::path& path) {
  return access(path.c_str(), X_OK) == 0;
}

// The lines of a DOS text file, without their CR LF.
std::vector<std::string> DosLines(const Bytes& bytes) {
  std::vector<std::string> lines;
  std::string text(bytes.begin(), bytes.end());
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(DistFolder, HoldsTheEightFiles) {
  for (const char* name : kDistFiles) {
    const fs::path path = DistDir() / name;
    EXPECT_TRUE(fs::is_regular_file(path)) << name;
    EXPECT_GT(fs::file_size(path), 0u) << name;
  }
  for (const char* name : kPrograms) EXPECT_TRUE(IsExecutable(DistDir() / name)) << name;
}

TEST(DistFolder, ZovExeHoldsTheIdentifierOnce) {
  const Bytes exe = testing_support::ReadFile(DistDir() / "ZOV.EXE");
  // With two matches a search for the identifier would have no single settings block to settle on.
  EXPECT_EQ(IdentifierOffsets(exe).size(), 1u);
}

TEST(DistFolder, TextsAreDosTextsThatFitTheViewer) {
  for (const char* name : kTexts) {
    SCOPED_TRACE(name);
    const Bytes bytes = testing_support::ReadFile(DistDir() / name);
    const std::string text(bytes.begin(), bytes.end());
    // The substr below needs two bytes: for a shorter text, size() - 2 wraps round to a huge
    // position and substr throws.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Every byte but the line ends is a printable code page 437 character.
    size_t joined = 0;
    for (const std::string& line : DosLines(bytes)) {
      joined += line.size() + 2;
      EXPECT_LE(line.size(), 78u) << line;
      // The cast matters where char is signed: a code page 437 byte such as 0xC9 would be negative
      // and fail the comparison.
      for (const char c : line) EXPECT_GE(static_cast<uint8_t>(c), 0x20) << line;
    }
    // Each line counts its length plus 2 for CR LF, so the sum falls short if text remains after
    // the last pair. "A\r\nB\n" gives 3 against a size of 5.
    EXPECT_EQ(joined, text.size()) << "a line end that is not CR LF";
  }
}

TEST(DistFolder, ReadmeDocListsBothHotKeyTables) {
  const std::vector<std::string> lines =
      DosLines(testing_support::ReadFile(DistDir() / "README.DOC"));
  for (const auto* table : {&config::PopupKeyChoices, &config::PasteKeyChoices}) {
    for (const config::HotKeyChoice& choice : *table) {
      char code[8];
      // Four digits at least, with leading zeros: 0x647 must stand in the document as 0x0647. The
      // text and its final null take 7 of the 8 bytes.
      std::snprintf(code, sizeof code, "0x%04X", choice.code);
      const std::string row =
          std::string(1, choice.letter) + "   " + std::string(choice.confirmation);
      bool listed = false;
      // The letter with its name and the code have to be on the same line; found on two different
      // lines they would not show that they belong together.
      for (const std::string& line : lines)
        listed =
            listed || (line.find(row) != std::string::npos && line.find(code) != std::string::npos);
      EXPECT_TRUE(listed) << row << " " << code;
    }
  }
}

// Both texts are printf formats in which %s becomes the program's name. outStart is given the name
// once and errLine twice, and a format that uses fewer is fine because printf ignores surplus
// arguments.
struct ArgumentCase {
  const char* arguments;
  int exitCode;
  const char* outStart;  // the beginning of stdout
  const char* errLine;   // the beginning of stderr, which is one line
};

TEST(DistFolder, ProgramsKeepTheHostConventions) {
  // The arguments are shell text, so the shell runs the printf calls and the redirections. \055 is
  // the octal code of "-": a format that began with a plain "-" could be taken for an option of
  // printf itself. The resulting argument is "--a", a line feed, "b", an escape sequence and a CR,
  // and the message has to show the control bytes as \x0A, \x1B and \x0D.
  const ArgumentCase cases[] = {
      {"--help", 0, "Usage: %s", ""},
      {"--version", 0, "%s (Dovrin Phone) V4.4\n", ""},
      // A refusal names the argument it refuses, escaped, on one line.
      {"--bogus", 2, "", "%s: --bogus: unknown option; usage: %s [--help | --version"},
      {"--help --version", 2, "", "%s: --help and --version take nothing else; usage: %s [--help"},
      {"ZOV.EXE", 2, "", "%s: ZOV.EXE: unexpected argument; usage: %s [--help | --version"},
      {"\"$(printf '\\055-a\\nb\\033[2J\\r')\"", 2, "",
       "%s: --a\\x0Ab\\x1B[2J\\x0D: unknown option; usage: %s [--help"},
      {"--version \"$(printf '\\377x')\"", 2, "", "%s: \\xFFx: unexpected argument; usage: %s"},
      // Output that cannot be written is a failure, not a silent success.
      {"--help >/dev/full", 1, "", "%s: cannot write the output: No space left on device\n"},
      {"--version >/dev/full", 1, "", "%s: cannot write the output: No space left on device\n"},
  };
  testing_support::TempDir dir;
  const fs::path errFile = dir / "stderr";
  for (const char* program : kPrograms) {
    for (const ArgumentCase& c : cases) {
      SCOPED_TRACE(std::string(program) + " " + c.arguments);
      char outStart[128], errLine[128];
      std::snprintf(outStart, sizeof outStart, c.outStart, program);
      std::snprintf(errLine, sizeof errLine, c.errLine, program, program);
      // Only the program path and the file name are quoted. Quoting c.arguments would turn
      // ">/dev/full" into an argument instead of a redirection.
      const CommandResult result =
          RunCommand(ShellQuoted((DistDir() / program).string()) + " " + c.arguments + " 2>" +
                     ShellQuoted(errFile.string()) + " </dev/null");
      const Bytes err = testing_support::ReadFile(errFile);
      EXPECT_EQ(result.exitCode, c.exitCode);
      EXPECT_EQ(result.out.substr(0, std::string(outStart).size()), outStart);
      const std::string errText(err.begin(), err.end());
      EXPECT_EQ(errText.substr(0, std::string(errLine).size()), errLine);
      if (!errText.empty()) {
        // The first line feed must also be the last byte, which proves one complete line; a
        // message without any line feed fails too.
        EXPECT_EQ(errText.find('\n'), errText.size() - 1) << errText;
      }
    }
  }
}

// A reader that stops reading ("| head -1") ends the output, not in failure:
// with SIGPIPE ignored, as some shells and services start programs, the write
// fails with EPIPE, and the program ends quietly with 0 as SIGPIPE would end
// it. The reader is gone before the program starts, so every write fails.
TEST(DistFolder, OutputIntoAClosedPipeEndsQuietly) {
  testing_support::TempDir dir;
  const fs::path errFile = dir / "stderr", codeFile = dir / "code";
  for (const char* program : kPrograms) {
    for (const char* arguments : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(program) + " " + arguments);
      // The sleep gives "true" time to exit and close the pipe. An ignored SIGPIPE is inherited by
      // the program that the shell starts, so its write returns an error instead of killing it.
      // The pipeline's own status is that of "true", so the program's exit code has to travel
      // through a file.
      const CommandResult result =
          RunCommand("{ sleep 0.3; trap '' PIPE; " + ShellQuoted((DistDir() / program).string()) +
                     " " + arguments + " 2>" + ShellQuoted(errFile.string()) +
                     " </dev/null; echo $? >" + ShellQuoted(codeFile.string()) + "; } | true");
      EXPECT_EQ(result.exitCode, 0);
      const Bytes code = testing_support::ReadFile(codeFile);
      EXPECT_EQ(std::string(code.begin(), code.end()), "0\n");
      const Bytes err = testing_support::ReadFile(errFile);
      EXPECT_EQ(std::string(err.begin(), err.end()), "");
    }
  }
}

TEST(DistFolder, ConfigurationMistakesEndTheProgramsWithAPointer) {
  testing_support::TempDir dir;
  fs::create_directories(dir / "odd[dir]");
  const std::string missing = (dir / "missing").string();
  // Each case spoils one thing: the first names a missing folder for C: but starts in a usable
  // one, the second has a good C: but starts in a folder with brackets in its name.
  const struct {
    std::string settings;
    fs::path cwd;
    std::string err;  // after the program's name
  } cases[] = {
      {"DOS_DRIVE_C=" + missing, dir.path(),
       "DOS_DRIVE_C names " + missing +
           ", which does not exist: create that folder or set DOS_DRIVE_C to another one"},
      {"DOS_DRIVE_C=" + dir.path().string(), dir / "odd[dir]",
       "the working directory " + (dir / "odd[dir]").string() +
           " has a name DOS cannot hold (odd[dir]): start the program in another folder, or map "
           "a drive onto it with DOS_DRIVE_<LETTER>=<folder>"},
  };
  const fs::path errFile = dir / "stderr";
  for (const char* program : {"INSTALL.EXE", "ZOVCFIG.EXE"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(program) + " " + c.settings + " in " + c.cwd.string());
      // The settings go through env, so they hold for this one run and do not leak into the next
      // case.
      const CommandResult result =
          RunCommand("cd " + ShellQuoted(c.cwd.string()) + " && env " + ShellQuoted(c.settings) +
                     " " + ShellQuoted((DistDir() / program).string()) + " 2>" +
                     ShellQuoted(errFile.string()) + " </dev/null");
      const Bytes err = testing_support::ReadFile(errFile);
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(std::string(err.begin(), err.end()), std::string(program) + ": " + c.err + "\n");
    }
  }
  // The refusal must not create the folder it complains about.
  EXPECT_FALSE(fs::exists(missing));
}

TEST(DistFolder, HelpNamesTheOptionsAndTheDriveSettings) {
  const std::pair<const char*, std::vector<std::string>> programs[] = {
      {"INSTALL.EXE", {"--answers FILE", "--record FILE", "Examples: ", "DOS_DRIVES_FROM"}},
      {"ZOVCFIG.EXE",
       {"--show [FILE]", "--show --json [FILE]", "--set NAME=VALUE",
        "Examples: ", "DOS_DRIVES_FROM"}},
  };
  for (const auto& [program, texts] : programs) {
    const CommandResult result =
        RunCommand(ShellQuoted((DistDir() / program).string()) + " --help");
    for (const std::string& text : texts)
      EXPECT_NE(result.out.find(text), std::string::npos) << program << ": " << text;
    // "DOS_DRIVES_FROM" does not contain this text, because an S stands where the underscore is
    // wanted, so the single-drive setting needs its own mention.
    EXPECT_NE(result.out.find("DOS_DRIVE_"), std::string::npos) << result.out;
  }
}

TEST(DistFolder, CmakeInstallPutsItUnderShareOnly) {
  testing_support::TempDir prefix;
  const CommandResult result =
      RunCommand(ShellQuoted(DOVRIN_CMAKE_COMMAND) + " --install " + ShellQuoted(DOVRIN_BUILD_DIR) +
                 " --prefix " + ShellQuoted(prefix.path().string()) + " 2>&1");
  ASSERT_EQ(result.exitCode, 0) << result.out;

  const fs::path share = prefix / "share/dovrin-phone";
  // The whole prefix is walked, not just the share folder, so a file installed anywhere else under
  // it makes the two sets differ.
  std::set<std::string> installed;
  for (const auto& entry : fs::recursive_directory_iterator(prefix.path())) {
    if (entry.is_regular_file())
      installed.insert(fs::relative(entry.path(), prefix.path()).string());
  }
  std::set<std::string> expected;
  for (const char* name : kDistFiles) expected.insert("share/dovrin-phone/" + std::string(name));
  EXPECT_EQ(installed, expected);
  for (const char* name : kDistFiles) {
    EXPECT_EQ(testing_support::ReadFile(share / name), testing_support::ReadFile(DistDir() / name))
        << name;
  }
  // Equal bytes say nothing about permissions, and a program installed as plain data could not be
  // started.
  for (const char* name : kPrograms) EXPECT_TRUE(IsExecutable(share / name)) << name;
}

class Cp437Text : public ::testing::Test {
 protected:
  // Writes text to "in" and runs the tool with the input, the output and the host, in that order.
  // The names are fixed, so a later call in the same test replaces the input and finds any "out"
  // an earlier call left.
  CommandResult Convert(const std::string& text, const std::string& host = "linux") {
    testing_support::WriteFile(dir_ / "in", text);
    return RunCommand(ShellQuoted(CP437_TEXT_TOOL) + " " + ShellQuoted((dir_ / "in").string()) +
                      " " + ShellQuoted((dir_ / "out").string()) + " " + host + " 2>&1");
  }
  Bytes Output() const { return testing_support::ReadFile(dir_ / "out"); }
  bool OutputExists() const { return fs::exists(dir_ / "out"); }

  testing_support::TempDir dir_;
};

TEST_F(Cp437Text, WritesCodePage437WithCrLf) {
  const CommandResult result = Convert("\u2554\u2550\u2557 caf\u00E9\n\nA\r\nlast");
  // Both LF and CR LF in the input become CR LF, the empty line is kept, and "last", which has no
  // line end, gets one. The three box glyphs become C9 CD BB and the accented e becomes 82.
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(Output(), Bytes({0xC9, 0xCD, 0xBB, ' ',  'c', 'a', 'f', 0x82, '\r', '\n', '\r',
                             '\n', 'A',  '\r', '\n', 'l', 'a', 's', 't',  '\r', '\n'}));
}

// Each refusal names the line, and no output is left.
TEST_F(Cp437Text, RefusesWhatItCannotWriteAndNamesTheLine) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {{"tab", "ok\n\tindented\n"},
               {"glyph outside the code page", "ok\n\u20AC 5\n"},
               {"broken UTF-8", "ok\n\xC3\n"},
               {"an end without a start", "ok\n@@end\n"},
               {"a block inside a block", "@@linux\n@@windows\n@@end\n"},
               {"an unknown host", "ok\n@@dos\n@@end\n"},
               {"a block without an end", "ok\n@@windows\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandResult result = Convert(c.text);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find(":2:"), std::string::npos) << result.out;
    // All cases share one folder, so output left by one refusal would also fail the cases after
    // it.
    EXPECT_FALSE(OutputExists());
  }
}

TEST_F(Cp437Text, KeepsTheLinesWrittenForItsHost) {
  // Unmarked lines go to both hosts, marked ones to their own, and the marker lines themselves to
  // neither: for linux, L1 and L2 stay and W goes.
  const std::string text = "all\n@@linux\nL1\nL2\n@@end\n@@windows\nW\n@@end\nend\n";
  const struct {
    const char* host;
    std::string expected;
  } cases[] = {{"linux", "all\r\nL1\r\nL2\r\nend\r\n"}, {"windows", "all\r\nW\r\nend\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    const CommandResult result = Convert(text, c.host);
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(Output(), Bytes(c.expected.begin(), c.expected.end()));
  }
  // A host the tool does not know is refused on the command line as it is in a marker.
  EXPECT_EQ(Convert(text, "dos").exitCode, 1);
}

}  // namespace
}  // namespace dist_test
