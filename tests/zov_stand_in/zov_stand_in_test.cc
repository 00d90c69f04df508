// The stand-in ZOV.EXE: the one settings block it carries, and what it prints
// after that block has been rewritten in its file the way the utilities do it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dist/dist_test_support.h"
#include "tmux_session.h"

namespace dist_test {
namespace {

using testing_support::CommandResult;
using testing_support::RunCommand;
using testing_support::ShellQuoted;

using common::SettingsBlock;

// Each test gets a fresh fixture: SetUp reads the distributed ZOV.EXE and locates its block, and
// the helpers then run changed copies in a temporary folder, so the distributed file itself is
// never rewritten. A failed ASSERT in SetUp keeps the test body from running with an empty
// original_ or an offset_ still at 0.
class ZovStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = testing_support::ReadFile(DistDir() / "ZOV.EXE");
    ASSERT_FALSE(original_.empty()) << "no ZOV.EXE in " << DistDir();
    const auto offsets = IdentifierOffsets(original_);
    // Exactly one match is required: offsets[0] below needs at least one, and with a second the
    // program, which searches for the last identifier, could read a block other than the one
    // patched here.
    ASSERT_EQ(offsets.size(), 1u);
    offset_ = offsets[0];
  }

  // Runs a copy of ZOV.EXE that holds bytes instead of the original.
  CommandResult RunCopy(const Bytes& bytes) {
    const fs::path copy = dir_ / "ZOV.EXE";
    testing_support::WriteFile(copy, bytes);
    // A file written through a stream gets no execute permission, so without this the shell could
    // not start the copy.
    fs::permissions(copy, fs::perms::owner_all);
    // RunCommand collects stdout only; joining stderr to it lets the tests check the error
    // messages as well.
    return RunCommand(ShellQuoted(copy.string()) + " 2>&1");
  }
  // Runs a copy whose block is block.
  CommandResult RunWith(const SettingsBlock& block) {
    Bytes bytes = original_;
    PutBlockAt(bytes, offset_, block);
    return RunCopy(bytes);
  }
  SettingsBlock Original() const { return BlockAt(original_, offset_); }

  testing_support::TempDir dir_;
  Bytes original_;
  size_t offset_ = 0;
};

TEST_F(ZovStandIn, CarriesTheBuiltInDefaults) {
  // The bytes of Opaque1 are ours to choose; every other byte is the utilities' default.
  const SettingsBlock defaults;
  const SettingsBlock carried = Original();
  for (size_t i = 0; i < common::SettingsBlockSize; ++i) {
    if (i >= SettingsBlock::kOpaque1Offset && i < SettingsBlock::kOpaque2Offset) continue;
    EXPECT_EQ(carried.data()[i], defaults.data()[i]) << "byte " << i;
  }
}

TEST_F(ZovStandIn, PrintsTheDefaults) {
  const CommandResult result = RunCommand(ShellQuoted((DistDir() / "ZOV.EXE").string()));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out,
            "Dovrin Phone V4.4 (stand-in for the resident phone book)\n"
            "Data file:        C:\\*.D@T\n"
            "Pop-up hot key:   0x0C19 CTRL-ALT-P\n"
            "Paste hot key:    0x0C1E CTRL-ALT-A\n"
            "Modem present:    no\n"
            "Serial port:      COM2\n"
            "IRQ:              3\n"
            "Dial prefix:      ATDP\n");
}

struct PrintCase {
  const char* name;
  void (*change)(SettingsBlock&);
  // Given without its newline. The test adds one, so the match must reach the end of the line:
  // "0x1234" fails if a key name follows it.
  std::string line;  // the line that must appear in the output
};

// GoogleTest finds this overload through the namespace of PrintCase and shows the case's name
// instead of dumping the bytes of the struct.
void PrintTo(const PrintCase& c, std::ostream* os) {
  *os << c.name;
}

class ZovStandInPrints : public ZovStandIn, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(ZovStandInPrints, TheRewrittenField) {
  SettingsBlock block = Original();
  // The change starts from the block the file carries, so every field it leaves alone keeps its
  // value.
  GetParam().change(block);
  const CommandResult result = RunWith(block);
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find(GetParam().line + "\n"), std::string::npos) << result.out;
}

