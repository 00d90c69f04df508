#include "platform/windows/windows_dos.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos_contract_test.h"
#include "platform/windows/wide_text.h"
#include "test_helpers.h"
#include "windows_fixtures.h"

namespace dos {
namespace {

using namespace platform::windows;

namespace fs = std::filesystem;
using contract::DosContractTest;
using contract::ExpectPathCalls;
using contract::LocalTime;
using contract::PathCall;
using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::TempDrives;
using testing_support::WriteFile;
using windows_testing::MakeLink;
using windows_testing::MakeReadOnly;
using windows_testing::NameExists;

// Whether a file can be had for reading and writing with no sharing at all,
// which Windows refuses while any other handle to it is open.
bool NoHandleOpen(const fs::path& path) {
  // Share mode 0 makes the open fail while another handle is open. OPEN_EXISTING makes nothing, so
  // a missing file gives false too, as does a read-only one, which refuses GENERIC_WRITE.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  // The probe's own handle is exclusive as well; left open, it would make the next probe of this
  // file fail.
  CloseHandle(handle);
  return true;
}

// The contract over WindowsDos: a read-only file has the read-only attribute,
// and a file's time is its last-write time as Windows shows it in local time.
class WindowsHost : public contract::DosHost {
 public:
  const char* Name() const override { return "WindowsDos"; }
  std::unique_ptr<Dos> MakeDos(const DriveMap& drives, const fs::path& hostCwd) const override {
    return std::make_unique<WindowsDos>(drives, testing_support::Utf8(hostCwd));
  }
  // The namespace is needed: within the class the bare name finds this method, which would call
  // itself without end.
  void MakeReadOnly(const fs::path& path) const override { windows_testing::MakeReadOnly(path); }
  LocalTime LocalWriteTime(const fs::path& path) const override {
    WIN32_FILE_ATTRIBUTE_DATA data;
    SYSTEMTIME utc{}, local{};
    EXPECT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) << path;
    FileTimeToSystemTime(&data.ftLastWriteTime, &utc);
    // File times are kept in UTC. A null zone means the system's current one, with the daylight
    // saving rule of the file's own date rather than today's.
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
  }
  void SetLocalWriteTime(const fs::path& path, const LocalTime& time) const override {
    // Milliseconds and day of the week stay zero; the conversion to a file time ignores the day of
    // the week.
    SYSTEMTIME local{};
    local.wYear = static_cast<WORD>(time.year);
    local.wMonth = static_cast<WORD>(time.month);
    local.wDay = static_cast<WORD>(time.day);
    local.wHour = static_cast<WORD>(time.hour);
    local.wMinute = static_cast<WORD>(time.minute);
    local.wSecond = static_cast<WORD>(time.second);
    SYSTEMTIME utc;
    FILETIME written;
    // The reverse of LocalWriteTime, with the same null zone, so the fields set here read back
    // equal, except around the hour that a clock change skips or repeats. A failed ASSERT leaves
    // only this method, not the calling test.
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &written));
    // FILE_WRITE_ATTRIBUTES is all that SetFileTime needs, and it is granted even for a file with
    // the read-only attribute.
    const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    // The nulls leave the creation and last-access times alone. EXPECT rather than ASSERT, so that
    // the handle is closed even after a failure.
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);
  }
  DosDate Today() const override {
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Windows counts the days of the week from Sunday as 0, just as DOS does, so the number passes
    // over unchanged.
    return {now.wYear, static_cast<uint8_t>(now.wMonth), static_cast<uint8_t>(now.wDay),
            static_cast<uint8_t>(now.wDayOfWeek)};
  }
};

// The suite keeps a pointer to this object, so it has to live as long as the tests run. It holds
// no state, which lets them share it.
const WindowsHost kWindowsHost;
INSTANTIATE_TEST_SUITE_P(Windows, DosContractTest, testing::Values(&kWindowsHost));

// Drive C: on a temporary folder; the DOS starts in C:\.
class WindowsDosTest : public ::testing::Test {
 protected:
  WindowsDosTest() : dos_(drives_.MakeDos()) {}
  fs::path C() const { return drives_.Root('C'); }
  std::string CurrentDir() {
    std::string path;
    // Drive 0 stands for the current drive, whichever that is: the start test below gets an E:
    // path from the same argument.
    EXPECT_EQ(dos_->CurrentDir(0, path), kOk);
    return path;
  }

  // The order of these two members matters: dos_ is made from drives_, and is destroyed before it,
  // which closes its files first.
  TempDrives drives_;
  std::unique_ptr<WindowsDos> dos_;
};

// Files ------------------------------------------------------------------------

