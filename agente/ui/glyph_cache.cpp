#include "agente/ui/glyph_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "agente/ui/symbol_glyphs.h"
#include "base/utf8.h"

namespace tavelo::agente::ui {

namespace {

// fonts-dejavu-core's files (Bitstream Vera licence, free to use and ship).
constexpr const char* kRegularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Bounds that keep a stray size or a text of every character from growing without end.
constexpr int kMaxHeight = 400;
constexpr std::size_t kMaxGlyphs = 20000;

int clampedHeight(const Font& font) { return std::clamp(font.h, 1, kMaxHeight); }
bool isBold(const Font& font) { return font.weight >= 600; }
bool isSymbol(const Font& font) { return font.face == kSymbolFace; }

FT_Face faceOf(void* const faces[2], bool bold) {
  return static_cast<FT_Face>(bold && faces[1] ? faces[1] : faces[0]);
}

}  // namespace

GlyphCache& GlyphCache::shared() {
  static GlyphCache cache;
  return cache;
}

GlyphCache::GlyphCache() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return;
  library_ = library;
  const char* files[2] = {kRegularFile, kBoldFile};
  for (int i = 0; i < 2; ++i) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, files[i], 0, &face) == 0) faces_[i] = face;
  }
  if (!faces_[0] && faces_[1]) std::swap(faces_[0], faces_[1]);
}

GlyphCache::~GlyphCache() {
  for (void* face : faces_)
    if (face) FT_Done_Face(static_cast<FT_Face>(face));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

char32_t codePointAt(std::string_view text, std::size_t i, std::size_t& length) {
  length = utf8SequenceLength(text, i);
  if (length == 0) {
    length = 1;
    return 0xFFFD;
  }
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  if (length == 1) return byte(0);
  char32_t c = byte(0) & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (byte(k) & 0x3F);
  return c;
}

void FontSession::select(const Font& font) {
  FT_Set_Pixel_Sizes(faceOf(cache_.faces_, isBold(font)), 0, FT_UInt(clampedHeight(font)));
}

LineMetrics FontSession::metrics(const Font& font) {
  const auto key = std::make_pair(clampedHeight(font), isBold(font));
  if (auto it = cache_.metrics_.find(key); it != cache_.metrics_.end()) return it->second;
  if (!available()) return {};
  select(font);
  const FT_Size_Metrics& m = faceOf(cache_.faces_, key.second)->size->metrics;
  LineMetrics lm{int((m.ascender + 63) >> 6), int((-m.descender + 63) >> 6)};
  cache_.metrics_.emplace(key, lm);
  return lm;
}

// A pictogram fills a square of the font's height, centred on the line.
Glyph FontSession::render(const Font& font, char32_t c) {
  const int h = clampedHeight(font);
  Glyph g;
  if (isSymbol(font)) {
    g.width = g.height = g.advance = h;
    g.y = (metrics(font).height() - h) / 2;
    g.coverage = drawSymbol(c, h);
    return g;
  }
  if (c < 0x20) return g;  // controls take no room and show nothing
  const LineMetrics lm = metrics(font);
  FT_Face face = faceOf(cache_.faces_, isBold(font));
  select(font);
  if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return g;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  g.advance = int((slot->advance.x + 32) >> 6);
  g.x = slot->bitmap_left;
  g.y = lm.ascent - slot->bitmap_top;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
  g.width = int(bitmap.width);
  g.height = int(bitmap.rows);
  g.coverage.resize(std::size_t(g.width) * g.height);
  for (int row = 0; row < g.height; ++row)
    std::copy_n(bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch, g.width, g.coverage.begin() + std::ptrdiff_t(row) * g.width);
  return g;
}

const Glyph& FontSession::glyph(const Font& font, char32_t c) {
  const GlyphCache::Key key{clampedHeight(font), isBold(font), isSymbol(font), c};
  if (auto it = cache_.glyphs_.find(key); it != cache_.glyphs_.end()) return it->second;
  if (cache_.glyphs_.size() >= kMaxGlyphs) cache_.glyphs_.clear();
  static const Glyph none;
  if (!available()) return none;
  return cache_.glyphs_.emplace(key, render(font, c)).first->second;
}

int FontSession::width(std::string_view text, const Font& font) {
  int total = 0;
  forEachCodePoint(text, [&](char32_t c) { total += glyph(font, c).advance; });
  return total;
}

}  // namespace tavelo::agente::ui
