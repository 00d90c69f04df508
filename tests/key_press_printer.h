// Keys in a test's failure output: "{ch 0x61, scan 0x1E}".
#pragma once

#include <cstdio>
#include <ostream>

#include "screen/key_press.h"

namespace screen {

inline std::ostream& operator<<(std::ostream& out, const KeyPress& key) {
  char text[48];
  std::snprintf(text, sizeof text, "{ch 0x%02X, scan 0x%02X%s}", key.ch, key.scan,
                key.ctrlBreak ? ", Ctrl-Break" : "");
  return out << text;
}

}  // namespace screen
