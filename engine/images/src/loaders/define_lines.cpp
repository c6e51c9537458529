// Define lines: "#define " (one blank), blanks, the symbol, blanks, and an
// integer that is the rest of the line.
#include "loaders/define_lines.h"

#include "engine/number_parse.h"

namespace {

// Splits a define line into a symbol and an integer, then matches the symbol's ending against a
// table to find which image property it sets. What precedes the ending is handed back as the
// prefix, so "cursor_x_hot" gives "cursor" and kXHot. A symbol with no known ending is still
// accepted, whole and with kNone.
struct Suffix {
  const char* text;
  ZnImageDefine meaning;
};

// No ending here is the tail of another, so at most one can match and their order does not matter.
const Suffix kSuffixes[] = {{"_width", ZnImageDefine::kWidth},        {"_height", ZnImageDefine::kHeight},
                            {"_x_hot", ZnImageDefine::kXHot},         {"_y_hot", ZnImageDefine::kYHot},
                            {"_format", ZnImageDefine::kFormat},      {"_ncolors", ZnImageDefine::kColors},
                            {"_chars_per_pixel", ZnImageDefine::kCharsPerPixel}};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ZnImageParseDefineLine(const std::string& line, std::string* r_prefix, ZnImageDefine* r_meaning,
                            int32_t* r_value) {
  if (line.compare(0, 8, "#define ") != 0) return false;
  size_t at = 8;
  while (at < line.size() && IsBlank(line[at])) ++at;
  size_t symbol_start = at;
  while (at < line.size() && !IsBlank(line[at])) ++at;
  std::string symbol = line.substr(symbol_start, at - symbol_start);
  while (at < line.size() && IsBlank(line[at])) ++at;
  std::string value = line.substr(at);
  // The number is the whole rest of the line: nothing may follow it.
  if (value.empty() || symbol.empty() || IsBlank(value.back())) return false;
  // Points into value, which must stay alive and unchanged during the parse.
  ZnCStringRef text = {value.data(), uint32_t(value.size())};
  // On failure the prefix and the meaning are still as the caller left them.
  if (!ZnUtilCharsToInteger(text, r_value)) return false;
  *r_meaning = ZnImageDefine::kNone;
  *r_prefix = symbol;
  for (const Suffix& suffix : kSuffixes) {
    const std::string ending = suffix.text;
    if (symbol.size() >= ending.size() && symbol.compare(symbol.size() - ending.size(), ending.size(), ending) == 0) {
      *r_meaning = suffix.meaning;
      *r_prefix = symbol.substr(0, symbol.size() - ending.size());
      break;
    }
  }
  return true;
}