TEST_F(WindowsDosTest, WindowsDevicesAndNamesItCannotHoldAreRefused) {
  // Win32 can take a reserved name for the device whatever its extension or case, so the rows vary
  // both, and a folder is tried besides files.
  ExpectPathCalls(*dos_, {
                             // Windows' own devices are no files either.
                             {"C:\\COM5", PathCall::Create, kAccessDenied},
                             {"C:\\LPT9.DAT", PathCall::Create, kAccessDenied},
                             {"C:\\CONIN$", PathCall::OpenRead, kAccessDenied},
                             {"C:\\conout$", PathCall::Create, kAccessDenied},
                             {"C:\\CLOCK$", PathCall::Create, kAccessDenied},
                             {"C:\\COM7", PathCall::MakeDir, kAccessDenied},
                         });
  // Catches a call that returned the right error but had already made something.
  EXPECT_TRUE(fs::is_empty(C())) << "nothing was made by a refused call";
}

// For messages: the path as the user writes it, not in the long form the
// calls are given, for a file that is there and one that is not yet.
TEST_F(WindowsDosTest, HostPathIsThePathAsTheUserWritesIt) {
  fs::create_directory(C() / "PBOOK");
  for (const char* name : {"PBOOK", "PBOOK\\NEW.TXT"}) {
    std::string host;
    ASSERT_EQ(dos_->HostPath(std::string("C:\\") + name, host), kOk) << name;
    EXPECT_EQ(host, testing_support::Utf8(C() / fs::path(name))) << name;
    EXPECT_NE(host.substr(0, 4), "\\\\?\\") << host;
  }
}

TEST_F(WindowsDosTest, DestructionClosesWhatIsStillOpen) {
  WriteFile(C() / L"o.dat", "o");
  {
    auto dos = drives_.MakeDos();
    Handle handle;
    ASSERT_EQ(dos->Open("O.DAT", Access::ReadOnly, handle), kOk);
    // Overwrites the handle of O.DAT, so the test can no longer close that file; closing both is
    // left to the destructor.
    ASSERT_EQ(dos->Create("P.DAT", handle), kOk);
    // Shows that the probe does notice open files. Without this, the checks after the block would
    // prove nothing.
    EXPECT_FALSE(NoHandleOpen(C() / L"o.dat"));
    EXPECT_FALSE(NoHandleOpen(C() / L"p.dat"));
  }
  EXPECT_TRUE(NoHandleOpen(C() / L"o.dat"));
  EXPECT_TRUE(NoHandleOpen(C() / L"p.dat"));
}

TEST_F(WindowsDosTest, ProgramsAreExecutableByTheirNames) {
  // Only the last extension of the final name counts, in either case: zov.exe.txt is a .txt, exe
  // has no extension, and x.exe.d/f is a file f whose folder's name does not matter.
  const struct {
    const wchar_t* name;
    bool executable;
  } cases[] = {
      {L"zov.exe", true}, {L"INSTALL.EXE", true},  {L"tool.com", true},
      {L"go.bat", true},  {L"run.cmd", true},      {L"readme.doc", false},
      {L"exe", false},    {L"zov.exe.txt", false}, {L"x.exe.d/f", false},
  };
  for (const auto& c : cases) {
    WriteFile(C() / c.name, "x");
    Handle handle;
    ASSERT_EQ(dos_->Open(WideToCp437(c.name), Access::ReadWrite, handle), kOk) << c.name;
    // Starts as the wrong answer, so a GetExecutable that reports success without storing a result
    // fails the test.
    bool executable = !c.executable;
    EXPECT_EQ(dos_->GetExecutable(handle, executable), kOk);
    EXPECT_EQ(executable, c.executable) << fs::path(c.name).string();
    // Asks for the opposite of what the name says. The call succeeds, and the next query must
    // still give the old answer.
    EXPECT_EQ(dos_->SetExecutable(handle, !c.executable), kOk) << "nothing to change";
    EXPECT_EQ(dos_->GetExecutable(handle, executable), kOk);
    EXPECT_EQ(executable, c.executable) << fs::path(c.name).string();
    dos_->Close(handle);
  }
}

// Links and junctions --------------------------------------------------------------

// Links made on the host: under Wine a host link is followed by Wine itself,
// and its Windows side shows the folder or file it leads to, never a link.
class WindowsDosLinkTest : public WindowsDosTest {
 protected:
  // The targets are made before the links, as MakeLink needs them to exist. Link out leads to the
  // outside folder, secret.txt to one file in it, and inner to pbook on the same drive.
  void SetUp() override {
    WriteFile(outside_ / L"secret.txt", "secret");
    WriteFile(C() / L"pbook/zov.exe", "zov");
    if (!MakeLink(C() / L"out", outside_.path(), true) ||
        !MakeLink(C() / L"secret.txt", outside_ / L"secret.txt", false) ||
        !MakeLink(C() / L"inner", C() / L"pbook", true)) {
      GTEST_SKIP() << "this host cannot make links";
    }
  }
  // Runs after a skip too, so links made before the one that failed are also removed.
  void TearDown() override { windows_testing::RemoveWithHostLinks(C()); }
  // No drive is mounted here, so anything that changes in this folder was reached by leaving C:.
  TempDir outside_;
};

