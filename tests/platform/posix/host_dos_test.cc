#include "platform/posix/host_dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/posix/interrupt_cleanup.h"
#include "platform/posix/posix_drive_map.h"
#include "test_helpers.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TempDrives;
using testing_support::WriteFile;

void MakeReadOnly(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

std::string Text(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

int OpenDescriptors() {
  int count = 0;
  if (DIR* fds = opendir("/proc/self/fd")) {
    while (readdir(fds) != nullptr) ++count;
    closedir(fds);
  }
  return count;
}

// Drives C: and D: on temporary folders; the DOS starts in C:\.
class HostDosTest : public ::testing::Test {
 protected:
  HostDosTest() {
    drives_.Add('D');
    dos_ = drives_.MakeDos();
  }
  fs::path C() const { return drives_.Root('C'); }
  fs::path D() const { return drives_.Root('D'); }
  std::string CurrentDir(uint8_t drive = 0) {
    std::string path;
    EXPECT_EQ(dos_->CurrentDir(drive, path), kOk);
    return path;
  }

  TempDrives drives_;
  std::unique_ptr<HostDos> dos_;
};

// Files ------------------------------------------------------------------------

TEST_F(HostDosTest, OpenAndCreateRefuseWithDosCodes) {
  WriteFile(C() / "data.txt", "data");
  WriteFile(C() / "locked.txt", "locked");
  MakeReadOnly(C() / "locked.txt");
  fs::create_directories(C() / "folder");
  fs::create_directories(C() / "sealed");
  MakeReadOnly(C() / "sealed");
  ASSERT_EQ(mkfifo((C() / "pipe").c_str(), 0666), 0);

  enum Call { kOpenRead, kOpenWrite, kOpenBoth, kCreate };
  const struct {
    const char* path;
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
      {"C:\\PIPE", kOpenRead, kAccessDenied},
      {"C:\\SEALED\\NEW.TXT", kCreate, kAccessDenied},
      {"C:\\CON", kOpenRead, kAccessDenied},
      {"C:\\BAD+NAME", kCreate, kPathNotFound},
      {"Q:\\DATA.TXT", kOpenRead, kPathNotFound},
      {"C:\\DATA.TXT", kOpenBoth, kOk},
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
  EXPECT_EQ(Text(ReadFile(C() / "locked.txt")), "locked");
  EXPECT_FALSE(fs::exists(C() / "sealed/NEW.TXT"));
  EXPECT_FALSE(fs::exists(C() / "NOFOLDER"));
}

TEST_F(HostDosTest, CreateMakesNamesAsGivenAndCutsExistingFiles) {
  WriteFile(C() / "old.dat", "a longer old content");
  Handle handle;
  ASSERT_EQ(dos_->Create("C:\\OLD.DAT", handle), kOk);
  uint32_t written = 0;
  ASSERT_EQ(dos_->Write(handle, "new", 3, written), kOk);
  EXPECT_EQ(written, 3u);
  ASSERT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(Text(ReadFile(C() / "old.dat")), "new");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(C())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"old.dat"}) << "the existing file was reused";

  ASSERT_EQ(dos_->Create("D:\\New.Txt", handle), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(ReadFile(D() / "New.Txt").size(), 0u);
  EXPECT_TRUE(fs::exists(D() / "New.Txt"));
}

TEST_F(HostDosTest, ReadsAndWritesBlocksWithCountsAndSeeks) {
  WriteFile(C() / "file.bin", "0123456789");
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
  EXPECT_EQ(Text(ReadFile(C() / "file.bin")), std::string("01ab456789\0\0Z", 13));
}

TEST_F(HostDosTest, ReadOnlyAccessRefusesWrites) {
  WriteFile(C() / "r.txt", "r");
  Handle handle;
  ASSERT_EQ(dos_->Open("R.TXT", Access::ReadOnly, handle), kOk);
  uint32_t written = 7;
  EXPECT_EQ(dos_->Write(handle, "x", 1, written), kAccessDenied);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(Text(ReadFile(C() / "r.txt")), "r");
}

TEST_F(HostDosTest, WriteStoppedByAFullFileSizeLimitIsAShortCount) {
  // The file-size limit makes the host refuse bytes past it, as a full disk does.
  struct sigaction ignore = {}, previous;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  Handle handle;
  ASSERT_EQ(dos_->Create("FULL.DAT", handle), kOk);
  rlimit limited = saved;
  limited.rlim_cur = 10;
  setrlimit(RLIMIT_FSIZE, &limited);
  uint32_t written = 99;
  const ErrorCode first = dos_->Write(handle, "0123456789abcdef", 16, written);
  const uint32_t firstWritten = written;
  const ErrorCode second = dos_->Write(handle, "more", 4, written);
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_EQ(first, kOk);
  EXPECT_EQ(firstWritten, 10u);
  EXPECT_EQ(second, kOk);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(ReadFile(C() / "FULL.DAT").size(), 10u);
}

TEST_F(HostDosTest, StampsAreLocalTimeInTwoSecondSteps) {
  WriteFile(C() / "s.dat", "s");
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
    // The host sees the same local time.
    struct stat info;
    ASSERT_EQ(stat((C() / "s.dat").c_str(), &info), 0);
    std::tm local{};
    localtime_r(&info.st_mtime, &local);
    EXPECT_EQ(local.tm_year + 1900, t.year);
    EXPECT_EQ(local.tm_hour, t.hour);
    EXPECT_EQ(local.tm_sec, t.second);
  }
  EXPECT_EQ(dos_->Close(handle), kOk);
}

TEST_F(HostDosTest, HostTimesOutsideDosRangeOrOddSecondsAreStepped) {
  WriteFile(C() / "t.dat", "t");
  const auto setHostTime = [&](int year, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = 4;
    local.tm_mday = 7;
    local.tm_hour = 8;
    local.tm_min = 9;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const timespec times[2] = {{0, UTIME_OMIT}, {mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (C() / "t.dat").c_str(), times, 0), 0);
  };
  const struct {
    int year, second;
    DosDateTime expected;
  } cases[] = {
      {2010, 13, {2010, 5, 7, 8, 9, 12}},
      {2010, 59, {2010, 5, 7, 8, 9, 58}},
      {1975, 0, {1980, 1, 1, 0, 0, 0}},
      {2150, 0, {2107, 12, 31, 23, 59, 58}},
  };
  for (const auto& c : cases) {
    setHostTime(c.year, c.second);
    Handle handle;
    ASSERT_EQ(dos_->Open("T.DAT", Access::ReadOnly, handle), kOk);
    uint32_t stamp = 0;
    EXPECT_EQ(dos_->GetStamp(handle, stamp), kOk);
    EXPECT_EQ(stamp, PackStamp(c.expected)) << c.year << " second " << c.second;
    dos_->Close(handle);
  }
}

TEST_F(HostDosTest, AStampSetBeforeLaterWritesHoldsAfterClose) {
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

TEST_F(HostDosTest, ReadingLeavesTheStampWritingMovesIt) {
  WriteFile(C() / "zov.exe", Bytes(100, 0x60));
  const timespec old[2] = {{0, UTIME_OMIT}, {946684800, 0}};  // the year 2000
  ASSERT_EQ(utimensat(AT_FDCWD, (C() / "zov.exe").c_str(), old, 0), 0);
  Handle handle;
  ASSERT_EQ(dos_->Open("ZOV.EXE", Access::ReadWrite, handle), kOk);
  char buffer[100];
  uint32_t got;
  ASSERT_EQ(dos_->Read(handle, buffer, 100, got), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  struct stat info;
  ASSERT_EQ(stat((C() / "zov.exe").c_str(), &info), 0);
  EXPECT_EQ(info.st_mtime, 946684800);

  ASSERT_EQ(dos_->Open("ZOV.EXE", Access::ReadWrite, handle), kOk);
  uint32_t written;
  ASSERT_EQ(dos_->Write(handle, "x", 1, written), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  ASSERT_EQ(stat((C() / "zov.exe").c_str(), &info), 0);
  EXPECT_GE(info.st_mtime, time(nullptr) - 60);
}

TEST_F(HostDosTest, HandlesAreCheckedAndReused) {
  WriteFile(C() / "h.dat", "h");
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

TEST_F(HostDosTest, DestructionClosesWhatIsStillOpen) {
  WriteFile(C() / "o.dat", "o");
  const int before = OpenDescriptors();
  {
    auto dos = drives_.MakeDos();
    Handle handle;
    ASSERT_EQ(dos->Open("O.DAT", Access::ReadOnly, handle), kOk);
    ASSERT_EQ(dos->Create("P.DAT", handle), kOk);
    EXPECT_EQ(OpenDescriptors(), before + 2);
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(HostDosTest, RunningOutOfHostDescriptorsIsTooManyOpenFiles) {
  WriteFile(C() / "m.dat", "m");
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  // New descriptors take the lowest free numbers: allow three above the lowest.
  const int lowestFree = dup(0);
  ASSERT_GE(lowestFree, 0);
  close(lowestFree);
  rlimit limited = saved;
  limited.rlim_cur = static_cast<rlim_t>(lowestFree + 3);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limited), 0);
  std::vector<Handle> handles;
  ErrorCode code = kOk;
  for (int i = 0; i < 64 && code == kOk; ++i) {
    Handle handle;
    code = dos_->Open("M.DAT", Access::ReadOnly, handle);
    if (code == kOk) handles.push_back(handle);
  }
  Handle created = -1;
  const ErrorCode createCode = dos_->Create("N.DAT", created);
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(code, kTooManyOpenFiles);
  EXPECT_EQ(createCode, kTooManyOpenFiles);
  EXPECT_LE(handles.size(), 3u);
  for (Handle handle : handles) EXPECT_EQ(dos_->Close(handle), kOk);
}

TEST_F(HostDosTest, DeleteRemovesFilesOnly) {
  WriteFile(C() / "gone.txt", "g");
  WriteFile(C() / "kept.txt", "k");
  MakeReadOnly(C() / "kept.txt");
  fs::create_directories(C() / "folder");
  WriteFile(C() / "sealed/inner.txt", "i");
  MakeReadOnly(C() / "sealed");
  const struct {
    const char* path;
    ErrorCode code;
  } cases[] = {
      {"GONE.TXT", kOk},         {"GONE.TXT", kFileNotFound},          {"KEPT.TXT", kAccessDenied},
      {"FOLDER", kAccessDenied}, {"SEALED\\INNER.TXT", kAccessDenied}, {"NONE\\X", kPathNotFound},
  };
  for (const auto& c : cases) EXPECT_EQ(dos_->Delete(c.path), c.code) << c.path;
  EXPECT_FALSE(fs::exists(C() / "gone.txt"));
  EXPECT_TRUE(fs::exists(C() / "kept.txt"));
  EXPECT_TRUE(fs::exists(C() / "folder"));
  EXPECT_TRUE(fs::exists(C() / "sealed/inner.txt"));
}

TEST_F(HostDosTest, SameFileKnowsOneFileUnderEverySpelling) {
  WriteFile(C() / "pbook/zov.exe", "z");
  WriteFile(C() / "pbook/other.exe", "o");
  fs::create_directories(D() / "links");
  fs::create_symlink(C() / "pbook", D() / "links/pbook");
  const struct {
    const char* first;
    const char* second;
    bool same;
  } cases[] = {
      {"C:\\PBOOK\\ZOV.EXE", "c:\\pbook\\zov.exe", true},
      {"C:\\PBOOK\\ZOV.EXE", "\\PBOOK\\.\\ZOV.EXE", true},
      {"C:\\PBOOK\\ZOV.EXE", "C:\\X\\..\\PBOOK\\ZOV.EXE", true},
      {"C:\\PBOOK\\ZOV.EXE", "D:\\LINKS\\PBOOK\\ZOV.EXE", true},
      {"C:\\PBOOK\\ZOV.EXE", "C:\\PBOOK\\OTHER.EXE", false},
      {"C:\\PBOOK\\ZOV.EXE", "C:\\PBOOK\\NONE.EXE", false},
      {"C:\\PBOOK\\NONE.EXE", "C:\\PBOOK\\NONE.EXE", false},
      {"C:\\PBOOK\\ZOV.EXE", "Q:\\ZOV.EXE", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dos_->SameFile(c.first, c.second), c.same) << c.first << " and " << c.second;
}

// Host links inside drive C:, over a folder that holds C: and files beside it.
// Links whose targets stay inside C: are followed; every other arrangement is
// refused with access denied and touches nothing outside, by the kernel's
// confinement and by the walk of hosts without it alike.
TEST(HostDosLinkTest, LinksAreFollowedOnlyWhileTheyStayInsideTheDrive) {
  enum Op { kRead, kWrite, kCreate, kDelete, kMakeDir, kChangeDir };
  const struct {
    const char* path;
    Op op;
    ErrorCode code;
    const char* changed;  // the host file under the top folder that now holds "new"
  } cases[] = {
      // Followed: relative, absolute, chained, a folder link, ".." staying inside.
      {"C:\\REL_IN", kRead, kOk, nullptr},
      {"C:\\REL_IN", kWrite, kOk, "c/real/file.txt"},
      {"C:\\ABS_IN", kCreate, kOk, "c/real/file.txt"},
      {"C:\\CHAIN_IN", kWrite, kOk, "c/real/file.txt"},
      {"C:\\DIR_IN\\FILE.TXT", kCreate, kOk, "c/real/file.txt"},
      {"C:\\REAL\\UP_IN", kWrite, kOk, "c/real/file.txt"},
      {"C:\\DANGLING_IN", kCreate, kOk, "c/real/new.txt"},
      {"C:\\DANGLING_IN", kRead, kFileNotFound, nullptr},
      {"C:\\DIR_IN\\NEW", kMakeDir, kOk, nullptr},
      {"C:\\DIR_IN", kChangeDir, kOk, nullptr},
      {"C:\\ABS_OUT", kDelete, kOk, nullptr},  // the link itself goes
      // Refused: out by absolute and relative targets, chains, folder links, "..".
      {"C:\\ABS_OUT", kRead, kAccessDenied, nullptr},
      {"C:\\ABS_OUT", kWrite, kAccessDenied, nullptr},
      {"C:\\REL_OUT", kCreate, kAccessDenied, nullptr},
      {"C:\\CHAIN_OUT", kWrite, kAccessDenied, nullptr},
      {"C:\\REAL\\UP_OUT", kCreate, kAccessDenied, nullptr},
      {"C:\\DANGLING_OUT", kCreate, kAccessDenied, nullptr},
      {"C:\\DIR_OUT\\SECRET.TXT", kRead, kAccessDenied, nullptr},
      {"C:\\DIR_OUT\\SECRET.TXT", kCreate, kAccessDenied, nullptr},
      {"C:\\DIR_OUT\\SECRET.TXT", kDelete, kAccessDenied, nullptr},
      {"C:\\DIR_OUT\\NEW", kMakeDir, kAccessDenied, nullptr},
      {"C:\\DIR_OUT", kChangeDir, kAccessDenied, nullptr},
      {"C:\\ETC\\PASSWD", kRead, kAccessDenied, nullptr},
      {"C:\\LOOP", kRead, kAccessDenied, nullptr},
      {"C:\\LOOP", kCreate, kAccessDenied, nullptr},
  };
  for (const LinkConfinement how : {LinkConfinement::Kernel, LinkConfinement::Walk}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(how == LinkConfinement::Kernel ? "kernel: " : "walk: ") + c.path +
                   " op " + std::to_string(c.op));
      TempDir top;
      const fs::path drive = fs::canonical(top.path()) / "c";
      WriteFile(top / "victim.txt", "victim");
      WriteFile(top / "outdir/secret.txt", "secret");
      WriteFile(drive / "real/file.txt", "inside");
      fs::create_symlink("real/file.txt", drive / "rel_in");
      fs::create_symlink(drive / "real/file.txt", drive / "abs_in");
      fs::create_symlink("chain_in2", drive / "chain_in");
      fs::create_symlink("rel_in", drive / "chain_in2");
      fs::create_directory_symlink("real", drive / "dir_in");
      fs::create_symlink("../real/file.txt", drive / "real/up_in");
      fs::create_symlink("real/new.txt", drive / "dangling_in");
      fs::create_symlink(top / "victim.txt", drive / "abs_out");
      fs::create_symlink("../victim.txt", drive / "rel_out");
      fs::create_symlink("chain_out2", drive / "chain_out");
      fs::create_symlink("rel_out", drive / "chain_out2");
      fs::create_symlink("../../victim.txt", drive / "real/up_out");
      fs::create_symlink("../newvictim.txt", drive / "dangling_out");
      fs::create_directory_symlink(top / "outdir", drive / "dir_out");
      fs::create_directory_symlink("/etc", drive / "etc");
      fs::create_symlink("loop2", drive / "loop");
      fs::create_symlink("loop", drive / "loop2");

      DriveMap map;
      map.Mount('C', drive.string());
      HostDos dos(map, drive.string());
      dos.SetLinkConfinement(how);
      Handle handle = -1;
      ErrorCode code = kInvalidFunction;
      switch (c.op) {
        case kRead:
        case kWrite:
          code = dos.Open(c.path, c.op == kRead ? Access::ReadOnly : Access::ReadWrite, handle);
          break;
        case kCreate:
          code = dos.Create(c.path, handle);
          break;
        case kDelete:
          code = dos.Delete(c.path);
          break;
        case kMakeDir:
          code = dos.MakeDir(c.path);
          break;
        case kChangeDir:
          code = dos.ChangeDir(c.path);
          break;
      }
      EXPECT_EQ(code, c.code);
      if (code == kOk && handle >= 0) {
        uint32_t count = 0;
        char text[8] = {};
        if (c.op == kRead) {
          EXPECT_EQ(dos.Read(handle, text, 6, count), kOk);
          EXPECT_EQ(std::string(text, count), "inside");
        } else {
          EXPECT_EQ(dos.Write(handle, "new", 3, count), kOk);
        }
        EXPECT_EQ(dos.Close(handle), kOk);
      }
      if (c.changed) {
        EXPECT_EQ(Text(ReadFile(top / c.changed)).substr(0, 3), "new");
      }
      EXPECT_EQ(Text(ReadFile(top / "victim.txt")), "victim");
      EXPECT_EQ(Text(ReadFile(top / "outdir/secret.txt")), "secret");
      EXPECT_FALSE(fs::exists(top / "newvictim.txt"));
      EXPECT_FALSE(fs::exists(top / "outdir/new"));
      EXPECT_TRUE(fs::is_symlink(drive / "abs_out") || c.op == kDelete);
    }
  }
}

// A drive given by a path through a host link: absolute link targets inside it
// count whichever of its two names they use.
TEST(HostDosLinkTest, AbsoluteTargetsMayNameTheDriveAsItWasGiven) {
  for (const LinkConfinement how : {LinkConfinement::Kernel, LinkConfinement::Walk}) {
    TempDir top;
    const fs::path real = fs::canonical(top.path()) / "c", given = top / "alias";
    WriteFile(real / "file.txt", "inside");
    fs::create_directory_symlink(real, given);
    fs::create_symlink(given / "file.txt", real / "by_given");
    fs::create_symlink(real / "file.txt", real / "by_real");
    DriveMap map;
    map.Mount('C', given.string());
    HostDos dos(map, given.string());
    dos.SetLinkConfinement(how);
    for (const char* path : {"C:\\BY_GIVEN", "C:\\BY_REAL"}) {
      Handle handle = -1;
      EXPECT_EQ(dos.Open(path, Access::ReadOnly, handle), kOk) << path;
      if (handle >= 0) dos.Close(handle);
    }
  }
}

TEST(HostDosReplaceTest, RenamesOverTheDestinationOnlyWhereCreateCouldWriteIt) {
  const struct {
    const char* name;
    const char* to;
    ErrorCode code;
    const char* replaced;  // the host file under the drive that now holds "new", if any
  } cases[] = {
      {"an existing file", "C:\\OLD.TXT", kOk, "OLD.TXT"},
      {"a new name", "C:\\NEW.TXT", kOk, "NEW.TXT"},
      {"a link that stays inside", "C:\\LINK_IN", kOk, "real/file.txt"},
      {"a read-only file", "C:\\LOCKED.TXT", kAccessDenied, nullptr},
      {"a folder", "C:\\REAL", kAccessDenied, nullptr},
      {"a link out of the drive", "C:\\LINK_OUT", kAccessDenied, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir top;
    const fs::path drive = top / "c";
    WriteFile(drive / "TEMP.TMP", "new");
    WriteFile(drive / "OLD.TXT", "old");
    WriteFile(drive / "LOCKED.TXT", "locked");
    MakeReadOnly(drive / "LOCKED.TXT");
    WriteFile(drive / "real/file.txt", "inside");
    WriteFile(top / "victim.txt", "victim");
    fs::create_symlink("real/file.txt", drive / "LINK_IN");
    fs::create_symlink(top / "victim.txt", drive / "LINK_OUT");
    DriveMap map;
    map.Mount('C', drive.string());
    HostDos dos(map, drive.string());

    EXPECT_EQ(dos.Replace("C:\\TEMP.TMP", c.to), c.code);
    EXPECT_EQ(fs::exists(drive / "TEMP.TMP"), c.code != kOk) << "the new file stays until renamed";
    if (c.replaced) {
      EXPECT_EQ(Text(ReadFile(drive / c.replaced)), "new");
    }
    EXPECT_EQ(Text(ReadFile(drive / "LOCKED.TXT")), "locked");
    EXPECT_EQ(Text(ReadFile(top / "victim.txt")), "victim");
    EXPECT_TRUE(fs::is_symlink(drive / "LINK_IN"));
  }
  TempDrives drives;
  EXPECT_EQ(drives.MakeDos()->Replace("C:\\NONE.TMP", "C:\\X.TXT"), kFileNotFound);
}

TEST(HostDosReplaceTest, TheFileMarkedForASignalIsWhatTheHandlerRemoves) {
  TempDrives drives;
  WriteFile(drives.Root() / "COPY.TMP", "partial");
  WriteFile(drives.Root() / "KEEP.TXT", "keep");
  auto dos = drives.MakeDos();
  ASSERT_EQ(dos->DeleteOnInterrupt("C:\\KEEP.TXT"), kOk);
  ASSERT_EQ(dos->DeleteOnInterrupt("COPY.TMP"), kOk) << "a new mark replaces the last";
  RemoveMarkedFile();  // what the fatal-signal handler calls
  EXPECT_FALSE(fs::exists(drives.Root() / "COPY.TMP"));
  EXPECT_TRUE(fs::exists(drives.Root() / "KEEP.TXT"));
  ASSERT_EQ(dos->DeleteOnInterrupt("C:\\KEEP.TXT"), kOk);
  ASSERT_EQ(dos->DeleteOnInterrupt(""), kOk);
  RemoveMarkedFile();
  EXPECT_TRUE(fs::exists(drives.Root() / "KEEP.TXT")) << "a cleared mark removes nothing";
}

TEST_F(HostDosTest, ExecutableBitFollowsTheReadBits) {
  WriteFile(C() / "run.exe", "r");
  fs::permissions(C() / "run.exe",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Handle handle;
  ASSERT_EQ(dos_->Open("RUN.EXE", Access::ReadWrite, handle), kOk);
  bool executable = true;
  ASSERT_EQ(dos_->GetExecutable(handle, executable), kOk);
  EXPECT_FALSE(executable);
  ASSERT_EQ(dos_->SetExecutable(handle, true), kOk);
  ASSERT_EQ(dos_->GetExecutable(handle, executable), kOk);
  EXPECT_TRUE(executable);
  EXPECT_EQ(fs::status(C() / "run.exe").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec |
                fs::perms::group_read | fs::perms::group_exec);
  ASSERT_EQ(dos_->SetExecutable(handle, false), kOk);
  EXPECT_EQ(fs::status(C() / "run.exe").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  dos_->Close(handle);
}

// Drives and directories ---------------------------------------------------------

TEST_F(HostDosTest, MakeDirCreatesFoldersAsGiven) {
  fs::create_directories(C() / "sealed");
  MakeReadOnly(C() / "sealed");
  WriteFile(C() / "plain", "p");
  const struct {
    const char* path;
    ErrorCode code;
  } cases[] = {
      {"C:\\PBook", kOk},
      {"C:\\PBOOK", kAccessDenied},
      {"C:\\pbook\\Sub\\", kOk},
      {"C:\\A\\B", kPathNotFound},
      {"C:\\SEALED\\X", kAccessDenied},
      {"C:\\", kAccessDenied},
      {"C:\\PLAIN", kAccessDenied},
      {"C:\\NUL", kAccessDenied},
      {"C:\\A*", kPathNotFound},
      {"Q:\\X", kPathNotFound},
      {"D:NEW", kOk},
  };
  for (const auto& c : cases) EXPECT_EQ(dos_->MakeDir(c.path), c.code) << c.path;
  EXPECT_TRUE(fs::is_directory(C() / "PBook/Sub"));
  EXPECT_TRUE(fs::is_directory(D() / "NEW"));
  EXPECT_FALSE(fs::exists(C() / "A"));
  EXPECT_TRUE(fs::is_empty(C() / "sealed"));
}

TEST_F(HostDosTest, EachDriveKeepsItsCurrentDirectory) {
  fs::create_directories(C() / "pbook/sub");
  fs::create_directories(D() / "x");
  WriteFile(C() / "file.txt", "f");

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

TEST_F(HostDosTest, SelectDriveAndCurrentDirRefuseUnmountedLetters) {
  EXPECT_EQ(dos_->SelectDrive(3), kOk);
  EXPECT_EQ(dos_->CurrentDrive(), 3);
  for (uint8_t drive : {uint8_t{0}, uint8_t{16}, uint8_t{25}, uint8_t{26}, uint8_t{200}}) {
    EXPECT_EQ(dos_->SelectDrive(drive), kInvalidDrive) << int{drive};
    EXPECT_EQ(dos_->CurrentDrive(), 3) << int{drive};
  }
  std::string path = "unchanged";
  for (uint8_t drive : {uint8_t{1}, uint8_t{26}, uint8_t{27}}) {
    EXPECT_EQ(dos_->CurrentDir(drive, path), kInvalidDrive) << int{drive};
  }
  EXPECT_EQ(path, "unchanged");
}

TEST_F(HostDosTest, FreeBytesOfDrives) {
  EXPECT_GT(dos_->FreeBytes(0), 0);
  EXPECT_GT(dos_->FreeBytes(3), 0);
  EXPECT_LE(dos_->FreeBytes(3), 2147483647);
  for (uint8_t drive : {uint8_t{1}, uint8_t{26}, uint8_t{27}, uint8_t{255}}) {
    EXPECT_EQ(dos_->FreeBytes(drive), -1) << int{drive};
  }
}

TEST_F(HostDosTest, TodayIsTheHostsLocalDate) {
  const time_t now = time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const DosDate today = dos_->Today();
  if (today.day != local.tm_mday) GTEST_SKIP() << "midnight passed";
  EXPECT_EQ(today.year, local.tm_year + 1900);
  EXPECT_EQ(today.month, local.tm_mon + 1);
  EXPECT_EQ(today.dayOfWeek, local.tm_wday);
}

TEST(HostDosStartTest, StartsWhereTheHostWorkingDirectoryIs) {
  TempDir outer;
  fs::create_directories(outer / "c/pbook/sub");
  fs::create_directories(outer / "c/inner/deep");
  fs::create_directories(outer / "c/caf\xC3\xA9");
  fs::create_directories(outer / "elsewhere");
  fs::create_directories(outer / "cee");
  DriveMap map;
  map.Mount('C', (outer / "c").string());
  map.Mount('E', (outer / "c/inner").string());
  map.Mount('Z', "/");
  const struct {
    fs::path hostCwd;
    std::string expected;
  } cases[] = {
      {outer / "c", "C:\\"},
      {outer / "c/", "C:\\"},
      {outer / "c/pbook/sub", "C:\\PBOOK\\SUB"},
      {outer / "c/pbook/../pbook", "C:\\PBOOK"},
      {outer / "c/caf\xC3\xA9", "C:\\CAF\x90"},
      {outer / "c/inner/deep", "E:\\DEEP"},  // the closest root wins
      {"/", "Z:\\"},
  };
  for (const auto& c : cases) {
    HostDos dos(map, c.hostCwd.string());
    std::string path;
    ASSERT_EQ(dos.CurrentDir(0, path), kOk) << c.hostCwd;
    EXPECT_EQ(path, c.expected) << c.hostCwd;
  }
  // A folder whose name only begins like C:'s root lies outside it.
  HostDos beside(map, (outer / "cee").string());
  EXPECT_EQ(beside.CurrentDrive(), 25);

  map.Unmount('Z');
  HostDos outside(map, (outer / "elsewhere").string());
  EXPECT_EQ(outside.CurrentDrive(), 2) << "the first mounted drive when Z: is not there";
  std::string path;
  EXPECT_EQ(outside.CurrentDir(0, path), kOk);
  EXPECT_EQ(path, "C:\\");
}

TEST(HostDosStartTest, AWorkingDirectoryDosCannotNameRefusesRelativePaths) {
  TempDir c;
  WriteFile(c / "c++/zov.exe", "z");
  WriteFile(c / "zov.exe", "root");
  DriveMap map;
  map.Mount('C', c.path().string());
  HostDos dos(map, (c / "c++").string());
  std::string path;
  ASSERT_EQ(dos.CurrentDir(0, path), kOk);
  EXPECT_EQ(path, "C:\\C++");
  Handle handle = -1;
  EXPECT_EQ(dos.Open("ZOV.EXE", Access::ReadWrite, handle), kPathNotFound);
  EXPECT_EQ(dos.Open(path + "\\ZOV.EXE", Access::ReadWrite, handle), kPathNotFound);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(dos.Open("\\ZOV.EXE", Access::ReadOnly, handle), kOk);
  dos.Close(handle);
}

TEST(HostDosStartTest, TheDefaultDriveCIsMadeOnlyWhenUsed) {
  TempDir data, elsewhere;
  const std::string dataHome = data.path().string();
  DriveMap map = PosixDriveMap([&](const char* name) -> const char* {
    return std::string_view(name) == "XDG_DATA_HOME" ? dataHome.c_str() : nullptr;
  });
  HostDos dos(map, elsewhere.path().string());
  EXPECT_EQ(dos.CurrentDrive(), 25);
  EXPECT_FALSE(fs::exists(data / "dovrin-phone"));
  EXPECT_EQ(dos.SelectDrive(2), kOk);
  EXPECT_TRUE(fs::is_directory(data / "dovrin-phone/drive_c"));
  EXPECT_EQ(dos.MakeDir("PBOOK"), kOk);
  EXPECT_TRUE(fs::is_directory(data / "dovrin-phone/drive_c/PBOOK"));
}

}  // namespace
}  // namespace dos
