// XPM: the C-array form ("/* XPM */", the values line, colour lines, pixel
// rows) and the older define form, read line by line in 2048-byte pieces.
// Colour keys compare as strings of their characters.
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/color.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "loaders/define_lines.h"
#include "loaders/format_loaders.h"
#include "loaders/text_lines.h"

namespace {

// Decodes XPM text in two steps that share one forward-only reader. LoadHeader picks the array or
// the define form by the first line, and the chosen header reader stores the sizes through
// SetHeader and then fills keys_ from the colour lines. That leaves the reader at the pixel rows,
// where LoadFrames goes on and ReadPixels turns each key into a pixel. The order is fixed: colour
// lines need chars_per_pixel_ and the rows need the whole of keys_.
constexpr size_t kLineLimit = 2047;

// A line shorter than the prefix compares unequal, so no length check is needed.
bool BeginsWith(const std::string& line, const char* prefix) { return line.compare(0, std::strlen(prefix), prefix) == 0; }

// The text between the first and the last double quote (empty without two).
std::string Quoted(const std::string& line) {
  // With one quote both searches give the same place, and with none both give npos. A line with
  // several strings keeps the inner quotes: "a", "red" becomes a", "red.
  size_t first = line.find('"'), last = line.rfind('"');
  if (first == std::string::npos || last == first) return std::string();
  return line.substr(first + 1, last - first - 1);
}

// Quotes and commas count because Quoted may leave them between two strings. EndsWord has no
// comma, so one inside a word stays part of it.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '"' || c == ','; }
bool EndsWord(char c) { return c == ' ' || c == '\t' || c == '"'; }

// The colour keys in increasing priority.
int KeyPriority(const std::string& word) {
  // The index is the priority, from 0 for "s" to 4 for "c"; -1 tells a word that is no key.
  static const char* kKeys[5] = {"s", "m", "g4", "g", "c"};
  for (int i = 0; i < 5; ++i) {
    if (word == kKeys[i]) return i;
  }
  return -1;
}

// A colour value: "#" and six hexadecimal digits, a colour the screen's
// lookup knows (opaque), or a beginning of "none" (transparent).
bool ParseColorValue(const std::string& value, uint32_t* r_pixel) {
  if (value.size() == 7 && value[0] == '#') {
    uint32_t rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
      // Checked first because stoul throws on a character that is no digit, and the callers catch
      // only bad_alloc.
      if (!std::isxdigit(static_cast<unsigned char>(value[i]))) return false;
      // Each digit moves the earlier ones up by four bits, so "#1280FF" ends as 0x1280FF, and
      // 0xFF000000 is then added for opacity.
      rgb = rgb << 4 | uint32_t(std::stoul(value.substr(i, 1), nullptr, 16));
    }
    *r_pixel = 0xFF000000u | rgb;
    return true;
  }
  ZnColor color = {};
  if (!value.empty() &&
      ZnColorParseName(reinterpret_cast<const ZnNativeChar*>(value.data()), uint32_t(value.size()), &color)) {
    *r_pixel = ZnImagePixelMake(255, color.red >> 8, color.green >> 8, color.blue >> 8);
    return true;
  }
  static const char kNone[] = "none";
  // Tried only after the colour lookup, so a known name wins. "N" and "no" match, "nx" and an
  // empty value do not.
  if (!value.empty() && value.size() <= 4) {
    bool prefix = true;
    for (size_t i = 0; i < value.size(); ++i) {
      prefix = prefix && std::tolower(static_cast<unsigned char>(value[i])) == kNone[i];
    }
    if (prefix) {
      *r_pixel = 0;
      return true;
    }
  }
  return false;
}

class ZnXPMImageLoader : public ZnImageLoader {
 public:
  explicit ZnXPMImageLoader(ZnSystemFileHandle* stream) : ZnImageLoader(stream), reader_(stream) {}

  uint32_t GetFormatId() override { return kZnImageFormatXPM; }