TEST_F(WindowsDosLinkTest, PathsNeverLeaveTheirDrive) {
  ExpectPathCalls(*dos_, {
                             // A folder on the way that leads out, or a final name that does.
                             {"C:\\OUT\\SECRET.TXT", PathCall::OpenRead, kAccessDenied},
                             {"C:\\OUT\\SECRET.TXT", PathCall::Create, kAccessDenied},
                             {"C:\\OUT\\NEW.TXT", PathCall::Create, kAccessDenied},
                             {"C:\\OUT\\SECRET.TXT", PathCall::Delete, kAccessDenied},
                             {"C:\\OUT\\SUB", PathCall::MakeDir, kAccessDenied},
                             {"C:\\OUT\\SUB", PathCall::ChangeDir, kAccessDenied},
                             {"C:\\SECRET.TXT", PathCall::OpenRead, kAccessDenied},
                             {"C:\\SECRET.TXT", PathCall::OpenBoth, kAccessDenied},
                             {"C:\\SECRET.TXT", PathCall::Create, kAccessDenied},
                             // Under Wine, deleting a host link deletes what it leads to.
                             {"C:\\SECRET.TXT", PathCall::Delete, kAccessDenied},
                             {"C:\\OUT", PathCall::OpenRead, kAccessDenied},
                             {"C:\\OUT", PathCall::MakeDir, kAccessDenied},
                             {"C:\\OUT", PathCall::ChangeDir, kAccessDenied},
                             {"C:\\OUT", PathCall::Delete, kAccessDenied},
                             // A link that stays on the drive is a folder like any other.
                             {"C:\\INNER\\ZOV.EXE", PathCall::OpenBoth, kOk},
                             {"C:\\INNER", PathCall::ChangeDir, kOk},
                         });
  // The text shows a file emptied by a refused Create; the listing shows a deleted file, or a
  // NEW.TXT or SUB that was made.
  EXPECT_EQ(ReadText(outside_ / L"secret.txt"), "secret");
  EXPECT_EQ(contract::Names(outside_.path()), std::vector<std::string>{"secret.txt"});
  // Only the last ChangeDir was to succeed. The directory keeps the link's name and does not turn
  // into C:\PBOOK.
  EXPECT_EQ(CurrentDir(), "C:\\INNER");
  // Even a path compared with itself is not the same file when it leads off the drive.
  EXPECT_FALSE(dos_->SameFile("C:\\OUT\\SECRET.TXT", "C:\\OUT\\SECRET.TXT"));
  EXPECT_TRUE(dos_->SameFile("C:\\INNER\\ZOV.EXE", "C:\\PBOOK\\ZOV.EXE"));
}

TEST_F(WindowsDosLinkTest, ALinkLeftLeadingNowhereMakesNothingOutside) {
  WriteFile(outside_ / L"later.txt", "t");
  ASSERT_TRUE(MakeLink(C() / L"dangling.txt", outside_ / L"later.txt", false));
  // The target goes only now because MakeLink wants an existing one.
  ASSERT_TRUE(DeleteFileW((outside_ / L"later.txt").c_str()));
  Handle handle = -1;
  // Creating through a symbolic link makes the file it points to, so taking the name for a free
  // one would make later.txt outside.
  EXPECT_EQ(dos_->Create("C:\\DANGLING.TXT", handle), kAccessDenied);
  EXPECT_EQ(dos_->MakeDir("C:\\DANGLING.TXT"), kAccessDenied);
  EXPECT_EQ(handle, -1);
  EXPECT_FALSE(NameExists(outside_ / L"later.txt"));
}

// A folder on the way swapped for a link that leads out, after the name was
// found and before the file is made: the file made outside goes again.
TEST_F(WindowsDosLinkTest, AFileMadeOutsideThroughAFolderSwappedMeanwhileGoesAgain) {
  ASSERT_TRUE(CreateDirectoryW((C() / L"swap").c_str(), nullptr));
  // The hook moves the real folder away and puts a link under its old name, so what was found out
  // about that name earlier no longer tells where the file will land.
  dos_->SetBeforeCreate([&] {
    ASSERT_TRUE(MoveFileW((C() / L"swap").c_str(), (C() / L"swapped").c_str()));
    ASSERT_TRUE(MakeLink(C() / L"swap", outside_.path(), true));
  });
  Handle handle = -1;
  EXPECT_EQ(dos_->Create("C:\\SWAP\\NEW.TXT", handle), kAccessDenied);
  EXPECT_EQ(handle, -1);
  // A second run of the hook would fail at MoveFileW, as the name swapped is then taken.
  dos_->SetBeforeCreate(nullptr);
  // The cleanup may take only the new file: secret.txt, which was there before, has to stay.
  EXPECT_EQ(contract::Names(outside_.path()), std::vector<std::string>{"secret.txt"});
}

