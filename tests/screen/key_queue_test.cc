/*
 * Exercises a queue between the arrival of keys and their reading: Accept puts a key in, Ready
 * tells whether one may be read and Take removes the oldest. A hold hides the waiting keys and
 * drops new ones, except Ctrl-Break, which replaces them. After a hang-up the waiting keys can
 * still be read, then Ctrl-Break follows without end.
 */
#include "screen/key_queue.h"

#include <gtest/gtest.h>

#include "key_press_printer.h"

namespace screen {

namespace {

constexpr KeyPress kA{'a', 0}, kB{'b', 0}, kF1{0, scan::kF1};
constexpr KeyPress kBreak = KeyQueue::kCtrlBreak;

TEST(KeyQueueTest, KeysComeOutInTheOrderTheyCame) {
  KeyQueue keys;
  EXPECT_FALSE(keys.Ready());
  for (const KeyPress& key : {kA, kF1, kB}) keys.Accept(key);
  for (const KeyPress& key : {kA, kF1, kB}) {
    ASSERT_TRUE(keys.Ready());
    EXPECT_EQ(keys.Take(), key);
  }
  EXPECT_FALSE(keys.Ready());

  keys.Accept(kA);
  keys.Accept(kB);
  keys.Clear();
  EXPECT_FALSE(keys.Ready());
}

TEST(KeyQueueTest, WhileHeldTypedKeysAreDroppedAndThoseFromBeforeWait) {
  KeyQueue keys;
  keys.Accept(kA);
  keys.Hold(true);
  EXPECT_FALSE(keys.Ready()) << "a key from before is read while the notice stands";
  keys.Accept(kB);
  keys.Accept(kF1);
  keys.Hold(false);
  ASSERT_TRUE(keys.Ready());
  EXPECT_EQ(keys.Take(), kA);
  EXPECT_FALSE(keys.Ready()) << "a key typed under the notice was kept";
}

TEST(KeyQueueTest, CtrlBreakWhileHeldTakesThePlaceOfEveryKeyWaiting) {
  KeyQueue keys;
  keys.Accept(kA);
  keys.Hold(true);
  keys.Accept(kBreak);
  ASSERT_TRUE(keys.Ready());
  EXPECT_EQ(keys.Take(), kBreak);
  EXPECT_FALSE(keys.Ready());
  // Released before asking again, since the hold itself would hide a leftover kA.
  keys.Hold(false);
  EXPECT_FALSE(keys.Ready()) << "a key from before the Ctrl-Break stayed";
}

TEST(KeyQueueTest, OnceHungUpTheKeysLeftComeAndThenCtrlBreakForEver) {
  KeyQueue keys;
  keys.Accept(kA);
  keys.HangUp();
  EXPECT_TRUE(keys.HungUp());
  EXPECT_EQ(keys.Take(), kA);
  // Several rounds show that Take does not use this Ctrl-Break up.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(keys.Ready());
    EXPECT_EQ(keys.Take(), kBreak);
  }
  keys.Hold(true);
  EXPECT_TRUE(keys.Ready()) << "a wait under the notice would last for ever";
}

}  // namespace
}  // namespace screen