  bool LoadHeader(uint32_t* r_width, uint32_t* r_height, int32_t* r_hot_x, int32_t* r_hot_y, ZnStringRef* r_name,
                  uint32_t* r_frame_count, ZnImageMetadata*) override {
    std::string line;
    if (!Line(&line)) return false;
    bool ok = false;
    try {
      ok = BeginsWith(line, "/* XPM") && line.find(" */", 6) != std::string::npos ? ReadArrayHeader()
                                                                                  : ReadDefineHeader(line);
    } catch (const std::bad_alloc&) {
      // Strings and the key map grow while the header is read; running out of memory there becomes
      // a plain failure.
      ok = false;
    }
    if (!ok) return false;
    *r_width = width_read_;
    *r_height = height_read_;
    *r_hot_x = *r_hot_y = 0;
    *r_name = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    *r_frame_count = 1;
    return true;
  }

  bool LoadFrames(ZnImageFrame** r_frames, uint32_t* r_count) override {
    if (!EnsureHeader()) return false;
    // Each row takes at least its pixels' characters.
    if (uint64_t{chars_per_pixel_} * width_ * height_ > reader_.Remaining()) return false;
    ZnImageFrame* frames = nullptr;
    if (!ZnImageSingleFrameCreate(width_, height_, &frames)) return false;
    bool ok = false;
    try {
      ok = ReadPixels(frames[0].bitmap);
    } catch (const std::bad_alloc&) {
      // Keeps the exception from leaving the method, so the frames still reach the hand-out below,
      // with ok false.
      ok = false;
    }
    return ZnImageSingleFrameHandOut(frames, ok, r_frames, r_count);
  }

 private:
  bool Line(std::string* r_line) { return reader_.ReadLine(r_line, kLineLimit); }

  // A line, or the one after it when it begins a comment.
  bool LineSkippingComment(std::string* r_line) {
    if (!Line(r_line)) return false;
    return !BeginsWith(*r_line, "/*") || Line(r_line);
  }

