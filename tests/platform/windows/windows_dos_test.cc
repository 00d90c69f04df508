#include "platform/windows/windows_dos.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/windows/wide_text.h"
#include "windows_fixtures.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using windows_testing::MakeLink;
using windows_testing::MakeReadOnly;
using windows_testing::NameExists;
using windows_testing::ReadFile;
using windows_testing::TempFolder;
using windows_testing::WriteFile;

// Whether a file can be had for reading and writing with no sharing at all,
// which Windows refuses while any other handle to it is open.
bool NoHandleOpen(const fs::path& path) {
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

FILETIME FileTimeOf(const SYSTEMTIME& utc) {
  FILETIME time;
  SystemTimeToFileTime(&utc, &time);
  return time;
}

// The last-write time of a file as Windows shows it in local time.
SYSTEMTIME LocalWriteTime(const fs::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  SYSTEMTIME utc{}, local{};
  if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
    FileTimeToSystemTime(&data.ftLastWriteTime, &utc);
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
  }
  return local;
}

// Drives C: and D: on temporary folders; the DOS starts in C:\.
class WindowsDosTest : public ::testing::Test {
 protected:
  WindowsDosTest() {
    map_.Mount('C', c_.Utf8());
    map_.Mount('D', d_.Utf8());
    dos_ = MakeDos();
  }
  std::unique_ptr<WindowsDos> MakeDos() const {
    return std::make_unique<WindowsDos>(map_, c_.Utf8());
  }
  fs::path C() const { return c_.path(); }
  fs::path D() const { return d_.path(); }
  std::string CurrentDir(uint8_t drive = 0) {
    std::string path;
    EXPECT_EQ(dos_->CurrentDir(drive, path), kOk);
    return path;
  }

  TempFolder c_, d_;
  DriveMap map_;
  std::unique_ptr<WindowsDos> dos_;
};

// Files ------------------------------------------------------------------------

TEST_F(WindowsDosTest, OpenAndCreateRefuseWithDosCodes) {
  WriteFile(C() / L"data.txt", "data");
  WriteFile(C() / L"locked.txt", "locked");
  MakeReadOnly(C() / L"locked.txt");
  fs::create_directories(C() / L"folder");

  enum Call { kOpenRead, kOpenWrite, kOpenBoth, kCreate };
  const std::string longName(256, 'N');
  const struct {
    std::string path;
    Call call;
    ErrorCode code;
  } cases[] = {
      {"C:\\MISSING.TXT", kOpenRead, kFileNotFound},
      {"C:\\NOFOLDER\\DATA.TXT", kOpenRead, kPathNotFound},
      {"C:\\DATA.TXT\\X", kOpenRead, kPathNotFound},
      {"C:\\NOFOLDER\\NEW.TXT", kCreate, kPathNotFound},
      {"C:\\LOCKED.TXT", kOpenBoth, kAccessDenied},
      {"C:\\LOCKED.TXT", kOpenWrite, kAccessDenied},
      {"C:\\LOCKED.TXT", kOpenRead, kOk},
      {"C:\\LOCKED.TXT", kCreate, kAccessDenied},
      {"C:\\FOLDER", kOpenRead, kAccessDenied},
      {"C:\\FOLDER", kCreate, kAccessDenied},
      {"C:\\", kOpenRead, kAccessDenied},
      {"C:\\CON", kOpenRead, kAccessDenied},
      {"C:\\LPT1.TXT", kCreate, kAccessDenied},
      // Windows' own devices are no files either.
      {"C:\\COM5", kCreate, kAccessDenied},
      {"C:\\LPT9.DAT", kCreate, kAccessDenied},
      {"C:\\CONIN$", kOpenRead, kAccessDenied},
      {"C:\\conout$", kCreate, kAccessDenied},
      {"C:\\CLOCK$", kCreate, kAccessDenied},
      {"C:\\AUX ", kCreate, kAccessDenied},  // Windows drops the blank
      {"C:\\NUL .TXT", kCreate, kAccessDenied},
      {"C:\\BAD+NAME", kCreate, kPathNotFound},
      {"C:\\...", kCreate, kPathNotFound},
      {"C:\\" + longName, kCreate, kPathNotFound},
      {"Q:\\DATA.TXT", kOpenRead, kPathNotFound},
      {"C:\\DATA.TXT", kOpenBoth, kOk},
      {"c:\\data.txt", kOpenWrite, kOk},
  };
  for (const auto& c : cases) {
    Handle handle = -1;
    const ErrorCode code = c.call == kCreate      ? dos_->Create(c.path, handle)
                           : c.call == kOpenRead  ? dos_->Open(c.path, Access::ReadOnly, handle)
                           : c.call == kOpenWrite ? dos_->Open(c.path, Access::WriteOnly, handle)
                                                  : dos_->Open(c.path, Access::ReadWrite, handle);
    EXPECT_EQ(code, c.code) << c.path << " call " << c.call;
    if (code == kOk) {
      EXPECT_EQ(dos_->Close(handle), kOk) << c.path;
    } else {
      EXPECT_EQ(handle, -1) << c.path << ": handle set on failure";
    }
  }
  EXPECT_EQ(ReadFile(C() / L"locked.txt"), "locked");
  EXPECT_EQ(ReadFile(C() / L"data.txt"), "data");
  std::vector<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(C())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"data.txt", L"folder", L"locked.txt"}))
      << "nothing was made by a refused call";
}

