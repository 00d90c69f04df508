// Direct reads of parts of a file, and the way back to reads through the page
// cache where a file system takes a direct open but refuses the reads (as
// some network and stacked file systems do): no file system of a test
// machine does that, so the direct reads are made faulty through the
// reader's seam for them.
#include "platform/posix/direct_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "disk_temp_dir.h"
#include "test_helpers.h"

namespace platform::posix {
namespace {

using testing_support::Bytes;

int directCalls = 0;
int refusal = 0;  // the errno every direct read fails with; 0: none fails

int FaultyDirectRead(int descriptor, int64_t offset, void* buffer, size_t count, size_t& got) {
  ++directCalls;
  if (refusal != 0) {
    got = 0;
    return refusal;
  }
  return ReadFully(descriptor, offset, buffer, count, got);
}

class DirectReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directCalls = 0;
    refusal = 0;
    for (size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<uint8_t>(i * 7 + i / 251);
    testing_support::WriteFile(path_, bytes_);
    descriptor_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor_, 0);
  }
  void TearDown() override {
    if (descriptor_ >= 0) close(descriptor_);
  }

  // Reads [offset, offset + count) and checks the bytes against the file's.
  void ExpectRead(DirectReader& reader, int64_t offset, size_t count) {
    uint8_t* read = nullptr;
    size_t got = 0;
    ASSERT_EQ(reader.Read(offset, count, 5, read, got), 0);
    const size_t inFile = std::min(count, bytes_.size() - static_cast<size_t>(offset));
    ASSERT_EQ(got, inFile);
    EXPECT_EQ(std::memcmp(read, bytes_.data() + offset, got), 0) << "at " << offset;
  }

  testing_support::DiskTempDir dir_;
  const std::filesystem::path path_ = dir_ / "PART.BIN";
  Bytes bytes_ = Bytes(3 * 65536 + 1234);
  int descriptor_ = -1;
};

TEST_F(DirectReaderTest, PartsOffTheAlignmentAndPastTheEndReadAsTheFileHoldsThem) {
  DirectReader reader(descriptor_, 65536, FaultyDirectRead);
  ExpectRead(reader, 2 * 65536 + 3, 65536);  // runs past the end
  ExpectRead(reader, 4095, 65536);
  ExpectRead(reader, 0, 1);
}

TEST_F(DirectReaderTest, ReadsTheFileSystemRefusesGoThroughTheCache) {
  refusal = EINVAL;
  DirectReader reader(descriptor_, 65536, FaultyDirectRead);
  ExpectRead(reader, 65536 + 17, 4000);
  if (directCalls == 0) GTEST_SKIP() << "this file system refuses direct opens already";
  EXPECT_EQ(directCalls, 1);
  ExpectRead(reader, 3, 65536);
  ExpectRead(reader, 2 * 65536, 65536);
  EXPECT_EQ(directCalls, 1) << "a file system that refused once is not asked again";
}

// Any other error is the file's, not the file system's: it is reported, not
// hidden by a second read through the cache.
TEST_F(DirectReaderTest, AnErrorOfTheDiskIsReported) {
  refusal = EIO;
  DirectReader reader(descriptor_, 65536, FaultyDirectRead);
  uint8_t* read = nullptr;
  size_t got = 0;
  const int error = reader.Read(4096, 8192, 5, read, got);
  if (directCalls == 0) GTEST_SKIP() << "this file system refuses direct opens already";
  EXPECT_EQ(error, EIO);
}

}  // namespace
}  // namespace platform::posix
