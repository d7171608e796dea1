#pragma once
// The stand-in's font: DejaVu Sans, regular and bold, through FreeType, anti-aliased, and the
// symbol face's pictograms drawn as shapes. Glyphs are rendered once per (height, weight,
// character) and kept; one lock guards FreeType and the cache, held for one text operation at a
// time (a FontSession), so any thread may measure or draw.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>
#include <vector>

#include "agente/ui/display_list.h"

namespace tavelo::agente::ui {

// One character's picture: coverage rows placed at (x, y) from the pen position and the top of
// its line, and how far the pen moves on.
struct Glyph {
  int x = 0, y = 0, width = 0, height = 0;
  int advance = 0;
  std::vector<std::uint8_t> coverage;
};

struct LineMetrics {
  int ascent = 0, descent = 0;
  int height() const { return ascent + descent; }
};

class GlyphCache {
 public:
  // The process's one cache; its font files are opened on first use.
  static GlyphCache& shared();
  GlyphCache();
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // False when the font files are missing: callers then draw blocks, as without a font.
  bool available() const { return faces_[0] != nullptr; }

 private:
  friend class FontSession;
  using Key = std::tuple<int, bool, bool, char32_t>;  // height, bold, symbol, character

  std::mutex mu_;
  void* library_ = nullptr;                 // FT_Library
  void* faces_[2] = {nullptr, nullptr};     // FT_Face: regular, bold (bold falls back to regular)
  std::map<Key, Glyph> glyphs_;
  std::map<std::pair<int, bool>, LineMetrics> metrics_;
};

// The cache for one text operation, under its lock. A glyph reference is good until the next
// call on the session (the cache may start afresh when it grows past its bound).
class FontSession {
 public:
  explicit FontSession(GlyphCache& cache = GlyphCache::shared()) : cache_(cache), lock_(cache.mu_) {}

  bool available() const { return cache_.available(); }
  LineMetrics metrics(const Font& font);
  const Glyph& glyph(const Font& font, char32_t c);
  // The sum of the advances of the text's characters.
  int width(std::string_view text, const Font& font);

 private:
  void select(const Font& font);
  Glyph render(const Font& font, char32_t c);

  GlyphCache& cache_;
  std::lock_guard<std::mutex> lock_;
};

// Calls `each` with every code point of UTF-8 `text`; a malformed byte is U+FFFD.
template <class F>
void forEachCodePoint(std::string_view text, F&& each);

char32_t codePointAt(std::string_view text, std::size_t i, std::size_t& length);

template <class F>
void forEachCodePoint(std::string_view text, F&& each) {
  for (std::size_t i = 0, n = 0; i < text.size(); i += n) each(codePointAt(text, i, n));
}

}  // namespace tavelo::agente::ui