TEST_F(WindowsDosTest, NamesMatchWithoutRegardToCaseAndAreMadeAsGiven) {
  WriteFile(C() / L"PBook/Zov.Exe", "zov");
  WriteFile(C() / L"caf\u00e9.txt", "cafe");
  WriteFile(C() / L"old.dat", "a longer old content");
  const struct {
    const char* path;
    const char* content;
  } reads[] = {
      {"C:\\PBOOK\\ZOV.EXE", "zov"},   {"c:\\pbook\\zov.exe", "zov"},
      {"C:\\CAF\x82.TXT", "cafe"},  // code page 437 0x82 is é
      {"C:\\CAF\x90.TXT", "cafe"},  // and 0x90 its capital É
      {"C:\\PBOOK.\\ZOV.EXE.", "zov"},
  };
  for (const auto& c : reads) {
    Handle handle;
    ASSERT_EQ(dos_->Open(c.path, Access::ReadOnly, handle), kOk) << c.path;
    char buffer[16];
    uint32_t got = 0;
    EXPECT_EQ(dos_->Read(handle, buffer, sizeof buffer, got), kOk);
    EXPECT_EQ(std::string(buffer, got), c.content) << c.path;
    dos_->Close(handle);
  }

  Handle handle;
  ASSERT_EQ(dos_->Create("C:\\OLD.DAT", handle), kOk);
  uint32_t written = 0;
  ASSERT_EQ(dos_->Write(handle, "new", 3, written), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  ASSERT_EQ(dos_->Create("D:\\New.Txt", handle), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  ASSERT_EQ(dos_->Create("D:\\READ.ME.", handle), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  ASSERT_EQ(dos_->Create("D:\\\x84\x94.TXT", handle), kOk);  // äö
  ASSERT_EQ(dos_->Close(handle), kOk);

  EXPECT_EQ(ReadFile(C() / L"old.dat"), "new");
  std::vector<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(C())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"PBook", L"caf\u00e9.txt", L"old.dat"}))
      << "the existing file was reused";
  names.clear();
  for (const auto& entry : fs::directory_iterator(D())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"New.Txt", L"READ.ME", L"\u00e4\u00f6.TXT"}));
}

TEST_F(WindowsDosTest, ReadsAndWritesBlocksWithCountsAndSeeks) {
  WriteFile(C() / L"file.bin", "0123456789");
  Handle handle;
  ASSERT_EQ(dos_->Open("FILE.BIN", Access::ReadWrite, handle), kOk);
  char buffer[16] = {};
  uint32_t got = 99;
  ASSERT_EQ(dos_->Read(handle, buffer, 4, got), kOk);
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");

  int64_t position = -1;
  ASSERT_EQ(dos_->Seek(handle, 0, SeekFrom::End, position), kOk);
  EXPECT_EQ(position, 10) << "the seek from the end gives the size";
  ASSERT_EQ(dos_->Seek(handle, -3, SeekFrom::End, position), kOk);
  EXPECT_EQ(position, 7);
  ASSERT_EQ(dos_->Read(handle, buffer, 16, got), kOk);
  EXPECT_EQ(got, 3u) << "a short read at the end is no error";
  EXPECT_EQ(std::string(buffer, 3), "789");
  ASSERT_EQ(dos_->Read(handle, buffer, 16, got), kOk);
  EXPECT_EQ(got, 0u);

  ASSERT_EQ(dos_->Seek(handle, 2, SeekFrom::Start, position), kOk);
  uint32_t written;
  ASSERT_EQ(dos_->Write(handle, "ab", 2, written), kOk);
  ASSERT_EQ(dos_->Seek(handle, 1, SeekFrom::Current, position), kOk);
  EXPECT_EQ(position, 5);
  ASSERT_EQ(dos_->Seek(handle, 12, SeekFrom::Start, position), kOk);
  ASSERT_EQ(dos_->Write(handle, "Z", 1, written), kOk);
  position = 42;
  EXPECT_EQ(dos_->Seek(handle, -1, SeekFrom::Start, position), kInvalidFunction);
  EXPECT_EQ(position, 42);
  ASSERT_EQ(dos_->Commit(handle), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(ReadFile(C() / L"file.bin"), std::string("01ab456789\0\0Z", 13));
}

TEST_F(WindowsDosTest, HandleAccessIsKept) {
  WriteFile(C() / L"r.txt", "r");
  Handle handle;
  ASSERT_EQ(dos_->Open("R.TXT", Access::ReadOnly, handle), kOk);
  uint32_t written = 7;
  EXPECT_EQ(dos_->Write(handle, "x", 1, written), kAccessDenied);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(dos_->Commit(handle), kOk) << "nothing to store is no error";
  EXPECT_EQ(dos_->Close(handle), kOk);

  ASSERT_EQ(dos_->Open("R.TXT", Access::WriteOnly, handle), kOk);
  char buffer[4];
  uint32_t got = 7;
  EXPECT_EQ(dos_->Read(handle, buffer, 4, got), kAccessDenied);
  EXPECT_EQ(dos_->Write(handle, "w", 1, written), kOk);
  EXPECT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(ReadFile(C() / L"r.txt"), "w");
}

TEST_F(WindowsDosTest, StampsAreLocalTimeInTwoSecondSteps) {
  WriteFile(C() / L"s.dat", "s");
  Handle handle;
  ASSERT_EQ(dos_->Open("S.DAT", Access::ReadWrite, handle), kOk);
  const DosDateTime cases[] = {
      {1980, 1, 1, 0, 0, 0},    {1995, 6, 30, 23, 59, 58},  {2001, 2, 3, 4, 5, 6},
      {2024, 2, 29, 12, 0, 10}, {2107, 12, 31, 23, 59, 58},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << t.year << "-" << int{t.month} << "-" << int{t.day} << " "
                                    << int{t.hour} << ":" << int{t.minute} << ":" << int{t.second});
    ASSERT_EQ(dos_->SetStamp(handle, PackStamp(t)), kOk);
    uint32_t stamp = 0;
    ASSERT_EQ(dos_->GetStamp(handle, stamp), kOk);
    EXPECT_EQ(stamp, PackStamp(t));
    // Windows shows the same local time.
    const SYSTEMTIME local = LocalWriteTime(C() / L"s.dat");
    EXPECT_EQ(local.wYear, t.year);
    EXPECT_EQ(local.wDay, t.day);
    EXPECT_EQ(local.wHour, t.hour);
    EXPECT_EQ(local.wSecond, t.second);
  }
  EXPECT_EQ(dos_->Close(handle), kOk);
}

