// The handle table every host's Dos keeps: handles as DOS gives them, and
// files closed by whoever holds them last.
#include "dos/handle_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace dos {
namespace {

// A file that only records that it ended, and how.
class EndingFile : public HostFile {
 public:
  // Keeps a reference to the list, so the list must outlive the file. Ids must be above zero,
  // because the sign tells the two ways of ending apart.
  EndingFile(std::vector<int>& ended, int id) : ended_(ended), id_(id) {}
  ~EndingFile() override {
    // A file destroyed without Close leaves its negated id; one that was closed adds nothing more
    // here.
    if (!closed_) ended_.push_back(-id_);
  }
  ErrorCode Read(void*, uint32_t, uint32_t&) override { return kOk; }
  ErrorCode Write(const void*, uint32_t, uint32_t&) override { return kOk; }
  ErrorCode Seek(int64_t, SeekFrom, int64_t&) override { return kOk; }
  ErrorCode Commit() override { return kOk; }
  ErrorCode Lock() override { return kOk; }
  ErrorCode Unlock() override { return kOk; }
  ErrorCode GetStamp(uint32_t&) override { return kOk; }
  ErrorCode SetStamp(uint32_t) override { return kOk; }
  ErrorCode Identify(FileIdentity&) override { return kOk; }
  ErrorCode GetExecutable(bool&) override { return kOk; }
  ErrorCode SetExecutable(bool) override { return kOk; }
  ErrorCode Close() override {
    closed_ = true;
    ended_.push_back(id_);
    return kOk;
  }

 private:
  std::vector<int>& ended_;
  int id_;
  bool closed_ = false;
};

TEST(HandleTableTest, GivesTheLowestFreeHandleFromFiveOn) {
  std::vector<int> ended;
  HandleTable table;
  EXPECT_EQ(table.Add(std::make_unique<EndingFile>(ended, 1), false), 5);
  EXPECT_EQ(table.Add(std::make_unique<EndingFile>(ended, 2), true), 6);
  EXPECT_EQ(table.Add(std::make_unique<EndingFile>(ended, 3), false), 7);
  // The entry taken is a temporary, so file 2 is destroyed within this statement. What matters
  // here is that handle 6 is free again: the next Add fills that gap, and the one after it goes on
  // at 8.
  ASSERT_TRUE(table.Take(6));
  EXPECT_EQ(table.Add(std::make_unique<EndingFile>(ended, 4), false), 6);
  EXPECT_EQ(table.Add(std::make_unique<EndingFile>(ended, 5), false), 8);
}

TEST(HandleTableTest, FindsOnlyOpenHandlesWithWhatTheyWereOpenedWith) {
  // Declared before the table so that it is destroyed after it: files still in the table write to
  // this list from their destructors.
  std::vector<int> ended;
  HandleTable table;
  const Handle handle = table.Add(std::make_unique<EndingFile>(ended, 1), true);
  HandleTable::Entry* entry = table.Find(handle);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->readOnlyDrive);
  EXPECT_EQ(entry->stamp, std::nullopt);
  // With handle 5 open, these are two numbers below the first one given, the next one not yet
  // given, and a negative one.
  for (const Handle other : {0, 4, handle + 1, -1}) EXPECT_EQ(table.Find(other), nullptr) << other;
  std::optional<HandleTable::Entry> taken = table.Take(handle);
  ASSERT_TRUE(taken);
  EXPECT_EQ(table.Find(handle), nullptr);
  EXPECT_FALSE(table.Take(handle));
  // The file now belongs to the taken entry. The single 1 in the list shows that Take itself
  // neither closed nor destroyed it.
  EXPECT_EQ(taken->file->Close(), kOk);
  EXPECT_EQ(ended, std::vector<int>{1});
}

TEST(HandleTableTest, FilesStillHeldWhenItEndsAreEndedByTheirDestructors) {
  std::vector<int> ended;
  {
    // The inner scope ends the table before the list is checked.
    HandleTable table;
    table.Add(std::make_unique<EndingFile>(ended, 1), false);
    table.Add(std::make_unique<EndingFile>(ended, 2), false);
    int visited = 0;
    table.ForEach([&](HostFile&) { ++visited; });
    EXPECT_EQ(visited, 2);
    EXPECT_TRUE(ended.empty());
  }
  // The order in which the table destroys its files is left open, so the ids are sorted first: -2
  // comes before -1.
  std::sort(ended.begin(), ended.end());
  EXPECT_EQ(ended, (std::vector<int>{-2, -1})) << "both, in any order, and neither by Close";
}

}  // namespace
}  // namespace dos