  // Expects the declaration, optional comments, the values line and then colors_ colour lines, in
  // this order. It returns with the first pixel row still unread.
  bool ReadArrayHeader() {
    std::string line;
    if (!Line(&line) || !BeginsWith(line, "static char")) return false;
    // Comment blocks, up to and including the line that closes them.
    for (;;) {
      if (!Line(&line)) return false;
      if (!BeginsWith(line, "/*")) break;
      // A comment closed on its own first line skips this loop; the outer loop then reads on, so
      // several comment blocks in a row are passed.
      while (line.find("*/") == std::string::npos) {
        if (!Line(&line)) return false;
      }
    }
    // A double quote and four numbers (more inside the quotes are not read).
    if (line.empty() || line[0] != '"') return false;
    uint64_t values[4] = {};
    size_t at = 1;
    for (int i = 0; i < 4; ++i) {
      if (i > 0) {
        if (at >= line.size() || (line[at] != ' ' && line[at] != '\t')) return false;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
      }
      size_t start = at;
      // Ten digits are enough for UINT32_MAX, and stopping there keeps the 64-bit sum from
      // overflowing. 4294967296 has ten digits and is refused by the range check below.
      while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) && at - start < 10) {
        values[i] = values[i] * 10 + uint64_t(line[at++] - '0');
      }
      if (at == start || values[i] > UINT32_MAX) return false;
    }
    // The order in the file is width, height, colours, characters per pixel: "16 8 3 1" is a 16 by
    // 8 image with three one-character keys.
    if (!SetHeader(values[0], values[1], values[2], values[3])) return false;
    for (uint32_t i = 0; i < colors_; ++i) {
      if (!LineSkippingComment(&line) || !AddColorLine(line, false)) return false;
    }
    return true;
  }

  // Takes its first line by value, because that line has already been read and the loop then
  // overwrites it with the ones that follow.
  bool ReadDefineHeader(std::string line) {
    std::string prefix;
    bool have_prefix = false;
    // Characters per pixel may be left out and then count as 1; the other three must be given, as
    // 0 is refused below.
    int32_t width = 0, height = 0, colors = 0, chars_per_pixel = 1;
    while (!line.empty() && line[0] == '#') {
      std::string symbol_prefix;
      ZnImageDefine meaning = ZnImageDefine::kNone;
      int32_t value = 0;
      if (!ZnImageParseDefineLine(line, &symbol_prefix, &meaning, &value)) return false;
      // The first known symbol fixes the prefix, and later symbols with another prefix are passed
      // over.
      if (meaning != ZnImageDefine::kNone && (!have_prefix || symbol_prefix == prefix)) {
        prefix = symbol_prefix;
        have_prefix = true;
        if (meaning == ZnImageDefine::kWidth) width = value;
        if (meaning == ZnImageDefine::kHeight) height = value;
        if (meaning == ZnImageDefine::kColors) colors = value;
        if (meaning == ZnImageDefine::kCharsPerPixel) chars_per_pixel = value;
      }
      if (!Line(&line)) return false;
    }
    // The line that ended the loop must itself open the colour array. The signs are tested before
    // the casts, which would turn a negative number into a huge unsigned one.
    if (line.find(prefix + "_colors[] = {") == std::string::npos || width <= 0 || height <= 0 || colors <= 0 ||
        chars_per_pixel <= 0 || !SetHeader(uint64_t(width), uint64_t(height), uint64_t(colors), uint64_t(chars_per_pixel))) {
      return false;
    }
    for (uint32_t i = 0; i < colors_; ++i) {
      if (!Line(&line) || !AddColorLine(line, true)) return false;
    }
    // Passes over whatever stands between the colours and the pixel array, and fails if the data
    // ends first.
    do {
      if (!Line(&line)) return false;
    } while (line.find(prefix + "_pixels[] = {") == std::string::npos);
    return true;
  }

  bool SetHeader(uint64_t width, uint64_t height, uint64_t colors, uint64_t chars_per_pixel) {
    // A key must fit into one line piece, and each colour needs at least a byte of the remaining
    // data, which bounds the colour loops. Zero colours pass here; each pixel then becomes opaque
    // black.
    if (width == 0 || height == 0 || width > UINT32_MAX || height > UINT32_MAX || chars_per_pixel == 0 ||
        chars_per_pixel > kLineLimit || colors > reader_.Remaining()) {
      return false;
    }
    width_read_ = uint32_t(width);
    height_read_ = uint32_t(height);
    colors_ = uint32_t(colors);
    chars_per_pixel_ = uint32_t(chars_per_pixel);
    return true;
  }

  // A colour line: its key, then values after the keys "s", "m", "g4", "g"
  // and "c" (the last of the highest priority wins); the define form has
  // the value alone.
  bool AddColorLine(const std::string& line, bool value_alone) {
    const std::string text = Quoted(line);
    if (text.size() < chars_per_pixel_) return false;
    // The key is cut by length and not by separators, so spaces, quotes and commas can be part of
    // it.
    const std::string key = text.substr(0, chars_per_pixel_);
    size_t at = chars_per_pixel_;
    uint32_t pixel = 0;
    bool kept = false;
    if (value_alone) {
      const std::string rest = text.substr(chars_per_pixel_);
      // For a", "red with one-character keys the rest is ", "red. The search skips quote, comma
      // and space, and the value is red.
      const size_t start = rest.find_first_not_of(" \t\",");
      const size_t end = start == std::string::npos ? std::string::npos : rest.find('"', start);
      kept = start != std::string::npos && ParseColorValue(rest.substr(start, end - start), &pixel);
    } else {
      int best = -1;
      // Skips separators, returns the next word and moves the caller's index past it. An empty
      // word comes only at the end of the text.
      auto word_at = [&](size_t* x_at) {
        while (*x_at < text.size() && IsSeparator(text[*x_at])) ++*x_at;
        size_t start = *x_at;
        while (*x_at < text.size() && !EndsWord(text[*x_at])) ++*x_at;
        return text.substr(start, *x_at - start);
      };
      std::string word = word_at(&at);
      int priority = KeyPriority(word);
      while (priority >= 0) {
        // The value: the words up to the next key or the end.
        std::string value;
        int next = -1;
        // Joins the words of a value with single spaces: in "m white c light blue" the value of c
        // is "light blue". Meeting the next key ends the value, and next carries that key's
        // priority to the outer loop.
        for (;;) {
          std::string part = word_at(&at);
          if (part.empty()) break;
          next = KeyPriority(part);
          if (next >= 0) break;
          if (!value.empty()) value += ' ';
          value += part;
        }
        // Values of a lower priority than the best so far are not parsed, so they cannot fail the
        // line. With equal priorities the later value replaces the earlier one.
        if (priority >= best) {
          uint32_t parsed = 0;
          if (!ParseColorValue(value, &parsed)) return false;
          pixel = parsed;
          best = priority;
          kept = true;
        }
        priority = next;
      }
    }
    // Reached without a value when the first word after the key is no colour key, or when the
    // define form has nothing after the key.
    if (!kept) return false;
    keys_.emplace(key, pixel);
    return true;
  }

  bool ReadPixels(ZnImageBitmap* bitmap) {
    std::string line;
    const size_t needed = size_t(chars_per_pixel_) * width_;
    std::vector<uint32_t> table;
    // Built once from keys_ before the rows; later changes to keys_ would not reach it.
    MakeShortKeyTable(&table);
    const uint32_t short_keys = chars_per_pixel_;
    for (uint32_t y = 0; y < height_; ++y) {
      do {
        if (!Line(&line)) return false;
      } while (BeginsWith(line, "/*"));
      const std::string text = Quoted(line);
      // A longer row is accepted and its surplus ignored; a shorter one would let the lookups
      // below read past the text.
      if (text.size() < needed) return false;
      uint32_t* row = ZnImageBitmapRow(bitmap, y);
      if (!table.empty()) {
        const auto* keys = reinterpret_cast<const uint8_t*>(text.data());
        for (uint32_t x = 0; x < width_; ++x) {
          // With two characters "ab" gives 0x61 | 0x62 << 8 = 0x6261, the same packing that
          // MakeShortKeyTable uses for its indexes. The two must stay alike.
          const uint32_t code = short_keys == 1 ? keys[x] : uint32_t(keys[2 * x]) | uint32_t(keys[2 * x + 1]) << 8;
          row[x] = table[code];
          // Only a "none" colour is stored as 0; the black of unknown keys has its alpha set and
          // does not mark the bitmap.
          if (row[x] == 0) bitmap->has_transparency = true;
        }
        continue;
      }
      for (uint32_t x = 0; x < width_; ++x) {
        auto found = keys_.find(text.substr(size_t(x) * chars_per_pixel_, chars_per_pixel_));
        row[x] = found != keys_.end() ? found->second : 0xFF000000u;
        if (row[x] == 0) bitmap->has_transparency = true;
      }
    }
    return true;
  }

  // Keys of one or two characters are looked up in a table by their
  // character codes (the first character in the low byte); a key without a
  // colour line gives opaque black there too.
  void MakeShortKeyTable(std::vector<uint32_t>* r_table) const {
    // Other key lengths leave the table empty, which tells ReadPixels to search keys_ by string.
    if (chars_per_pixel_ != 1 && chars_per_pixel_ != 2) return;
    // One entry for each possible key: 256 for one character, 65536 for two, so no code from a row
    // can fall outside.
    r_table->assign(size_t(1) << (8 * chars_per_pixel_), 0xFF000000u);
    for (const auto& [key, pixel] : keys_) {
      // Read as unsigned bytes, since a negative char would give a wrong index.
      const auto* bytes = reinterpret_cast<const uint8_t*>(key.data());
      (*r_table)[chars_per_pixel_ == 1 ? bytes[0] : uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8] = pixel;
    }
  }

  // Shared by header and pixels: its position after LoadHeader is where ReadPixels starts, so
  // nothing may read from it in between.
  ZnImageTextReader reader_;
  uint32_t width_read_ = 0;
  uint32_t height_read_ = 0;
  uint32_t colors_ = 0;
  uint32_t chars_per_pixel_ = 1;
  // The first colour line of each key counts.
  std::unordered_map<std::string, uint32_t> keys_;
};

}  // namespace

ZnImageLoader* ZnXPMImageLoaderCreate(ZnSystemFileHandle* stream) { return new (std::nothrow) ZnXPMImageLoader(stream); }
