// DOS paths taken apart (ParseDosPath), and the names DOS can hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/dos_path.h"

namespace dos {
namespace {

std::string Describe(const DosPath& path) {
  std::string text(1, static_cast<char>('A' + path.drive));
  text += ":";
  for (const auto& name : path.names) text += "\\" + name;
  return path.names.empty() ? text + "\\" : text;
}

TEST(ParseDosPathTest, NamesFromTheRootOfTheirDrive) {
  // Current drive C:, whose current directory is \PBOOK\SUB; D: stands in \X.
  const CurrentDirOf currentDirOf = [](uint8_t drive) -> std::string {
    // Drives are numbered from A as 0, so 2 is C and 3 is D. Each other drive stands in its root,
    // which is why E:A becomes E:\A.
    return drive == 2 ? "\\PBOOK\\SUB" : drive == 3 ? "\\X" : "\\";
  };
  // The drive letter comes out in upper case because only its number is kept, while names keep
  // their case. Going up stops at the root: from \PBOOK\SUB two steps of ..\..\..\..\A reach it,
  // the other two change nothing, and the result is C:\A.
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:\\A\\B", "C:\\A\\B"},
      {"c:\\a\\b", "C:\\a\\b"},
      {"\\A", "C:\\A"},
      {"A", "C:\\PBOOK\\SUB\\A"},
      {"D:Y", "D:\\X\\Y"},
      {"d:\\y", "D:\\y"},
      {"D:", "D:\\X"},
      {"E:A", "E:\\A"},
      {"C:\\", "C:\\"},
      {"\\", "C:\\"},
      {"C:\\PBOOK\\", "C:\\PBOOK"},
      {"A\\", "C:\\PBOOK\\SUB\\A"},
      {"A/B", "C:\\PBOOK\\SUB\\A\\B"},
      {".", "C:\\PBOOK\\SUB"},
      {".\\A\\.\\B", "C:\\PBOOK\\SUB\\A\\B"},
      {"..\\A", "C:\\PBOOK\\A"},
      {"..\\..\\..\\..\\A", "C:\\A"},
      {"C:\\..\\A", "C:\\A"},
      {"C:\\A\\..\\..\\B", "C:\\B"},
      {"D:..", "D:\\"},
      {"caf\x82", "C:\\PBOOK\\SUB\\caf\x82"},
      {"\xFF", "C:\\PBOOK\\SUB\\\xFF"},
      {"COM5", "C:\\PBOOK\\SUB\\COM5"},
      {"LPT4", "C:\\PBOOK\\SUB\\LPT4"},
      {"CONSOLE", "C:\\PBOOK\\SUB\\CONSOLE"},
      {"ZOV.EXE", "C:\\PBOOK\\SUB\\ZOV.EXE"},
      {"EXAMPLE.D@T", "C:\\PBOOK\\SUB\\EXAMPLE.D@T"},
      // As DOS takes them: blanks around a name or extension dropped, the
      // dot of a name without an extension too; a name may begin with a dot.
      {"C:\\A.", "C:\\A"},
      {"C:\\A.\\B", "C:\\A\\B"},
      {"C:\\ A", "C:\\A"},
      {"C:\\A \\B C", "C:\\A\\B C"},
      {"C:\\H .T", "C:\\H.T"},
      {"C:\\I. ", "C:\\I"},
      {"C:\\.F", "C:\\.F"},
      {"C:\\. \\A", "C:\\A"},
      // Names too long for DOS or with more dots are the host's, whole.
      {"C:\\LONGFILENAME.TEXT", "C:\\LONGFILENAME.TEXT"},
      {"C:\\ZOV.EXE.PARTIAL-COPY", "C:\\ZOV.EXE.PARTIAL-COPY"},
      {"C:\\..J", "C:\\..J"},
  };
  // The 2 makes C the current drive, used where a path names none. The assertion ends the test at
  // the first refused path, so Describe is not given a result that was never filled in.
  for (const auto& c : cases) {
    DosPath parsed;
    ASSERT_EQ(ParseDosPath(c.path, 2, currentDirOf, parsed), kOk) << c.path;
    EXPECT_EQ(Describe(parsed), c.expected) << c.path;
  }
}

TEST(ParseDosPathTest, RefusedPathsGiveDosCodes) {
  // Every drive stands in its root, so a refusal can only come from the path itself.
  const CurrentDirOf root = [](uint8_t) -> std::string { return "\\"; };
  // The code depends on where a bad name stands as well as on what is wrong with it. A name with a
  // stray dot gives kFileNotFound in the last place but kPathNotFound as a folder on the way:
  // compare C:\... with C:\...\A. A device name gives kAccessDenied in either place, also with an
  // extension or blanks, as in NUL\A and C:\NUL .TXT.
  const struct {
    const char* path;
    ErrorCode code;
  } cases[] = {
      {"", kPathNotFound},
      {"C:\\A\\\\B", kPathNotFound},
      {"C:\\\\", kPathNotFound},
      // One separator may end a path; a second one closes an empty name.
      {"C:\\PBOOK\\X\\\\", kPathNotFound},
      {"A\\/", kPathNotFound},
      {"C:\\\\\\", kPathNotFound},
      {"\\\\SERVER\\A", kPathNotFound},
      {"1:\\A", kPathNotFound},
      {":\\A", kPathNotFound},
      {"AB:C", kPathNotFound},
      {"A*.EXE", kPathNotFound},
      {"ZOV?.EXE", kPathNotFound},
      {"A\"B", kPathNotFound},
      {"A+B", kPathNotFound},
      {"A,B", kPathNotFound},
      {"A;B", kPathNotFound},
      {"A<B", kPathNotFound},
      {"A=B", kPathNotFound},
      {"A>B", kPathNotFound},
      {"[A]", kPathNotFound},
      {"A|B", kPathNotFound},
      {"A\x01", kPathNotFound},
      {"A\x1F", kPathNotFound},
      {"A\tB", kPathNotFound},
      {"CON", kAccessDenied},
      {"nul", kAccessDenied},
      {"Prn", kAccessDenied},
      {"AUX", kAccessDenied},
      {"COM1", kAccessDenied},
      {"com4", kAccessDenied},
      {"LPT1", kAccessDenied},
      {"LPT3", kAccessDenied},
      {"C:\\X\\PRN.TXT", kAccessDenied},
      {"NUL\\A", kAccessDenied},
      {"C:\\AUX ", kAccessDenied},
      {"C:\\NUL .TXT", kAccessDenied},
      {"C:\\CON.", kAccessDenied},
      {"C:\\...", kFileNotFound},
      {"C:\\. . .", kFileNotFound},
      {"C:\\X.Y.", kFileNotFound},
      {"C:\\A..", kFileNotFound},
      {"C:\\.F.", kFileNotFound},
      {"C:\\...\\A", kPathNotFound},
      {"C:\\D.E.\\F", kPathNotFound},
      {"C:\\ \\A", kPathNotFound},
      {"C:\\A\\ ", kPathNotFound},
      {" A", kFileNotFound},
  };
  for (const auto& c : cases) {
    DosPath parsed;
    // A mark that no path in the table could produce, since none names drive H. It shows that a
    // refused path leaves the caller's result untouched.
    parsed.drive = 7;
    EXPECT_EQ(ParseDosPath(c.path, 2, root, parsed), c.code) << c.path;
    EXPECT_EQ(parsed.drive, 7) << c.path << ": result changed on failure";
  }
  // The length is given because a plain literal would end at the NUL and leave only A, which is a
  // valid name.
  std::string withNul("A\0B", 3);
  DosPath parsed;
  EXPECT_EQ(ParseDosPath(withNul, 2, root, parsed), kPathNotFound);
}

TEST(ParseDosPathTest, TheCurrentDirectoryIsCheckedLikeThePath) {
  // The plus sign is refused in a name, so this directory cannot be part of a DOS path. The
  // relative path is joined to it and fails, while \ZOV.EXE starts from the root and does not need
  // it.
  const CurrentDirOf unnameable = [](uint8_t) -> std::string { return "\\C++"; };
  DosPath parsed;
  EXPECT_EQ(ParseDosPath("ZOV.EXE", 2, unnameable, parsed), kPathNotFound);
  EXPECT_EQ(ParseDosPath("\\ZOV.EXE", 2, unnameable, parsed), kOk);
  // A.B. as the last name of a path would give kFileNotFound. Here ZOV.EXE follows it, which makes
  // it a folder on the way, so the code is kPathNotFound.
  const CurrentDirOf dotted = [](uint8_t) -> std::string { return "\\A.B."; };
  EXPECT_EQ(ParseDosPath("ZOV.EXE", 2, dotted, parsed), kPathNotFound);
}

// A host name DOS would take as another name is one it cannot hold.
TEST(CheckDosNameTest, OnlyNamesThatStandForThemselves) {
  // ParseDosPath would drop the dot of "A." and, after a separator, the blank of " A", turning
  // both into A, so neither stands for itself. The blank inside "A B" stays, and so does that
  // name.
  const struct {
    const char* name;
    ErrorCode code;
  } cases[] = {
      {"PBOOK", kOk},
      {"ZOV.EXE", kOk},
      {".F", kOk},
      {"A.", kPathNotFound},
      {" A", kPathNotFound},
      {"A B", kOk},
      {"A.B.", kFileNotFound},
      {"zov[1].exe", kPathNotFound},
      {"con.exe", kAccessDenied},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckDosName(c.name), c.code) << c.name;
}

}  // namespace
}  // namespace dos
