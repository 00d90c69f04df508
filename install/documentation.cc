/*
 * Shows the manual through a screen::FileViewer in stages that each need the one before: give it
 * its window and memory, open the file, then process input until it reports quitting or an error.
 * A failure in the first two leaves its reason in the message window and returns normally, so the
 * caller carries on.
 */
#include "install/documentation.h"

#include "install/file_copier.h"

namespace install {
namespace {

constexpr uint8_t kFailureAttr = 0x84;
constexpr int kFailureRow = 4;

// Code page 437: 0xF0 triple bar, 0x10 and 0x11 triangles, 0x1B 0x18 0x1A
// 0x19 the arrows left, up, right and down.
constexpr char kTitle[] = "\xF0  Dovrin Phone Documentation  \xF0";
constexpr char kScrollHint[] = "\x10 \x1B\x18\x1A\x19 or PgUp/PgDown to scroll file \x11";
constexpr char kEscHint[] = "\x10 <ESC> to exit \x11";

}  // namespace

void ShowDocumentation(Installer& in, uint32_t memoryLimit) {
  // Set before Init, which takes these colours; the change stays in the Installer after the
  // return.
  in.InstallerColors.text = {0x8F, 0x70};
  screen::FileViewer viewer(in.screen, in.dos);
  if (!viewer.Init(2, 2, screen::ScreenCols - 1, screen::ScreenRows - 1, in.InstallerColors,
                   memoryLimit)) {
    in.ClearWindow();
    in.WriteCentred("Unable to open README.DOC! Aborting file browse...", kFailureRow,
                    kFailureAttr);
    return;
  }
  viewer.AddHeader(kTitle, screen::HeaderPos::TopCentre);
  viewer.AddHeader(kScrollHint, screen::HeaderPos::BottomRight);
  viewer.AddHeader(kEscHint, screen::HeaderPos::BottomLeft);

  viewer.OpenFile(JoinToTarget(in.TargetDir, "README.DOC"));
  // OpenFile's result is taken here, before the loop can work on a file that did not open.
  if (viewer.TakeError() != 0) {
    in.ClearWindow();
    in.WriteCentred("Failed to find README.DOC. Aborting file browse...", kFailureRow,
                    kFailureAttr);
    return;
  }
  viewer.AddScrollBar(1, 100);
  do {
    viewer.Process();
  } while (viewer.LastCommand() != screen::FileViewer::kCommandQuit &&
           viewer.LastCommand() != screen::FileViewer::kCommandError);
  viewer.Erase();
}

}  // namespace install
