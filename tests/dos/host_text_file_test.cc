// The decisions of reading a host's text file between its calls, on a host
// whose file grows after its size was looked at or fails part way, as a real
// file cannot be made to do at the right moment.
#include "dos/host_text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace dos {
namespace {

// A regular file that says it holds shown bytes and gives whole bytes, at
// most chunk at a time, failing once failAt bytes were given.
class GrowingFile : public TextFileCalls {
 public:
  GrowingFile(std::uintmax_t shown, size_t whole, size_t chunk, size_t failAt)
      : shown_(shown), whole_(whole), chunk_(chunk), failAt_(failAt) {}
  bool Open(const std::string&) override { return true; }
  bool Look(HostFileType& type, std::uintmax_t& size) override {
    type = HostFileType::Regular;
    size = shown_;
    return true;
  }
  bool Read(char* buffer, size_t size, size_t& got) override {
    if (given_ >= failAt_) return false;
    got = std::min({size, chunk_, whole_ - given_});
    std::memset(buffer, '#', got);
    given_ += got;
    return true;
  }
  std::string Reason() const override { return "the disk reported an input/output error"; }

 private:
  std::uintmax_t shown_;
  size_t whole_, chunk_, failAt_, given_ = 0;
};

TEST(HostTextFile, TakesWhatTheReadsGiveUpToOneMebibyteWhateverTheSizeLookedAtSaid) {
  constexpr size_t kMax = kHostTextFileMaxSize, kNever = ~size_t{0};
  const struct {
    std::uintmax_t shown;
    size_t whole, chunk, failAt;
    std::string error;  // empty: the whole taken
  } cases[] = {
      {10, 10, 3, kNever, ""},
      {0, kMax, 4096, kNever, ""},
      {10, kMax + 1, 4096, kNever, "is larger than 1 MiB"},
      {10, 100 * kMax, 1 << 20, kNever, "is larger than 1 MiB"},
      {kMax + 1, 10, 3, kNever, "is larger than 1 MiB"},
      {10, 10, 3, 6, "cannot read it (the disk reported an input/output error)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.whole);
    GrowingFile file(c.shown, c.whole, c.chunk, c.failAt);
    std::string text = "before", error;
    EXPECT_EQ(ReadTextFile(file, "site.ans", text, error), c.error.empty());
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(text, c.error.empty() ? std::string(c.whole, '#') : "before");
  }
}

}  // namespace
}  // namespace dos
