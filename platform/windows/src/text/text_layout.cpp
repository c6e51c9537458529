// Glyph runs for printing: the text is cut into items of one
// bidirectional level and one script, each item's characters go, a
// cluster at a time, to the first font that holds them (the requested font,
// then fontconfig's fallback for the cluster), stretches of one font are
// shaped together, runs of one font and level are joined, and the runs are
// put in visual order. All fonts are made 256 pixels high and positions
// scaled to the requested size.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/foundation.h"
#include "windows/win32_fonts.h"
#include "windows/win32_text.h"

namespace {

constexpr LONG kLayoutHeight = 256;

// A font made for shaping, one per distinct request (kept for the process
// until ZnWin32FreeTextLayoutCaches).
struct ScriptFont {
  ScriptFont* next;
  LOGFONTW logfont;
  HFONT font;
};

ScriptFont* g_script_fonts = nullptr;

ScriptFont* ScriptFontFor(const LOGFONTW& request) {
  LOGFONTW logfont = request;
  logfont.lfHeight = -kLayoutHeight;
  for (ScriptFont* font = g_script_fonts; font != nullptr; font = font->next) {
    if (std::memcmp(&font->logfont, &logfont, sizeof(logfont)) == 0) return font;
  }
  auto* font = new (std::nothrow) ScriptFont{nullptr, logfont, CreateFontIndirectW(&logfont)};
  if (font == nullptr) return nullptr;
  if (font->font == nullptr) {
    delete font;
    return nullptr;
  }
  font->next = g_script_fonts;
  g_script_fonts = font;
  return font;
}

ScriptFont* FallbackFontFor(const ScriptFont& base, const std::u16string& face) {
  LOGFONTW logfont = base.logfont;
  for (char16_t& unit : logfont.lfFaceName) unit = 0;
  face.copy(logfont.lfFaceName, LF_FACESIZE - 1);
  return ScriptFontFor(logfont);
}

struct Run {
  std::vector<char16_t> characters;
  std::vector<uint16_t> cluster_map;
  std::vector<ZnTextShapedGlyph> glyphs;
  uint8_t level;
  ScriptFont* font;
};

char32_t CodepointAt(const char16_t* text, uint32_t count, uint32_t at, uint32_t* r_length) {
  const char16_t unit = text[at];
  if (unit >= 0xD800 && unit < 0xDC00 && at + 1 < count && text[at + 1] >= 0xDC00 && text[at + 1] < 0xE000) {
    *r_length = 2;
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[at + 1] - 0xDC00);
  }
  *r_length = 1;
  return unit;
}

class Layout {
 public:
  Layout(const char16_t* text, ScriptFont* base) : text_(text), base_(base) {}

  const std::vector<Run>& runs() const { return runs_; }

  // Shapes the units [start, end) of one item.
  bool ResolveItem(uint32_t start, uint32_t end, uint8_t level) {
    const bool rtl = (level & 1) != 0;
    uint32_t stretch = start;
    ScriptFont* stretch_font = nullptr;
    bool stretch_covered = true;
    uint32_t at = start;
    while (at < end) {
      const uint32_t cluster_end = ClusterEnd(at, end);
      ScriptFont* chosen = Choose(at, cluster_end, rtl);
      const bool covered = chosen != nullptr;
      if (at > stretch && (chosen != stretch_font || covered != stretch_covered)) {
        if (!Shape(stretch, at, level, stretch_covered ? stretch_font : base_, !stretch_covered)) return false;
        stretch = at;
      }
      stretch_font = chosen;
      stretch_covered = covered;
      at = cluster_end;
    }
    return Shape(stretch, end, level, stretch_covered ? stretch_font : base_, !stretch_covered);
  }

 private:
  // A cluster: a code point and the combining marks after it.
  uint32_t ClusterEnd(uint32_t at, uint32_t end) const {
    uint32_t length = 0;
    CodepointAt(text_, end, at, &length);
    at += length;
    while (at < end) {
      const char32_t c = CodepointAt(text_, end, at, &length);
      if (!ZnUnicodeIsCombiningMark(c)) break;
      at += length;
    }
    return at;
  }

  bool Covers(ScriptFont* font, uint32_t start, uint32_t end, bool rtl) const {
    std::vector<ZnTextShapedGlyph> glyphs;
    if (font == nullptr ||
        !ZnTextShapeRun(font->font, text_ + start, static_cast<int>(end - start), rtl, false, &glyphs) || glyphs.empty())
      return false;
    // In visual order the cluster's first glyph of a right-to-left run is
    // its last.
    const ZnTextShapedGlyph& first = rtl ? glyphs.back() : glyphs.front();
    if (first.index == 0) return false;
    return std::any_of(glyphs.begin(), glyphs.end(), [](const ZnTextShapedGlyph& g) { return g.index != 0; });
  }

  // The first font that holds the cluster, or null.
  ScriptFont* Choose(uint32_t start, uint32_t end, bool rtl) const {
    if (Covers(base_, start, end, rtl)) return base_;
    uint32_t length = 0;
    std::u16string face;
    if (!ZnTextFallbackFace(base_->font, CodepointAt(text_, end, start, &length), &face)) return nullptr;
    ScriptFont* fallback = FallbackFontFor(*base_, face);
    return fallback != nullptr && Covers(fallback, start, end, rtl) ? fallback : nullptr;
  }

