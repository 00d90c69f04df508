/*
 * Checks the scripted console that stands in for a real one in the other tests. Keys are queued
 * beforehand and handed out in order; key reads, waits, pauses and beeps are recorded as events,
 * each with the screen last presented and a virtual time. Presenting a frame makes no event of its
 * own but sets what the following events show.
 */
#include "screen/headless_console.h"

#include <gtest/gtest.h>

namespace screen {
namespace {

using EventKind = HeadlessConsole::EventKind;

TEST(HeadlessConsoleTest, DeliversScriptedKeysInOrder) {
  HeadlessConsole console;
  console.PushKeys("Yn");
  console.PushExtended(scan::kF1);
  // A character above 0x7F with scan code 0 stays a character and is not taken for an extended
  // key.
  console.PushKey(KeyPress{0x85, 0});
  console.PushCtrlBreak();
  EXPECT_EQ(console.KeysLeft(), 5u);
  EXPECT_TRUE(console.KeyAvailable());
  EXPECT_EQ(console.ReadKey(), (KeyPress{'Y', 0}));
  EXPECT_EQ(console.ReadKey(), (KeyPress{'n', 0}));
  EXPECT_EQ(console.ReadKey(), (KeyPress{0, scan::kF1}));
  EXPECT_EQ(console.ReadKey(), (KeyPress{0x85, 0}));
  EXPECT_TRUE(console.ReadKey().ctrlBreak);
  EXPECT_FALSE(console.KeyAvailable());
}

TEST(HeadlessConsoleTest, RunningOutOfKeysThrowsAfterRecordingTheWait) {
  HeadlessConsole console;
  VideoMemory video;
  video.At(1, 1).ch = 'Q';
  console.Present(video, CursorState{}, true);
  // The event is recorded before the throw, so a test can still see what was on the screen when
  // the keys ran out.
  EXPECT_THROW(console.ReadKey(), HeadlessConsole::OutOfKeys);
  EXPECT_THROW(console.WaitForKey(), HeadlessConsole::OutOfKeys);
  ASSERT_EQ(console.Events().size(), 2u);
  EXPECT_EQ(console.Events()[0].kind, EventKind::KeyRead);
  EXPECT_EQ(console.Events()[1].kind, EventKind::KeyWait);
  EXPECT_EQ(console.Events()[0].screen.Text(1, 1, 1), "Q");
}

TEST(HeadlessConsoleTest, WaitForKeyLeavesTheKeyAndFlushEmptiesTheBuffer) {
  HeadlessConsole console;
  console.PushKeys("ab");
  // Waiting returns at once when a key is there and doesn't take it: both keys are still counted.
  console.WaitForKey();
  EXPECT_EQ(console.KeysLeft(), 2u);
  EXPECT_EQ(console.Events().back().kind, EventKind::KeyWait);
  console.FlushKeys();
  EXPECT_FALSE(console.KeyAvailable());
}

TEST(HeadlessConsoleTest, EventsKeepTheScreenAsLastPresentedAndTheVirtualTime) {
  HeadlessConsole console;
  VideoMemory first, second;
  first.At(5, 5) = Cell{'1', 0x1F};
  second.At(5, 5) = Cell{'2', 0x2F};

  console.Present(first, CursorState{3, 4, CursorShape::Hidden}, false);
  // No real time passes; the clock moves on by the length of the pause.
  console.Pause(3000);
  console.Present(second, CursorState{7, 8, CursorShape::Normal}, true);
  console.Beep(700, 100);
  console.PushKeys("x");
  console.ReadKey();

  const auto& events = console.Events();
  // Two frames were presented as well, but only the pause, the beep and the key read count.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, EventKind::Pause);
  EXPECT_EQ(events[0].ms, 3000);
  EXPECT_EQ(events[0].time, 0u);  // when the pause began
  EXPECT_TRUE(events[0].screen == first);
  EXPECT_EQ(events[0].cursor.col, 3);
  EXPECT_EQ(events[0].cursor.shape, CursorShape::Hidden);
  EXPECT_FALSE(events[0].blink);

  EXPECT_EQ(events[1].kind, EventKind::Beep);
  EXPECT_EQ(events[1].hz, 700);
  EXPECT_EQ(events[1].ms, 100);
  // The beep starts when the pause ends, at 3000, and its own 100 ms put the key read at 3100.
  // Reading a waiting key takes no time.
  EXPECT_EQ(events[1].time, 3000u);
  EXPECT_TRUE(events[1].screen == second);

  EXPECT_EQ(events[2].kind, EventKind::KeyRead);
  EXPECT_EQ(events[2].time, 3100u);
  EXPECT_EQ(events[2].cursor.row, 8);
  EXPECT_TRUE(events[2].blink);
  EXPECT_EQ(console.Now(), 3100u);

  EXPECT_TRUE(console.Shown() == second);
  console.ClearEvents();
  EXPECT_TRUE(console.Events().empty());
}

}  // namespace
}  // namespace screen
