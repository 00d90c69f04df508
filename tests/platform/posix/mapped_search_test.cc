// The mapped search of host files: the same answers through the mapping and
// through direct reads, across the borders of its segments; and what another
// program cutting the file short does to it, at random moments and for real:
// the search ends as cut, the process goes on, and a fault outside the
// mapping the search guards still ends the process.
#include "platform/posix/mapped_search.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/exe_patcher.h"
#include "common/settings_block.h"
#include "disk_temp_dir.h"
#include "dos/backward_search.h"
#include "dos/byte_search.h"
#include "dos/dos_wrapper.h"
#include "platform/posix/bus_guard.h"
#include "platform/posix/page_cache.h"
#include "test_helpers.h"

namespace platform::posix {
namespace {

using testing_support::Bytes;
using testing_support::TempDir;
using testing_support::TempDrives;
using testing_support::WriteFile;

constexpr int64_t kSegment = dos::kSearchSegment;
const uint8_t kPattern[] = {0x05, 'P', 'H', 'O', 'N', 'E'};
constexpr size_t kLength = sizeof kPattern;

// Bytes like those of a program: every value, zeros most of all, and many of
// the pattern's first byte.
Bytes ProgramLike(size_t size, uint32_t seed) {
  Bytes bytes(size);
  std::mt19937 rng(seed);
  for (uint8_t& b : bytes) {
    const uint32_t r = rng();
    b = (r & 3) == 0 ? 0 : (r & 7) == 1 ? 0x05 : static_cast<uint8_t>(r >> 8);
  }
  return bytes;
}

void Place(Bytes& bytes, int64_t at, size_t count = kLength) {
  std::copy(kPattern, kPattern + count, bytes.begin() + at);
}

// Drops the file's pages from the page cache, so the search reads it from the disk.
void Evict(const std::filesystem::path& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  fdatasync(descriptor);
  posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
  close(descriptor);
}

// Writes the bytes of a file cut at length back.
bool Restore(const std::filesystem::path& path, const Bytes& bytes, int64_t length) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const auto count = static_cast<size_t>(static_cast<int64_t>(bytes.size()) - length);
  const bool whole =
      pwrite(descriptor, bytes.data() + length, count, length) == static_cast<ssize_t>(count);
  close(descriptor);
  return whole;
}

class MappedSearchTest : public ::testing::Test {
 protected:
  // Whether there is no disk here to read a file from.
  bool NoDisk() const { return !dir_.OnDisk(); }

  // The search over [start, stop) of the file at path.
  int Search(int64_t start, int64_t stop, int64_t& found, bool& cut) {
    const int descriptor = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(descriptor, 0);
    const int error = MappedFindLast(descriptor, start, stop, kPattern, kLength, found, cut);
    close(descriptor);
    return error;
  }

