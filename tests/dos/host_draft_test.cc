// The decisions of a draft between its host's calls, on a host whose writes
// stop short (as a real disk's seldom do) or fail part way.
#include "dos/host_draft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace dos {
namespace {

using Outcome = DraftCalls::Outcome;

// A draft kept in memory: each write stores at most chunk bytes, and none
// past room; placed holds what was renamed over the target.
struct Disk {
  size_t chunk = 0;
  size_t room = 0;
  std::string draft;
  std::string placed;
  bool deleted = false;
};

class ShortCalls : public DraftCalls {
 public:
  explicit ShortCalls(Disk& disk) : disk_(disk) {}
  bool NamesAFolder(std::string_view) const override { return false; }
  Outcome OpenFolder(const std::string&) override { return Outcome::Done; }
  Outcome LookAtTarget(const std::string&, const std::string&, HostFileType&) override {
    return Outcome::Missing;
  }
  Outcome Create(const std::string&, const std::string&) override { return Outcome::Done; }
  size_t WriteAt(uint64_t offset, std::string_view bytes) override {
    const size_t n =
        std::min({bytes.size(), disk_.chunk, disk_.room - std::min(disk_.room, offset)});
    if (disk_.draft.size() < offset + n) disk_.draft.resize(offset + n, '?');
    disk_.draft.replace(offset, n, bytes.substr(0, n));
    return n;
  }
  bool Cut(uint64_t size) override {
    disk_.draft.resize(size);
    return true;
  }
  bool Flush() override { return true; }
  bool IsStillNamed() override { return true; }
  bool Rename() override {
    disk_.placed = disk_.draft;
    return true;
  }
  void Delete() override { disk_.deleted = true; }
  std::string Reason() const override { return "the disk is full"; }

 private:
  Disk& disk_;
};

TEST(HostDraft, ShortWritesGoOnWhereTheyStoppedAndAFullDiskFailsTheWrite) {
  const std::string first = "install = yes\ndrive = C\n", second = "install = no\n";
  const struct {
    size_t chunk;
    size_t room;
    std::string error;  // empty: written and placed
  } cases[] = {
      {1, 100, ""},
      {5, 100, ""},
      {1000, 100, ""},
      {5, 20, "cannot write it (the disk is full)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chunk);
    Disk disk;
    disk.chunk = c.chunk;
    disk.room = c.room;
    std::string error;
    auto draft = MakeDraft("site.ans", "/", std::make_unique<ShortCalls>(disk), error);
    ASSERT_NE(draft, nullptr) << error;
    const bool written = draft->Write(first, error) && draft->Write(second, error);
    EXPECT_EQ(written, c.error.empty());
    EXPECT_EQ(error, c.error);
    if (written) {
      EXPECT_EQ(disk.draft, second) << "nothing of the first is left";
      EXPECT_TRUE(draft->Place(error)) << error;
      EXPECT_FALSE(draft->Write(first, error)) << "a placed draft is written no more";
    }
    draft.reset();
    EXPECT_EQ(disk.placed, written ? second : "");
    EXPECT_EQ(disk.deleted, !written);
  }
}

}  // namespace
}  // namespace dos