// LongestDataPath sets 3 + 300 = 303 characters and expects 3 + 252 = 255 back, the most a
// one-byte length can count. In DataPathInCodePage437 the byte 0x90 must come out as U+00C9. The
// last argument turns each name into part of a test name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Fields, ZovStandInPrints,
    ::testing::Values(
        PrintCase{"DataPath", [](SettingsBlock& b) { b.SetDataFilePath("C:\\PBOOK\\EXAMPLE.D@T"); },
                  "Data file:        C:\\PBOOK\\EXAMPLE.D@T"},
        PrintCase{"DataPathInCodePage437",
                  [](SettingsBlock& b) { b.SetDataFilePath("C:\\CAF\x90\\EXAMPLE.D@T"); },
                  "Data file:        C:\\CAF\u00C9\\EXAMPLE.D@T"},
        PrintCase{"LongestDataPath",
                  [](SettingsBlock& b) { b.SetDataFilePath("C:\\" + std::string(300, 'X')); },
                  "Data file:        C:\\" + std::string(252, 'X')},
        PrintCase{"PopupKeyFromItsTable", [](SettingsBlock& b) { b.SetPopupHotKey(0x0A19); },
                  "Pop-up hot key:   0x0A19 ALT-LEFT SHIFT-P"},
        PrintCase{"PasteKeyFromItsTable", [](SettingsBlock& b) { b.SetPasteHotKey(0x090D); },
                  "Paste hot key:    0x090D ALT-RIGHT SHIFT-+"},
        PrintCase{"PasteKeyFromThePopupTable", [](SettingsBlock& b) { b.SetPasteHotKey(0x0C43); },
                  "Paste hot key:    0x0C43 CTRL-ALT-F9"},
        PrintCase{"KeyInNeitherTable", [](SettingsBlock& b) { b.SetPopupHotKey(0x1234); },
                  "Pop-up hot key:   0x1234"},
        PrintCase{"ModemPresent", [](SettingsBlock& b) { b.SetModemPresent(1); },
                  "Modem present:    yes"},
        PrintCase{"Port", [](SettingsBlock& b) { b.SetComPort(4); }, "Serial port:      COM4"},
        PrintCase{"Irq", [](SettingsBlock& b) { b.SetComIrq(15); }, "IRQ:              15"},
        PrintCase{"ToneDialing", [](SettingsBlock& b) { b.SetDialPrefix("ATDT"); },
                  "Dial prefix:      ATDT"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZovStandIn, ReportsTheBlockNearestTheEndAsTheUtilitiesFindIt) {
  // A second block appended to the file is the one the utilities would patch.
  SettingsBlock appended = Original();
  // COM1 differs from the COM2 of the original block, so the printed port tells which of the two
  // blocks was read.
  appended.SetComPort(1);
  Bytes bytes = original_;
  // The appended block ends exactly at the end of the file, the shortest tail the program still
  // accepts as whole.
  bytes.insert(bytes.end(), appended.data(), appended.data() + common::SettingsBlockSize);
  const CommandResult result = RunCopy(bytes);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("Serial port:      COM1\n"), std::string::npos) << result.out;
}

TEST_F(ZovStandIn, FailsWithoutAWholeBlock) {
  Bytes noIdentifier = original_;
  // Changing the first byte of the only identifier leaves the search with no match at all.
  noIdentifier[offset_] = 0x06;
  Bytes cutShort = original_;
  const uint8_t id[] = {0x05, 'P', 'H', 'O', 'N', 'E', 0, 0};
  // These 8 bytes become the last identifier in the file, with too little after them for a block.
  // The program must fail here and not fall back to the whole block earlier in the file.
  cutShort.insert(cutShort.end(), std::begin(id), std::end(id));
  for (const Bytes* bytes : {&noIdentifier, &cutShort}) {
    const CommandResult result = RunCopy(*bytes);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("no settings block"), std::string::npos) << result.out;
  }
}

}  // namespace
}  // namespace dist_test