  bool Shape(uint32_t start, uint32_t end, uint8_t level, ScriptFont* font, bool unknown_script) {
    if (end <= start) return true;
    const bool rtl = (level & 1) != 0;
    std::vector<ZnTextShapedGlyph> glyphs;
    if (!ZnTextShapeRun(font->font, text_ + start, static_cast<int>(end - start), rtl, unknown_script, &glyphs))
      return false;
    if (runs_.empty() || runs_.back().font != font || runs_.back().level != level) runs_.push_back(Run{{}, {}, {}, level, font});
    Run& run = runs_.back();
    // Clusters are given relative to the segment; the map points at each
    // character's cluster's first glyph in the run's visual order. A
    // right-to-left segment goes before what the run held.
    const uint32_t segment = end - start;
    std::vector<uint16_t> map(segment, 0);
    const size_t base = rtl ? 0 : run.glyphs.size();
    for (uint32_t unit = 0; unit < segment; unit++) {
      size_t best = SIZE_MAX;
      uint32_t best_cluster = 0;
      for (size_t g = 0; g < glyphs.size(); g++) {
        const uint32_t cluster = glyphs[g].cluster;
        if (cluster <= unit && (best == SIZE_MAX || cluster > best_cluster || (cluster == best_cluster && g < best))) {
          best = g;
          best_cluster = cluster;
        }
      }
      map[unit] = static_cast<uint16_t>(base + (best == SIZE_MAX ? 0 : best));
    }
    if (rtl) {
      for (uint16_t& entry : run.cluster_map) entry = static_cast<uint16_t>(entry + glyphs.size());
      run.glyphs.insert(run.glyphs.begin(), glyphs.begin(), glyphs.end());
    } else {
      run.glyphs.insert(run.glyphs.end(), glyphs.begin(), glyphs.end());
    }
    run.characters.insert(run.characters.end(), text_ + start, text_ + end);
    run.cluster_map.insert(run.cluster_map.end(), map.begin(), map.end());
    return true;
  }

  const char16_t* text_;
  ScriptFont* base_;
  std::vector<Run> runs_;
};

// The visual order of runs by their levels: from the highest level down to
// the lowest odd one, every stretch of runs at that level or above is
// reversed.
std::vector<size_t> VisualOrder(const std::vector<Run>& runs) {
  std::vector<size_t> order(runs.size());
  for (size_t i = 0; i < runs.size(); i++) order[i] = i;
  uint8_t highest = 0, lowest_odd = 255;
  for (const Run& run : runs) {
    highest = std::max(highest, run.level);
    if ((run.level & 1) != 0) lowest_odd = std::min(lowest_odd, run.level);
  }
  for (int level = highest; level >= lowest_odd && level > 0; level--) {
    size_t i = 0;
    while (i < order.size()) {
      if (runs[order[i]].level < level) {
        i++;
        continue;
      }
      size_t j = i;
      while (j < order.size() && runs[order[j]].level >= level) j++;
      std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
      i = j;
    }
  }
  return order;
}

}  // namespace

bool ZnWin32LayoutText(const char16_t* characters, uint32_t count, const ZnWin32PlatformFont& font,
                       ZnWin32GlyphRunCallback callback, void* context) {
  if (characters == nullptr || count == 0 || font.font == nullptr || callback == nullptr) return false;
  LOGFONTW request{};
  if (GetObjectW(font.font, sizeof(request), &request) != sizeof(request)) return false;
  ScriptFont* base = ScriptFontFor(request);
  if (base == nullptr) return false;
  ZnStringRef string = nullptr;
  if (!ZnStringCreateWithChars(characters, count, &string)) return false;
  uint8_t* levels = nullptr;
  uint32_t level_count = 0;
  const bool leveled = ZnStringComputeBidiLevels(string, kZnBidiLevelAutomatic, &levels, &level_count);
  ZnValueRelease(string);
  if (!leveled) return false;
  Layout layout(characters, base);
  bool ok = true;
  // Items: runs of one level and one script (common characters join the
  // script before them).
  uint32_t start = 0;
  uint32_t script = 0;
  for (uint32_t at = 0; at < count && ok;) {
    uint32_t length = 0;
    const uint32_t here = ZnTextScriptOf(CodepointAt(characters, count, at, &length));
    const bool new_item = at > start && (levels[at] != levels[start] || (here != 0 && script != 0 && here != script));
    if (new_item) {
      ok = layout.ResolveItem(start, at, levels[start]);
      start = at;
      script = 0;
    }
    if (here != 0 && script == 0) script = here;
    at += length;
  }
  if (ok) ok = layout.ResolveItem(start, count, levels[start]);
  ZnMemoryDeallocate(levels);
  if (!ok) return false;
  const std::vector<Run>& runs = layout.runs();
  double pen = 0;
  std::vector<ZnWin32PositionedGlyph> placed;
  for (size_t index : VisualOrder(runs)) {
    const Run& run = runs[index];
    placed.clear();
    for (const ZnTextShapedGlyph& glyph : run.glyphs) {
      placed.push_back({glyph.index, (pen + glyph.x_offset) * font.size / kLayoutHeight,
                        static_cast<double>(glyph.y_offset) * font.size / kLayoutHeight});
      pen += glyph.advance;
    }
    const ZnWin32GlyphRunInfo info = {run.characters.data(), run.cluster_map.data(),
                                      static_cast<uint32_t>(run.characters.size()), placed.data(),
                                      static_cast<uint32_t>(placed.size()), run.font->font};
    if (!callback(context, info)) return false;
  }
  return true;
}

int32_t ZnWin32GetScaledFontHeight(double scale, HFONT font) {
  LOGFONTW logfont{};
  if (GetObjectW(font, sizeof(logfont), &logfont) != sizeof(logfont)) return 0;
  return static_cast<int32_t>(-logfont.lfHeight * scale / kLayoutHeight);
}

bool ZnWin32LoadFontLinks() { return true; }

void ZnWin32FreeTextLayoutCaches() {
  while (g_script_fonts != nullptr) {
    ScriptFont* font = g_script_fonts;
    g_script_fonts = font->next;
    DeleteObject(font->font);
    delete font;
  }
}