  testing_support::DiskTempDir dir_;
  const std::filesystem::path path_ = dir_.path() / "ZOV.EXE";
};

TEST_F(MappedSearchTest, CachedAndReadFromTheDiskItFindsWhatAPlainSearchFinds) {
  const int64_t size = 2 * kSegment + 12345;
  const Bytes base = ProgramLike(static_cast<size_t>(size), 5);
  ASSERT_EQ(dos::LastIndexOf(base.data(), base.size(), kPattern, kLength), -1);
  struct Case {
    const char* name;
    std::vector<int64_t> copies;
    int64_t start, stop;
  };
  const std::vector<Case> cases = {
      {"none", {}, 0, size},
      {"at 0", {0}, 0, size},
      {"ending at the end", {size - 6}, 0, size},
      {"across the top border", {2 * kSegment - 3}, 0, size},
      {"across the lower border, with one lower", {kSegment - 5, 100}, 0, size},
      {"just below a border", {kSegment - 6}, 0, size},
      {"the first byte alone below a border", {kSegment - 1}, 0, size},
      {"the first byte alone below the top border", {2 * kSegment - 1}, 0, size},
      {"just above a border", {kSegment}, 0, size},
      {"past stop does not count", {size - 6}, 0, size - 1},
      {"before start does not count", {99}, 100, size},
      {"from an odd start", {4097, 5000}, 4097, size},
  };
  if (NoDisk()) std::cout << "[ NOTE     ] no disk here: only the cached search is checked\n";
  for (const Case& c : cases) {
    Bytes bytes = base;
    for (const int64_t at : c.copies) Place(bytes, at);
    WriteFile(path_, bytes);
    const Bytes range(bytes.begin() + c.start, bytes.begin() + c.stop);
    const int64_t last = dos::LastIndexOf(range.data(), range.size(), kPattern, kLength);
    const int64_t expected = last < 0 ? -1 : c.start + last;
    for (const bool cold : {false, true}) {
      if (cold && NoDisk()) continue;
      SCOPED_TRACE(std::string(c.name) + (cold ? ", from the disk" : ", cached"));
      if (cold) {
        Evict(path_);
      } else {
        const Bytes read = testing_support::ReadFile(path_);  // into the cache
        ASSERT_EQ(read.size(), bytes.size());
      }
      int64_t found = -2;
      bool cut = true;
      ASSERT_EQ(Search(c.start, c.stop, found, cut), 0);
      EXPECT_FALSE(cut);
      EXPECT_EQ(found, expected);
    }
  }
}

TEST_F(MappedSearchTest, TheCacheIsAskedPartByPart) {
  if (NoDisk())
    GTEST_SKIP() << "TMPDIR and the working directory live in memory: no page leaves it";
  WriteFile(path_, ProgramLike(static_cast<size_t>(kSegment), 2));
  const int descriptor = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  void* const map = mmap(nullptr, kSegment, PROT_READ, MAP_SHARED, descriptor, 0);
  ASSERT_NE(map, MAP_FAILED);
  const auto* bytes = static_cast<const uint8_t*>(map);
  EXPECT_TRUE(InPageCache(descriptor, bytes, 0, kSegment)) << "just written";
  fdatasync(descriptor);
  posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
  EXPECT_FALSE(InPageCache(descriptor, bytes, 0, kSegment)) << "dropped";
  Bytes part(8192);
  ASSERT_EQ(pread(descriptor, part.data(), part.size(), 65536), 8192);
  EXPECT_TRUE(InPageCache(descriptor, bytes + 65536, 65536, 8192)) << "the part read";
  EXPECT_FALSE(InPageCache(descriptor, bytes + 65536, 65536, 3 * 65536)) << "more than was read";
  munmap(map, kSegment);
  close(descriptor);
}

// Makes io_uring_setup fail with ENOSYS in this process from now on, as a
// seccomp filter of a container does, or a kernel without io_uring.
bool RefuseIoUring() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_io_uring_setup, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A file read from the disk past the first segments, its reads ahead begun
// through io_uring or, where the kernel refuses one, on the search's thread:
// the same copy either way, whether the search goes down to the lowest
// segment or ends with reads ahead still in flight.
TEST_F(MappedSearchTest, WithOrWithoutIoUringTheReadsAheadFindTheSameCopy) {
  if (NoDisk()) GTEST_SKIP() << "no disk here to read a file from";
  const int64_t size = (dos::kSegmentsBeforeReadAhead + 5) * kSegment + 1234;
  for (const int64_t at : {int64_t{10}, 3 * kSegment - 2, size - 2 * kSegment - 100}) {
    Bytes bytes = ProgramLike(static_cast<size_t>(size), 11);
    Place(bytes, at);
    WriteFile(path_, bytes);
    for (const bool refused : {false, true}) {
      SCOPED_TRACE(std::to_string(at) + (refused ? ", io_uring refused" : ""));
      Evict(path_);
      // In a child of its own, which the filter stays with.
      EXPECT_EXIT(
          {
            if (refused && !RefuseIoUring()) _exit(2);
            int64_t found = -2;
            bool cut = true;
            const int error = Search(0, size, found, cut);
            _exit(error != 0 ? 3 : cut ? 4 : found != at ? 5 : 0);
          },
          ::testing::ExitedWithCode(0), "");
    }
  }
}

// The file is cut at a random moment of the search, to a random length, by
// another process, which in half the runs writes the part cut away back at
// once; half the runs search a cached file, half one read from the disk. A
// search either ends as cut or gives the offset the whole file has. The pattern is zeros, which the
// file holds in a row only at 3000: the zeros read in place of the bytes cut away would match it at
// once.
TEST_F(MappedSearchTest, AFileCutByAnotherProcessEndsTheSearchAsCut) {
  const int64_t size = 6 * kSegment + 777;
  Bytes bytes = ProgramLike(static_cast<size_t>(size), 9);
  for (size_t i = 1; i < bytes.size(); ++i) {
    if (bytes[i] == 0 && bytes[i - 1] == 0) bytes[i] = 1;
  }
  const uint8_t zeros[kLength] = {};
  std::fill_n(bytes.begin() + 3000, kLength, 0);
  bytes[2999] = bytes[3000 + kLength] = 1;
  ASSERT_EQ(dos::LastIndexOf(bytes.data(), bytes.size(), zeros, kLength), 3000);
  WriteFile(path_, bytes);
  std::mt19937 rng(4);
  int cuts = 0;
  constexpr int kRuns = 60;
  for (int run = 0; run < kRuns; ++run) {
    const bool cold = run % 2 == 1;
    const bool regrown = run % 4 >= 2;
    if (cold) Evict(path_);
    const int64_t length = static_cast<int64_t>(rng() % static_cast<uint32_t>(size));
    const useconds_t delay = rng() % (cold ? 20000 : 2000);
    const int descriptor = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    const pid_t cutter = fork();
    ASSERT_GE(cutter, 0);
    if (cutter == 0) {
      usleep(delay);
      if (truncate(path_.c_str(), length) != 0) _exit(1);
      _exit(regrown && !Restore(path_, bytes, length) ? 1 : 0);
    }
    int64_t found = -2;
    bool cut = false;
    const int error = MappedFindLast(descriptor, 0, size, zeros, kLength, found, cut);
    close(descriptor);
    int status = 0;
    ASSERT_EQ(waitpid(cutter, &status, 0), cutter);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(error, 0);
    if (cut) {
      ++cuts;
    } else {
      EXPECT_EQ(found, 3000) << "run " << run << ": cut to " << length << " after " << delay
                             << " us";
    }
    if (!regrown) {
      ASSERT_TRUE(Restore(path_, bytes, length)) << "for the next run";
    }
  }
  // Nearly every cut comes during the search; the few that come later find
  // the copy as it was.
  EXPECT_GT(cuts, kRuns / 4);
}

// A Dos whose search finds the file cut short to a given length, by another
// program, after the patcher has learnt its size.
class CuttingDos : public dos::DosWrapper {
 public:
  CuttingDos(dos::Dos& host, std::filesystem::path path, int64_t length)
      : DosWrapper(host), path_(std::move(path)), length_(length) {}
  dos::ErrorCode FindLast(dos::Handle handle, int64_t start, int64_t stop, const uint8_t* pattern,
                          uint16_t length, int64_t& found) override {
    EXPECT_EQ(truncate(path_.c_str(), length_), 0);
    return DosWrapper::FindLast(handle, start, stop, pattern, length, found);
  }

