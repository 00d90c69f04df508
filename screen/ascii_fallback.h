// What a display without a code-page-437 glyph shows in its place: frames of
// + - |, shades and blocks of #, arrows of < > ^ v, dots of '.', blanks of
// ' ', and '?' for every other glyph.
#pragma once

#include <cstdint>

namespace screen {

char AsciiFallback(uint8_t code);

}  // namespace screen