TEST_F(WindowsDosTest, WindowsTimesOutsideDosRangeOrOddSecondsAreStepped) {
  WriteFile(C() / L"t.dat", "t");
  const struct {
    WORD year, second;
    DosDateTime expected;
  } cases[] = {
      {2010, 13, {2010, 5, 7, 8, 9, 12}},
      {2010, 59, {2010, 5, 7, 8, 9, 58}},
      {1975, 0, {1980, 1, 1, 0, 0, 0}},
      {2150, 0, {2107, 12, 31, 23, 59, 58}},
  };
  for (const auto& c : cases) {
    SYSTEMTIME local{};
    local.wYear = c.year;
    local.wMonth = 5;
    local.wDay = 7;
    local.wHour = 8;
    local.wMinute = 9;
    local.wSecond = c.second;
    SYSTEMTIME utc;
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
    const FILETIME time = FileTimeOf(utc);
    const HANDLE file = CreateFileW((C() / L"t.dat").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);

    Handle handle;
    ASSERT_EQ(dos_->Open("T.DAT", Access::ReadOnly, handle), kOk);
    uint32_t stamp = 0;
    EXPECT_EQ(dos_->GetStamp(handle, stamp), kOk);
    EXPECT_EQ(stamp, PackStamp(c.expected)) << c.year << " second " << c.second;
    dos_->Close(handle);
  }
}

