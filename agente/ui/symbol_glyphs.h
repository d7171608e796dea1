#pragma once
// The symbol face's pictograms (lock, warning, check mark...), drawn as a few strokes and shapes:
// the stand-in has no such font. Anti-aliased coverage, row by row.
#include <cstdint>
#include <vector>

namespace tavelo::agente::ui {

// Coverage (0..255) of a size × size square showing the pictogram of `code`; a code point
// without a drawing shows an outlined square, as a missing glyph would.
std::vector<std::uint8_t> drawSymbol(char32_t code, int size);

}  // namespace tavelo::agente::ui
