// Reads through HostDos on real files, in the patterns that go through the
// read-ahead (small reads moving backwards, forwards, jumping about, across
// block edges and the end of the file), against the file's own bytes; and
// what the read-ahead must never hide: writes through any handle, changes
// from outside to bytes read before, a file cut short.
#include "platform/posix/read_ahead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/posix/host_dos.h"
#include "test_helpers.h"

namespace dos {
namespace {

using platform::posix::HostDos;
using platform::posix::ReadAhead;

namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::TempDrives;
using testing_support::WriteFile;

constexpr int64_t kBlock = static_cast<int64_t>(ReadAhead::kBlockSize);

Bytes Pattern(size_t size, uint32_t seed) {
  Bytes bytes(size);
  std::mt19937 rng(seed);
  for (auto& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

class ReadAheadTest : public ::testing::Test {
 protected:
  ReadAheadTest() : dos_(drives_.MakeDos()) {}

  Handle OpenFile(const char* name, Access access = Access::ReadOnly) {
    Handle handle = -1;
    EXPECT_EQ(dos_->Open(name, access, handle), kOk);
    return handle;
  }
  // count bytes at offset through Seek and Read.
  Bytes ReadAt(Handle handle, int64_t offset, uint32_t count) {
    int64_t reached = 0;
    EXPECT_EQ(dos_->Seek(handle, offset, SeekFrom::Start, reached), kOk);
    Bytes bytes(count);
    uint32_t got = 0;
    EXPECT_EQ(dos_->Read(handle, bytes.data(), count, got), kOk);
    bytes.resize(got);
    return bytes;
  }
  static Bytes Slice(const Bytes& bytes, int64_t offset, int64_t count) {
    const auto from = static_cast<size_t>(std::clamp<int64_t>(offset, 0, bytes.size()));
    const auto to = static_cast<size_t>(std::clamp<int64_t>(offset + count, 0, bytes.size()));
    return Bytes(bytes.begin() + from, bytes.begin() + to);
  }

  TempDrives drives_;
  std::unique_ptr<HostDos> dos_;
};

TEST_F(ReadAheadTest, EveryReadPatternGivesTheFilesBytes) {
  const int64_t size = 3 * kBlock + 1234;
  const Bytes file = Pattern(static_cast<size_t>(size), 7);
  WriteFile(drives_.Root() / "BIG.EXE", file);

  // (offset, count) lists; each is read in order on one handle.
  std::vector<std::pair<std::string, std::vector<std::pair<int64_t, uint32_t>>>> patterns;
  {
    // The patcher's: windows of 4096 from the end, stepping back by 4090.
    std::vector<std::pair<int64_t, uint32_t>> reads;
    int64_t p = size - 4096;
    reads.push_back({p, 4096});
    while (p > 0) {
      const int64_t next = std::max<int64_t>(p - 4090, 0);
      reads.push_back({next, static_cast<uint32_t>(p - next)});
      p = next;
    }
    patterns.push_back({"backwards in windows", reads});
  }
  {
    std::vector<std::pair<int64_t, uint32_t>> reads;
    for (int64_t p = 0; p < size + 5000; p += 5000) reads.push_back({p, 5000});
    patterns.push_back({"forwards past the end", reads});
  }
  {
    std::vector<std::pair<int64_t, uint32_t>> reads;
    std::mt19937 rng(3);
    for (int i = 0; i < 400; ++i) {
      reads.push_back({static_cast<int64_t>(rng() % static_cast<uint32_t>(size + 100)),
                       static_cast<uint32_t>(rng() % 9000 + 1)});
    }
    patterns.push_back({"jumping about", reads});
  }
  patterns.push_back({"across block edges",
                      {{kBlock - 10, 20},
                       {kBlock - 30, 20},
                       {kBlock + 10, 100},
                       {2 * kBlock - 1, 2},
                       {kBlock - 10, 20},
                       {0, 1},
                       {size - 1, 10},
                       {size, 10},
                       {size + 10, 10}}});
  patterns.push_back({"one large read", {{17, static_cast<uint32_t>(2 * kBlock)}, {3, 4}}});

  for (const auto& [name, reads] : patterns) {
    const Handle handle = OpenFile("C:\\BIG.EXE");
    for (const auto& [offset, count] : reads) {
      ASSERT_EQ(ReadAt(handle, offset, count), Slice(file, offset, count))
          << name << " at " << offset << " for " << count;
    }
    // The file pointer moved on by what each read delivered.
    int64_t position = 0;
    ASSERT_EQ(dos_->Seek(handle, 0, SeekFrom::Current, position), kOk);
    const auto& [offset, count] = reads.back();
    EXPECT_EQ(position, offset + static_cast<int64_t>(Slice(file, offset, count).size())) << name;
    dos_->Close(handle);
  }
}

// Backwards through a file whose upper part the host has not in its cache:
// the first block read back then comes partly from the cache and partly from
// the disk, and each read still gives its full count.
TEST_F(ReadAheadTest, BackwardReadsOverAnUncachedUpperPartGiveTheirFullCount) {
  const int64_t size = 3 * kBlock + 1234;
  const int64_t cachedTo = size - 512 * 1024;
  const Bytes file = Pattern(static_cast<size_t>(size), 11);
  const fs::path path = drives_.Root() / "BIG.EXE";
  WriteFile(path, file);
  {
    // Out of the cache whole, then the lower part read back in, and no more.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(fdatasync(descriptor), 0);
    posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
    posix_fadvise(descriptor, 0, 0, POSIX_FADV_RANDOM);  // no read-ahead of the host's
    Bytes lower(static_cast<size_t>(cachedTo));
    size_t got = 0;
    ASSERT_EQ(platform::posix::ReadFully(descriptor, 0, lower.data(), lower.size(), got), 0);
    uint8_t probe[4096];
    iovec part{probe, sizeof probe};
    const bool dropped = preadv2(descriptor, &part, 1, size - 4096, RWF_NOWAIT) < 0;
    close(descriptor);
    if (!dropped) GTEST_SKIP() << "the host keeps the file in its cache";
  }
  const Handle handle = OpenFile("C:\\BIG.EXE");
  int64_t p = size - 4096;
  uint32_t count = 4096;
  for (;;) {
    ASSERT_EQ(ReadAt(handle, p, count), Slice(file, p, count)) << "at " << p << " for " << count;
    if (p == 0) break;
    const int64_t next = std::max<int64_t>(p - 4090, 0);
    count = static_cast<uint32_t>(p - next);
    p = next;
  }
  dos_->Close(handle);
}

TEST_F(ReadAheadTest, WritesAndOutsideChangesAreNeverHidden) {
  const int64_t size = 2 * kBlock;
  const fs::path host = drives_.Root() / "ZOV.EXE";
  WriteFile(host, Bytes(static_cast<size_t>(size), 'a'));
  const Handle reader = OpenFile("C:\\ZOV.EXE");
  const Handle writer = OpenFile("C:\\ZOV.EXE", Access::ReadWrite);

  // A backwards read fills a block below; the next windows come from it.
  ASSERT_EQ(ReadAt(reader, size - 100, 100), Bytes(100, 'a'));
  ASSERT_EQ(ReadAt(reader, size - 200, 100), Bytes(100, 'a'));

  // Written through another handle: the reader sees it in the block it holds.
  int64_t reached = 0;
  uint32_t written = 0;
  ASSERT_EQ(dos_->Seek(writer, size - 300, SeekFrom::Start, reached), kOk);
  ASSERT_EQ(dos_->Write(writer, Bytes(100, 'w').data(), 100, written), kOk);
  EXPECT_EQ(ReadAt(reader, size - 300, 100), Bytes(100, 'w'));

  // Changed from outside after being read: reading the same bytes again,
  // as a check before a store does, sees the change.
  ASSERT_EQ(ReadAt(reader, size - 400, 100), Bytes(100, 'a'));
  {
    std::fstream out(host, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(size - 400);
    out.write("XXXXXXXXXX", 10);
  }
  Bytes expected(100, 'a');
  std::fill_n(expected.begin(), 10, 'X');
  EXPECT_EQ(ReadAt(reader, size - 400, 100), expected);

  // Cut short by Create through this DOS: nothing held of the old bytes comes back.
  ASSERT_EQ(ReadAt(reader, size - 500, 100), Bytes(100, 'a'));
  Handle created = -1;
  ASSERT_EQ(dos_->Create("C:\\ZOV.EXE", created), kOk);
  EXPECT_EQ(ReadAt(reader, size - 600, 100), Bytes());
  for (const Handle handle : {reader, writer, created}) dos_->Close(handle);
}

// The bytes this process has read from files so far, as the host counts them.
int64_t BytesReadByThisProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

// A copy reads one file and writes another in small steps: the writes must
// not throw away what is read ahead of the other file, or every small read
// would read a whole block again.
TEST_F(ReadAheadTest, ACopyReadsItsSourceOnceWhileWritingAnotherFile) {
  if (BytesReadByThisProcess() < 0) GTEST_SKIP() << "the host does not count the bytes read";
  const size_t size = 4 * ReadAhead::kBlockSize + 100;
  const Bytes source = Pattern(size, 11);
  WriteFile(drives_.Root() / "SOURCE.DAT", source);
  const Handle from = OpenFile("C:\\SOURCE.DAT");
  Handle to = -1;
  ASSERT_EQ(dos_->Create("C:\\COPY.DAT", to), kOk);

  const int64_t before = BytesReadByThisProcess();
  Bytes chunk(4096);
  for (;;) {
    uint32_t got = 0, written = 0;
    ASSERT_EQ(dos_->Read(from, chunk.data(), 4096, got), kOk);
    if (got == 0) break;
    ASSERT_EQ(dos_->Write(to, chunk.data(), got, written), kOk);
  }
  const int64_t read = BytesReadByThisProcess() - before;
  dos_->Close(from);
  dos_->Close(to);
  EXPECT_EQ(testing_support::ReadFile(drives_.Root() / "COPY.DAT"), source);
  EXPECT_LT(read, static_cast<int64_t>(2 * size)) << "bytes read for a copy of " << size;
}

TEST_F(ReadAheadTest, WritingMovesThePointerAndSeeksFollowTheHostsRules) {
  Handle handle = -1;
  ASSERT_EQ(dos_->Create("C:\\NEW.DAT", handle), kOk);
  uint32_t written = 0;
  int64_t position = 0;
  ASSERT_EQ(dos_->Write(handle, "hello", 5, written), kOk);
  ASSERT_EQ(dos_->Seek(handle, 0, SeekFrom::Current, position), kOk);
  EXPECT_EQ(position, 5);
  // Beyond the end a write leaves a gap of zeros, as on DOS.
  ASSERT_EQ(dos_->Seek(handle, 3, SeekFrom::End, position), kOk);
  EXPECT_EQ(position, 8);
  ASSERT_EQ(dos_->Write(handle, "!", 1, written), kOk);
  EXPECT_EQ(testing_support::ReadFile(drives_.Root() / "NEW.DAT"),
            (Bytes{'h', 'e', 'l', 'l', 'o', 0, 0, 0, '!'}));
  EXPECT_EQ(dos_->Seek(handle, -10, SeekFrom::End, position), kInvalidFunction);
  EXPECT_EQ(dos_->Seek(handle, -1, SeekFrom::Current, position), kOk);
  EXPECT_EQ(position, 8);
  EXPECT_NE(dos_->Seek(handle, INT64_MAX, SeekFrom::Current, position), kOk);
  EXPECT_EQ(position, 8);
  dos_->Close(handle);
}

}  // namespace
}  // namespace dos