// A folder beside the drive's whose name begins with it (its name and "2")
// lies outside the drive all the same.
TEST_F(WindowsDosLinkTest, AFolderBesideTheDriveWhoseNameBeginsWithItsIsOutside) {
  // No TempDir owns the folder beside the drive, so this removes it on every way out of the test.
  // The error_code overload keeps remove_all from throwing on a failure inside a destructor.
  struct Removed {
    fs::path path;
    ~Removed() {
      std::error_code error;
      fs::remove_all(path, error);
    }
  } twin{C().parent_path() / (C().filename().wstring() + L"2")};
  WriteFile(twin.path / L"secret.txt", "twin");
  ASSERT_TRUE(MakeLink(C() / L"twin", twin.path, true));
  // With a root ...\abc the twin is ...\abc2, and ...\abc2\secret.txt begins with the root's text.
  // The comparison has to end at a separator to tell them apart.
  ExpectPathCalls(*dos_, {
                             {"C:\\TWIN\\SECRET.TXT", PathCall::OpenRead, kAccessDenied},
                             {"C:\\TWIN\\NEW.TXT", PathCall::Create, kAccessDenied},
                         });
  EXPECT_EQ(contract::Names(twin.path), std::vector<std::string>{"secret.txt"});
}

TEST_F(WindowsDosLinkTest, ADriveMayItselfBeALink) {
  // Files opened on E: really lie in pbook. The root has to be resolved like the files, or every
  // one of them would seem to lie outside its drive.
  drives_.MountAt('E', C() / L"inner");
  dos_ = drives_.MakeDos();
  Handle handle;
  ASSERT_EQ(dos_->Open("E:\\ZOV.EXE", Access::ReadOnly, handle), kOk);
  dos_->Close(handle);
  EXPECT_TRUE(dos_->SameFile("E:\\ZOV.EXE", "C:\\PBOOK\\ZOV.EXE"));
  // The path comes down to E:\SECRET.TXT, which pbook does not hold. Climbing above the root would
  // meet the secret.txt link of C: instead.
  EXPECT_EQ(dos_->Open("E:\\..\\SECRET.TXT", Access::ReadOnly, handle), kFileNotFound)
      << "\"..\" stops at the drive's root";
}

// Start ------------------------------------------------------------------------------

TEST(WindowsDosStartTest, StartsWhereTheWorkingDirectoryIs) {
  TempDir outer;
  fs::create_directories(outer / L"c/pbook/sub");
  fs::create_directories(outer / L"c/inner/deep");
  fs::create_directories(outer / L"c/caf\u00e9");
  fs::create_directories(outer / L"elsewhere");
  fs::create_directories(outer / L"cee");
  const auto utf8 = [](const fs::path& path) { return WideToUtf8(path.wstring()); };
  DriveMap map;
  map.Mount('C', utf8(outer / L"c"));
  map.Mount('E', utf8(outer / L"c/inner"));
  const struct {
    fs::path cwd;
    std::string expected;
  } cases[] = {
      {outer / L"c", "C:\\"},
      {outer / L"C\\", "C:\\"},
      {outer / L"c/PBOOK/sub", "C:\\PBOOK\\SUB"},
      {outer / L"c/pbook/../pbook", "C:\\PBOOK"},
      {outer / L"c/caf\u00e9", "C:\\CAF\x90"},
      {outer / L"c/inner/deep", "E:\\DEEP"},  // the closest root wins
  };
  for (const auto& c : cases) {
    WindowsDos dos(map, utf8(c.cwd));
    std::string path;
    ASSERT_EQ(dos.CurrentDir(0, path), kOk) << c.cwd;
    EXPECT_EQ(path, c.expected) << c.cwd;
  }
  // A folder whose name only begins like C:'s root lies outside it.
  map.Mount('D', utf8(outer / L"elsewhere"));
  WindowsDos beside(map, utf8(outer / L"cee"));
  EXPECT_EQ(beside.CurrentDrive(), 2) << "C: when no drive holds it";
  map.Unmount('C');
  WindowsDos withoutC(map, utf8(outer / L"cee"));
  // Drives count from A: as 0, so 3 is D:. E: is still mounted as well, so this also shows that
  // the lowest letter is taken.
  EXPECT_EQ(withoutC.CurrentDrive(), 3) << "else the first drive";
}

}  // namespace
}  // namespace dos
