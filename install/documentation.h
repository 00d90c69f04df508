// The documentation viewer of the installer: README.DOC of TargetDir, shown
// read-only in a framed window over the whole screen until Esc.
#pragma once

#include <cstdint>

#include "install/installer.h"
#include "screen/file_viewer.h"

namespace install {

// The memory the viewer may use for its pages of the file.
inline constexpr uint32_t ViewerMemoryLimit = 64 * screen::FileViewer::kPageSize;

// Shows README.DOC and returns when the user quits, with the installer's
// screen as it was before. When the viewer cannot be had (memoryLimit below two
// pages) or the file is missing, unreadable or empty, it writes the reason on
// row 4 of MessageWindow instead and returns at once.
void ShowDocumentation(Installer& installer, uint32_t memoryLimit = ViewerMemoryLimit);

}  // namespace install
