/*
 * Prints the current text attribute as two overlapping windows are drawn and erased, and the
 * attribute and area left by an installer run on three keys. Nothing is asserted, so the output
 * must be read by eye.
 */
#include <gtest/gtest.h>
#include "install_run.h"
#include "screen/window.h"
namespace install_test {
TEST(Dbg, B) {
  screen::HeadlessConsole console; screen::Screen screen(console);
  screen::ColorSet c; c.text = {0x3E, 7};
  screen::Window a(screen), b(screen);
  a.Init(2,2,79,24,c); a.Draw();
  printf("after a draw attr %x\n", screen.TextAttr());
  c.text = {0x8F, 7};
  b.Init(6,10,74,15,c); b.AddShadow(); b.Draw();
  printf("after b draw attr %x\n", screen.TextAttr());
  // Erased in reverse order of drawing, since b lies over a.
  b.Erase();
  printf("after b erase attr %x\n", screen.TextAttr());
  a.Erase();
  printf("after a erase attr %x\n", screen.TextAttr());
}
TEST(Dbg, A) {
  InstallRun run;
  bool ended = run.Run("YYN");
  printf("ended %d attr %x area %d %d %d %d\n", ended, run.screen.TextAttr(), run.screen.Area().left, run.screen.Area().top, run.screen.Area().right, run.screen.Area().bottom);
}
}