TEST_F(WindowsDosTest, AStampSetBeforeLaterWritesHoldsAfterClose) {
  Handle handle;
  ASSERT_EQ(dos_->Create("K.DAT", handle), kOk);
  const uint32_t stamp = PackStamp({1999, 12, 31, 23, 58, 0});
  ASSERT_EQ(dos_->SetStamp(handle, stamp), kOk);
  uint32_t written;
  ASSERT_EQ(dos_->Write(handle, "late", 4, written), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  ASSERT_EQ(dos_->Open("K.DAT", Access::ReadOnly, handle), kOk);
  uint32_t got = 0;
  EXPECT_EQ(dos_->GetStamp(handle, got), kOk);
  EXPECT_EQ(got, stamp);
  dos_->Close(handle);
}

TEST_F(WindowsDosTest, ReadingLeavesTheStampWritingMovesIt) {
  WriteFile(C() / L"zov.exe", std::string(100, 'z'));
  Handle handle;
  ASSERT_EQ(dos_->Open("ZOV.EXE", Access::ReadWrite, handle), kOk);
  const uint32_t old = PackStamp({2000, 1, 1, 0, 0, 0});
  ASSERT_EQ(dos_->SetStamp(handle, old), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);

  ASSERT_EQ(dos_->Open("ZOV.EXE", Access::ReadWrite, handle), kOk);
  char buffer[100];
  uint32_t got;
  ASSERT_EQ(dos_->Read(handle, buffer, 100, got), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(LocalWriteTime(C() / L"zov.exe").wYear, 2000);

  ASSERT_EQ(dos_->Open("ZOV.EXE", Access::ReadWrite, handle), kOk);
  uint32_t written;
  ASSERT_EQ(dos_->Write(handle, "x", 1, written), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_EQ(LocalWriteTime(C() / L"zov.exe").wYear, now.wYear);
}

TEST_F(WindowsDosTest, HandlesAreCheckedAndReused) {
  WriteFile(C() / L"h.dat", "h");
  Handle first, second;
  ASSERT_EQ(dos_->Open("H.DAT", Access::ReadOnly, first), kOk);
  ASSERT_EQ(dos_->Open("H.DAT", Access::ReadOnly, second), kOk);
  EXPECT_GE(first, 5) << "0 to 4 are DOS's own";
  EXPECT_NE(first, second);
  EXPECT_EQ(dos_->Close(first), kOk);
  EXPECT_EQ(dos_->Close(first), kInvalidHandle);
  Handle third;
  ASSERT_EQ(dos_->Open("H.DAT", Access::ReadOnly, third), kOk);
  EXPECT_EQ(third, first) << "the lowest free handle, as on DOS";

  char buffer[4];
  uint32_t count = 0;
  int64_t position = 0;
  uint32_t stamp = 0;
  bool executable = false;
  for (Handle bad : {Handle{0}, Handle{4}, Handle{99}, Handle{-1}}) {
    EXPECT_EQ(dos_->Read(bad, buffer, 4, count), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->Write(bad, buffer, 4, count), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->Seek(bad, 0, SeekFrom::End, position), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->Commit(bad), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->GetStamp(bad, stamp), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->SetStamp(bad, 0), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->GetExecutable(bad, executable), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->SetExecutable(bad, true), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->Close(bad), kInvalidHandle) << bad;
  }
}

TEST_F(WindowsDosTest, DestructionClosesWhatIsStillOpen) {
  WriteFile(C() / L"o.dat", "o");
  {
    auto dos = MakeDos();
    Handle handle;
    ASSERT_EQ(dos->Open("O.DAT", Access::ReadOnly, handle), kOk);
    ASSERT_EQ(dos->Create("P.DAT", handle), kOk);
    EXPECT_FALSE(NoHandleOpen(C() / L"o.dat"));
    EXPECT_FALSE(NoHandleOpen(C() / L"p.dat"));
  }
  EXPECT_TRUE(NoHandleOpen(C() / L"o.dat"));
  EXPECT_TRUE(NoHandleOpen(C() / L"p.dat"));
}

TEST_F(WindowsDosTest, DeleteRemovesFilesOnly) {
  WriteFile(C() / L"gone.txt", "g");
  WriteFile(C() / L"kept.txt", "k");
  MakeReadOnly(C() / L"kept.txt");
  fs::create_directories(C() / L"folder");
  const struct {
    const char* path;
    ErrorCode code;
  } cases[] = {
      {"GONE.TXT", kOk},         {"GONE.TXT", kFileNotFound}, {"KEPT.TXT", kAccessDenied},
      {"FOLDER", kAccessDenied}, {"NONE\\X", kPathNotFound},  {"C:\\", kAccessDenied},
  };
  for (const auto& c : cases) EXPECT_EQ(dos_->Delete(c.path), c.code) << c.path;
  EXPECT_FALSE(fs::exists(C() / L"gone.txt"));
  EXPECT_TRUE(fs::exists(C() / L"kept.txt"));
  EXPECT_TRUE(fs::exists(C() / L"folder"));
}

TEST_F(WindowsDosTest, ReplaceRenamesOverFilesThatCouldBeWritten) {
  WriteFile(C() / L"old.txt", "old");
  WriteFile(C() / L"locked.txt", "locked");
  MakeReadOnly(C() / L"locked.txt");
  fs::create_directories(C() / L"folder");
  const struct {
    const char* to;
    const wchar_t* host;
    ErrorCode code;
  } cases[] = {
      {"OLD.TXT", L"old.txt", kOk},
      {"NEW.TXT", L"NEW.TXT", kOk},
      {"LOCKED.TXT", L"locked.txt", kAccessDenied},
      {"FOLDER", L"folder", kAccessDenied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    WriteFile(C() / L"temp.tmp", "new");
    EXPECT_EQ(dos_->Replace("TEMP.TMP", c.to), c.code);
    EXPECT_EQ(NameExists(C() / L"temp.tmp"), c.code != kOk);
    if (c.code == kOk) {
      EXPECT_EQ(ReadFile(C() / c.host), "new");
    }
  }
  EXPECT_EQ(ReadFile(C() / L"locked.txt"), "locked");
  EXPECT_EQ(dos_->Replace("NONE.TMP", "X.TXT"), kFileNotFound);
}

TEST_F(WindowsDosTest, SameFileKnowsOneFileUnderEverySpelling) {
  WriteFile(C() / L"pbook/zov.exe", "z");
  WriteFile(C() / L"pbook/other.exe", "o");
  ASSERT_TRUE(CreateHardLinkW((C() / L"pbook/hard.exe").c_str(), (C() / L"pbook/zov.exe").c_str(),
                              nullptr));
  map_.Mount('E', dos::WideToUtf8((C() / L"pbook").wstring()));
  dos_ = MakeDos();
  const struct {
    const char* first;
    const char* second;
    bool same;
  } cases[] = {
      {"C:\\PBOOK\\ZOV.EXE", "c:\\pbook\\zov.exe", true},
      {"C:\\PBOOK\\ZOV.EXE", "\\PBOOK\\.\\ZOV.EXE", true},
      {"C:\\PBOOK\\ZOV.EXE", "C:\\X\\..\\PBOOK\\ZOV.EXE", true},
      {"C:\\PBOOK\\ZOV.EXE", "E:\\ZOV.EXE", true},
      {"C:\\PBOOK\\ZOV.EXE", "C:\\PBOOK\\HARD.EXE", true},
      {"C:\\PBOOK\\ZOV.EXE", "C:\\PBOOK\\OTHER.EXE", false},
      {"C:\\PBOOK\\ZOV.EXE", "C:\\PBOOK\\NONE.EXE", false},
      {"C:\\PBOOK\\NONE.EXE", "C:\\PBOOK\\NONE.EXE", false},
      {"C:\\PBOOK\\ZOV.EXE", "Q:\\ZOV.EXE", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dos_->SameFile(c.first, c.second), c.same) << c.first << " and " << c.second;
}

TEST_F(WindowsDosTest, AnOpenFileIsKnownUnderItsNamesUntilReplaced) {
  WriteFile(C() / L"pbook/zov.exe", "z");
  map_.Mount('E', dos::WideToUtf8((C() / L"pbook").wstring()));
  dos_ = MakeDos();
  Handle handle;
  ASSERT_EQ(dos_->Open("C:\\PBOOK\\ZOV.EXE", Access::ReadWrite, handle), kOk);
  for (const char* path : {"C:\\PBOOK\\ZOV.EXE", "c:\\pbook\\zov.exe", "E:\\ZOV.EXE"})
    EXPECT_TRUE(dos_->IsFileAt(handle, path)) << path;
  uint32_t written;
  ASSERT_EQ(dos_->Write(handle, "rewritten", 9, written), kOk);
  EXPECT_TRUE(dos_->IsFileAt(handle, "C:\\PBOOK\\ZOV.EXE")) << "rewritten in place";

  // Another file put in its place under the same name, as a new installation does.
  ASSERT_TRUE(MoveFileExW((C() / L"pbook/zov.exe").c_str(), (C() / L"pbook/old.exe").c_str(), 0));
  WriteFile(C() / L"pbook/zov.exe", "new");
  EXPECT_FALSE(dos_->IsFileAt(handle, "C:\\PBOOK\\ZOV.EXE"));
  EXPECT_TRUE(dos_->IsFileAt(handle, "C:\\PBOOK\\OLD.EXE"));
  EXPECT_FALSE(dos_->IsFileAt(handle, "C:\\PBOOK\\NONE.EXE"));
  EXPECT_FALSE(dos_->IsFileAt(handle, "C:\\PBOOK"));
  EXPECT_EQ(dos_->Close(handle), kOk);
  EXPECT_FALSE(dos_->IsFileAt(handle, "C:\\PBOOK\\OLD.EXE")) << "a closed handle";
}

TEST_F(WindowsDosTest, ReplacePutsAFileInPlaceOfAnotherInOneStep) {
  const auto reset = [&] {
    for (const wchar_t* name : {L"zov.exe", L"zov.$$$", L"FRESH.EXE", L"locked.exe"}) {
      SetFileAttributesW((C() / name).c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW((C() / name).c_str());
    }
    WriteFile(C() / L"zov.exe", "old");
    WriteFile(C() / L"zov.$$$", "new");
    WriteFile(C() / L"locked.exe", "locked");
    MakeReadOnly(C() / L"locked.exe");
    fs::create_directories(C() / L"folder");
  };
  map_.Mount('E', c_.Utf8(), /*createOnFirstUse=*/false, /*readOnly=*/true);
  dos_ = MakeDos();
  const struct {
    const char* from;
    const char* to;
    ErrorCode code;
    const char* zovExe;  // ZOV.EXE afterwards
  } cases[] = {
      {"C:\\ZOV.$$$", "C:\\ZOV.EXE", kOk, "new"},
      {"zov.$$$", "c:\\Zov.Exe", kOk, "new"},
      {"C:\\ZOV.$$$", "C:\\FRESH.EXE", kOk, "old"},
      {"C:\\NONE.$$$", "C:\\ZOV.EXE", kFileNotFound, "old"},
      {"C:\\ZOV.$$$", "C:\\LOCKED.EXE", kAccessDenied, "old"},
      {"C:\\ZOV.$$$", "C:\\FOLDER", kAccessDenied, "old"},
      {"C:\\FOLDER", "C:\\ZOV.EXE", kAccessDenied, "old"},
      {"E:\\ZOV.$$$", "E:\\ZOV.EXE", kAccessDenied, "old"},
      {"C:\\ZOV.$$$", "C:\\NOFOLDER\\ZOV.EXE", kPathNotFound, "old"},
  };
  for (const auto& c : cases) {
    reset();
    EXPECT_EQ(dos_->Replace(c.from, c.to), c.code) << c.from << " to " << c.to;
    EXPECT_EQ(ReadFile(C() / L"zov.exe"), c.zovExe) << c.from << " to " << c.to;
    EXPECT_EQ(fs::exists(C() / L"zov.$$$"), c.code != kOk) << c.from << " to " << c.to;
    EXPECT_EQ(ReadFile(C() / L"locked.exe"), "locked");
  }
  std::vector<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(C())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"folder", L"locked.exe", L"zov.$$$", L"zov.exe"}))
      << "a name of another case replaced the file that was there";
}

TEST_F(WindowsDosTest, ProgramsAreExecutableByTheirNames) {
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
    bool executable = !c.executable;
    EXPECT_EQ(dos_->GetExecutable(handle, executable), kOk);
    EXPECT_EQ(executable, c.executable) << fs::path(c.name).string();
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
  void SetUp() override {
    WriteFile(outside_ / L"secret.txt", "secret");
    WriteFile(C() / L"pbook/zov.exe", "zov");
    if (!MakeLink(C() / L"out", outside_.path(), true) ||
        !MakeLink(C() / L"secret.txt", outside_ / L"secret.txt", false) ||
        !MakeLink(C() / L"inner", C() / L"pbook", true)) {
      GTEST_SKIP() << "this host cannot make links";
    }
  }
  TempFolder outside_;
};

TEST_F(WindowsDosLinkTest, PathsNeverLeaveTheirDrive) {
  enum Call { kOpenRead, kOpenBoth, kCreate, kDelete, kMakeDir, kChangeDir };
  const struct {
    const char* path;
    Call call;
    ErrorCode code;
  } cases[] = {
      // A folder on the way that leads out, or a final name that does.
      {"C:\\OUT\\SECRET.TXT", kOpenRead, kAccessDenied},
      {"C:\\OUT\\SECRET.TXT", kCreate, kAccessDenied},
      {"C:\\OUT\\NEW.TXT", kCreate, kAccessDenied},
      {"C:\\OUT\\SECRET.TXT", kDelete, kAccessDenied},
      {"C:\\OUT\\SUB", kMakeDir, kAccessDenied},
      {"C:\\OUT\\SUB", kChangeDir, kAccessDenied},
      {"C:\\SECRET.TXT", kOpenRead, kAccessDenied},
      {"C:\\SECRET.TXT", kOpenBoth, kAccessDenied},
      {"C:\\SECRET.TXT", kCreate, kAccessDenied},
      // Under Wine, deleting a host link deletes what it leads to.
      {"C:\\SECRET.TXT", kDelete, kAccessDenied},
      {"C:\\OUT", kOpenRead, kAccessDenied},
      {"C:\\OUT", kMakeDir, kAccessDenied},
      {"C:\\OUT", kChangeDir, kAccessDenied},
      {"C:\\OUT", kDelete, kAccessDenied},
      // A link that stays on the drive is a folder like any other.
      {"C:\\INNER\\ZOV.EXE", kOpenBoth, kOk},
      {"C:\\INNER", kChangeDir, kOk},
  };
  for (const auto& c : cases) {
    Handle handle = -1;
    ErrorCode code = kOk;
    switch (c.call) {
      case kOpenRead:
        code = dos_->Open(c.path, Access::ReadOnly, handle);
        break;
      case kOpenBoth:
        code = dos_->Open(c.path, Access::ReadWrite, handle);
        break;
      case kCreate:
        code = dos_->Create(c.path, handle);
        break;
      case kDelete:
        code = dos_->Delete(c.path);
        break;
      case kMakeDir:
        code = dos_->MakeDir(c.path);
        break;
      case kChangeDir:
        code = dos_->ChangeDir(c.path);
        break;
    }
    EXPECT_EQ(code, c.code) << c.path << " call " << c.call;
    if (handle != -1) dos_->Close(handle);
  }
  EXPECT_EQ(ReadFile(outside_ / L"secret.txt"), "secret");
  std::vector<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(outside_.path()))
    names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::wstring>{L"secret.txt"});
  EXPECT_EQ(CurrentDir(), "C:\\INNER");
  EXPECT_FALSE(dos_->SameFile("C:\\OUT\\SECRET.TXT", "C:\\OUT\\SECRET.TXT"));
  EXPECT_TRUE(dos_->SameFile("C:\\INNER\\ZOV.EXE", "C:\\PBOOK\\ZOV.EXE"));
}

TEST_F(WindowsDosLinkTest, ALinkLeftLeadingNowhereMakesNothingOutside) {
  WriteFile(outside_ / L"later.txt", "t");
  ASSERT_TRUE(MakeLink(C() / L"dangling.txt", outside_ / L"later.txt", false));
  ASSERT_TRUE(DeleteFileW((outside_ / L"later.txt").c_str()));
  Handle handle = -1;
  EXPECT_EQ(dos_->Create("C:\\DANGLING.TXT", handle), kAccessDenied);
  EXPECT_EQ(dos_->MakeDir("C:\\DANGLING.TXT"), kAccessDenied);
  EXPECT_EQ(handle, -1);
  EXPECT_FALSE(NameExists(outside_ / L"later.txt"));
}

TEST_F(WindowsDosLinkTest, ADriveMayItselfBeALink) {
  map_.Mount('E', dos::WideToUtf8((C() / L"inner").wstring()));
  dos_ = MakeDos();
  Handle handle;
  ASSERT_EQ(dos_->Open("E:\\ZOV.EXE", Access::ReadOnly, handle), kOk);
  dos_->Close(handle);
  EXPECT_TRUE(dos_->SameFile("E:\\ZOV.EXE", "C:\\PBOOK\\ZOV.EXE"));
  EXPECT_EQ(dos_->Open("E:\\..\\SECRET.TXT", Access::ReadOnly, handle), kFileNotFound)
      << "\"..\" stops at the drive's root";
}

// Drives and directories ---------------------------------------------------------

TEST_F(WindowsDosTest, MakeDirCreatesFoldersAsGiven) {
  WriteFile(C() / L"plain", "p");
  const struct {
    const char* path;
    ErrorCode code;
  } cases[] = {
      {"C:\\PBook", kOk},
      {"C:\\PBOOK", kAccessDenied},
      {"C:\\pbook\\Sub\\", kOk},
      {"C:\\A\\B", kPathNotFound},
      {"C:\\", kAccessDenied},
      {"C:\\PLAIN", kAccessDenied},
      {"C:\\NUL", kAccessDenied},
      {"C:\\COM7", kAccessDenied},
      {"C:\\A*", kPathNotFound},
      {"Q:\\X", kPathNotFound},
      {"D:NEW", kOk},
  };
  for (const auto& c : cases) EXPECT_EQ(dos_->MakeDir(c.path), c.code) << c.path;
  EXPECT_TRUE(fs::is_directory(C() / L"PBook/Sub"));
  EXPECT_TRUE(fs::is_directory(D() / L"NEW"));
  EXPECT_FALSE(fs::exists(C() / L"A"));
}

TEST_F(WindowsDosTest, EachDriveKeepsItsCurrentDirectory) {
  fs::create_directories(C() / L"pbook/sub");
  fs::create_directories(D() / L"x");
  WriteFile(C() / L"file.txt", "f");

  EXPECT_EQ(dos_->CurrentDrive(), 2);
  EXPECT_EQ(CurrentDir(), "C:\\");
  EXPECT_EQ(dos_->ChangeDir("pbook"), kOk);
  EXPECT_EQ(CurrentDir(), "C:\\PBOOK") << "upper case, no trailing backslash";
  EXPECT_EQ(dos_->ChangeDir("sub\\"), kOk);
  EXPECT_EQ(CurrentDir(3), "C:\\PBOOK\\SUB");
  EXPECT_EQ(dos_->ChangeDir(".."), kOk);
  EXPECT_EQ(CurrentDir(), "C:\\PBOOK");

  // A drive letter selects that drive too.
  EXPECT_EQ(dos_->ChangeDir("D:\\X"), kOk);
  EXPECT_EQ(dos_->CurrentDrive(), 3);
  EXPECT_EQ(CurrentDir(), "D:\\X");
  EXPECT_EQ(CurrentDir(3), "C:\\PBOOK");
  EXPECT_EQ(CurrentDir(4), "D:\\X");

  // Failures change nothing.
  for (const char* path : {"C:\\MISSING", "C:\\FILE.TXT", "Q:\\", "C:\\PB?OK", ""}) {
    EXPECT_EQ(dos_->ChangeDir(path), kPathNotFound) << path;
    EXPECT_EQ(dos_->CurrentDrive(), 3) << path;
    EXPECT_EQ(CurrentDir(3), "C:\\PBOOK") << path;
  }
  EXPECT_EQ(dos_->ChangeDir("C:\\"), kOk);
  EXPECT_EQ(CurrentDir(), "C:\\");
  EXPECT_EQ(dos_->ChangeDir("D:"), kOk) << "a bare drive keeps its directory";
  EXPECT_EQ(CurrentDir(), "D:\\X");
}

TEST_F(WindowsDosTest, SelectDriveAndCurrentDirRefuseUnmountedLetters) {
  map_.Mount('F', dos::WideToUtf8((C() / L"missing").wstring()));
  dos_ = MakeDos();
  EXPECT_EQ(dos_->SelectDrive(3), kOk);
  EXPECT_EQ(dos_->CurrentDrive(), 3);
  for (uint8_t drive : {uint8_t{0}, uint8_t{5}, uint8_t{16}, uint8_t{26}, uint8_t{200}}) {
    EXPECT_EQ(dos_->SelectDrive(drive), kInvalidDrive) << int{drive};
    EXPECT_EQ(dos_->CurrentDrive(), 3) << int{drive};
  }
  std::string path = "unchanged";
  for (uint8_t drive : {uint8_t{1}, uint8_t{6}, uint8_t{26}, uint8_t{27}}) {
    EXPECT_EQ(dos_->CurrentDir(drive, path), kInvalidDrive) << int{drive};
  }
  EXPECT_EQ(path, "unchanged");
}

TEST_F(WindowsDosTest, FreeBytesOfDrivesAreClamped) {
  ULARGE_INTEGER available;
  ASSERT_TRUE(GetDiskFreeSpaceExW(C().c_str(), &available, nullptr, nullptr));
  const int32_t expected =
      available.QuadPart > 2147483647 ? 2147483647 : static_cast<int32_t>(available.QuadPart);
  // Other programs write meanwhile; a clamped figure is exact.
  if (expected == 2147483647) {
    EXPECT_EQ(dos_->FreeBytes(0), expected);
  } else {
    EXPECT_GT(dos_->FreeBytes(0), 0);
  }
  EXPECT_GT(dos_->FreeBytes(4), 0);
  for (uint8_t drive : {uint8_t{1}, uint8_t{26}, uint8_t{27}, uint8_t{255}}) {
    EXPECT_EQ(dos_->FreeBytes(drive), -1) << int{drive};
  }
}

TEST_F(WindowsDosTest, AReadOnlyDriveTakesNoWrites) {
  WriteFile(D() / L"readme.doc", "read me");
  fs::create_directories(D() / L"sub");
  map_.Mount('E', d_.Utf8(), /*createOnFirstUse=*/false, /*readOnly=*/true);
  dos_ = MakeDos();

  Handle handle = -1;
  EXPECT_EQ(dos_->Open("E:\\README.DOC", Access::ReadWrite, handle), kAccessDenied);
  EXPECT_EQ(dos_->Open("E:\\README.DOC", Access::WriteOnly, handle), kAccessDenied);
  EXPECT_EQ(dos_->Open("E:\\MISSING.DOC", Access::ReadWrite, handle), kFileNotFound);
  EXPECT_EQ(dos_->Create("E:\\NEW.TXT", handle), kAccessDenied);
  EXPECT_EQ(dos_->Create("E:\\README.DOC", handle), kAccessDenied);
  EXPECT_EQ(dos_->Delete("E:\\README.DOC"), kAccessDenied);
  EXPECT_EQ(dos_->MakeDir("E:\\NEWDIR"), kAccessDenied);
  EXPECT_EQ(dos_->MakeDir("E:\\SUB\\NEWDIR"), kAccessDenied);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(dos_->FreeBytes(5), 0);
  EXPECT_GT(dos_->FreeBytes(4), 0) << "the same folder through a letter that takes writes";

  ASSERT_EQ(dos_->Open("E:\\README.DOC", Access::ReadOnly, handle), kOk);
  char text[16] = {};
  uint32_t got = 0;
  EXPECT_EQ(dos_->Read(handle, text, sizeof text, got), kOk);
  EXPECT_EQ(std::string(text, got), "read me");
  EXPECT_EQ(dos_->SetStamp(handle, PackStamp({2001, 2, 3, 4, 5, 6})), kAccessDenied);
  EXPECT_EQ(dos_->SetExecutable(handle, true), kAccessDenied);
  EXPECT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(dos_->ChangeDir("E:\\SUB"), kOk);

  EXPECT_EQ(ReadFile(D() / L"readme.doc"), "read me");
  EXPECT_FALSE(fs::exists(D() / L"NEW.TXT"));
  EXPECT_FALSE(fs::exists(D() / L"NEWDIR"));
  ASSERT_EQ(dos_->Create("D:\\NEW.TXT", handle), kOk);
  EXPECT_EQ(dos_->SetStamp(handle, PackStamp({2001, 2, 3, 4, 5, 6})), kOk);
  EXPECT_EQ(dos_->Close(handle), kOk);
}

TEST_F(WindowsDosTest, TodayIsTheLocalDate) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  const DosDate today = dos_->Today();
  if (today.day != now.wDay) GTEST_SKIP() << "midnight passed";
  EXPECT_EQ(today.year, now.wYear);
  EXPECT_EQ(today.month, now.wMonth);
  EXPECT_EQ(today.dayOfWeek, now.wDayOfWeek);
}

TEST(WindowsDosStartTest, StartsWhereTheWorkingDirectoryIs) {
  TempFolder outer;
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
  EXPECT_EQ(withoutC.CurrentDrive(), 3) << "else the first drive";
}

}  // namespace
}  // namespace dos