 private:
  std::filesystem::path path_;
  int64_t length_;
};

// Through the patcher: a file cut short under the search fails it as a
// changed file, cached or read from the disk, wherever the cut falls.
TEST(MappedSearchPatcherTest, AFileCutUnderTheSearchFailsTheFindAsChanged) {
  TempDrives drives;
  const auto host = drives.MakeDos();
  const auto path = drives.Root() / "ZOV.EXE";
  common::SettingsBlock block;
  const int64_t size = 3 * kSegment;
  Bytes bytes = ProgramLike(static_cast<size_t>(size), 3);
  std::copy(block.data(), block.data() + common::SettingsBlockSize, bytes.begin() + 64);
  for (const int64_t length : {size - 1, kSegment + 5, int64_t{100}, int64_t{0}}) {
    for (const bool cold : {false, true}) {
      SCOPED_TRACE("cut to " + std::to_string(length) + (cold ? ", from the disk" : ", cached"));
      WriteFile(path, bytes);
      if (cold) Evict(path);
      CuttingDos cutting(*host, path, length);
      common::ExePatcher patcher(cutting);
      EXPECT_FALSE(patcher.OpenAndFind("C:\\ZOV.EXE", common::StampMode::LeaveToSystem, block.Id(),
                                       common::IdSize));
      EXPECT_EQ(patcher.OpenFailureCode(), common::kFileChanged);
    }
  }
}

// A page that faulted is read again to learn why: a file cut short there,
// or written back since, was changed by another program; a read the disk
// fails again is an I/O error. /proc/self/mem fails the read of an address
// nothing is ever mapped at with EIO, as a disk fails the read of a bad
// sector.
TEST(MappedFaultCauseTest, ACutFileIsNoErrorAReadThatFailsIsItsError) {
  TempDir dir;
  WriteFile(dir / "CUT.BIN", Bytes(4096, 1));
  const int descriptor = open((dir / "CUT.BIN").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  EXPECT_EQ(MappedFaultCause(descriptor, 2 * 4096), 0) << "past the end";
  EXPECT_EQ(MappedFaultCause(descriptor, 100), 0) << "written back";
  close(descriptor);
  const int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(memory, 0);
  EXPECT_EQ(MappedFaultCause(memory, 4096), EIO) << "below the lowest address a mapping may have";
  close(memory);
}

// A page past the end of a cut file reads as zeros inside a guard and ends
// the process outside it, as the default action of SIGBUS does.
TEST(BusGuardTest, AFaultInsideTheGuardReadsZerosAndOutsideItStillEndsTheProcess) {
  TempDir dir;
  const auto path = dir.path() / "CUT.BIN";
  WriteFile(path, Bytes(3 * 4096, 0x41));
  ASSERT_TRUE(BusGuard::Install());
  const auto mapCut = [&path]() -> const volatile uint8_t* {
    const int descriptor = open(path.c_str(), O_RDWR | O_CLOEXEC);
    void* const map = mmap(nullptr, 3 * 4096, PROT_READ, MAP_SHARED, descriptor, 0);
    if (ftruncate(descriptor, 4096) != 0) return nullptr;
    close(descriptor);
    return map == MAP_FAILED ? nullptr : static_cast<const volatile uint8_t*>(map);
  };
  const volatile uint8_t* bytes = mapCut();
  ASSERT_NE(bytes, nullptr);
  {
    BusGuard guard(const_cast<const uint8_t*>(bytes), 3 * 4096);
    EXPECT_EQ(bytes[2 * 4096 + 5], 0) << "past the end";
    EXPECT_EQ(bytes[10], 0x41) << "before the end";
    EXPECT_TRUE(guard.Faulted());
  }
  munmap(const_cast<uint8_t*>(bytes), 3 * 4096);
  {
    BusGuard fresh(&path, 1);
    EXPECT_FALSE(fresh.Faulted()) << "each guard starts clean";
  }

  WriteFile(path, Bytes(3 * 4096, 0x41));
  EXPECT_DEATH(
      {
        const volatile uint8_t* unguarded = mapCut();
        if (unguarded != nullptr) std::printf("%d\n", unguarded[2 * 4096]);
      },
      "");
}

}  // namespace
}  // namespace platform::posix
