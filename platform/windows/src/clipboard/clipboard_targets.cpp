// The clipboard formats as selection targets and back: which targets each
// format travels as, and the conversions of their bytes.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "windows/desktop_clipboard.h"

namespace {

// Converts clipboard formats to the named targets of a selection and back, driven by one table
// whose rows pair a type with its targets and a form. Outwards, ZnClipboardTargetsOfItem converts
// each representation through TargetBytesOf and offers the result under every target of its row.
// Inwards, ZnClipboardTypesOfTargets tells which types the offered targets can supply,
// ZnClipboardTargetForType picks the target to ask for, and ZnClipboardTypeDataOfTarget turns the
// received bytes into the type's own layout. A new form needs a case in both conversion switches.
enum class Form : uint8_t { kBytes, kUtf16Text, kHtml, kBitmap, kFileList };

// Unused places in targets are null, and each loop over them has to test for that.
struct Row {
  const char* type;
  Form form;
  const char* targets[3];
};

// In the order the engine reads them; the first target of a row is the one
// asked for when the owner has several.
constexpr Row kRows[] = {
    {"CF_UNICODETEXT", Form::kUtf16Text, {"UTF8_STRING", "text/plain;charset=utf-8", nullptr}},
    {"CF_TEXT", Form::kBytes, {"STRING", "TEXT", nullptr}},
    {"Rich Text Format", Form::kBytes, {"text/rtf", "application/rtf", nullptr}},
    {"HTML Format", Form::kHtml, {"text/html", nullptr, nullptr}},
    {"PNG", Form::kBytes, {"image/png", nullptr, nullptr}},
    {"GIF", Form::kBytes, {"image/gif", nullptr, nullptr}},
    {"JFIF", Form::kBytes, {"image/jpeg", nullptr, nullptr}},
    {"CF_DIBV5", Form::kBitmap, {"image/bmp", nullptr, nullptr}},
    {"CF_DIB", Form::kBitmap, {"image/bmp", nullptr, nullptr}},
    {"CF_HDROP", Form::kFileList, {"text/uri-list", nullptr, nullptr}},
    {"com.vantor.quorvane.text/styled/1", Form::kBytes, {"com.vantor.quorvane.text/styled/1", nullptr, nullptr}},
    {"com.vantor.quorvane.objects/1", Form::kBytes, {"com.vantor.quorvane.objects/1", nullptr, nullptr}},
};

// The companions the Windows formats carry along mean nothing here.
bool IsCompanion(const std::string& type) { return type == "CF_LOCALE" || type == "Preferred DropEffect"; }

// The match is exact, including case. Null means a type without a row, which callers handle in
// their own way.
const Row* RowOf(const std::string& type) {
  for (const Row& row : kRows)
    if (type == row.type) return &row;
  return nullptr;
}

std::string BytesOf(ZnDataRef data) {
  if (data == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(ZnDataGetBytePtr(data)), ZnDataGetLength(data));
}

// Null text and failed encoding both give an empty string, so an empty result does not tell which
// it was.
std::string Utf8Of(ZnStringRef text) {
  ZnDataRef data = nullptr;
  if (text == nullptr || !ZnStringEncode(text, kZnStringEncodingUTF8, false, &data)) return std::string();
  std::string bytes = BytesOf(data);
  ZnValueRelease(data);
  return bytes;
}

// Goes through an engine string, from one encoding to the other. The output is written only on
// success, and both temporary objects are released on each path that created them.
bool Recode(const std::string& bytes, uint32_t from, uint32_t to, std::string* r_bytes) {
  ZnStringRef text = nullptr;
  if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                               from, false, &text))
    return false;
  ZnDataRef data = nullptr;
  const bool encoded = ZnStringEncode(text, to, false, &data);
  ZnValueRelease(text);
  if (!encoded) return false;
  *r_bytes = BytesOf(data);
  ZnValueRelease(data);
  return true;
}

// The slash counts as unreserved here so that the separators of a path stay readable and are not
// escaped.
bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || strchr("-._~/", c) != nullptr;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Paths, one per line feed, as file URIs, each line ended by "\r\n".
std::string UriListOfPaths(const std::string& paths) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string list;
  size_t start = 0;
  while (start <= paths.size()) {
    size_t end = paths.find('\n', start);
    if (end == std::string::npos) end = paths.size();
    if (end > start) {
      list += "file://";
      for (size_t i = start; i < end; ++i) {
        // Unsigned, because a byte from 0x80 up could be negative as a char, and the shift below
        // would then index outside kHex.
        const unsigned char c = static_cast<unsigned char>(paths[i]);
        if (IsUnreserved(c)) {
          list += static_cast<char>(c);
        } else {
          list += '%';
          list += kHex[c >> 4];
          list += kHex[c & 15];
        }
      }
      list += "\r\n";
    }
    // Steps over the line feed. On the last line end is the size, so start passes it and the loop
    // ends.
    start = end + 1;
  }
  return list;
}

// A URI list as paths, one per line feed: file URIs become their decoded
// paths, other URIs stay as they are, comments go.
std::string PathsOfUriList(const std::string& list) {
  std::string paths;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(start, end - start);
    // Lines may end in "\r\n" or in a bare line feed; both give the same line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    std::string path = line;
    if (line.compare(0, 7, "file://") == 0) {
      // "file:///path" or "file://host/path": the path from its slash.
      const size_t slash = line.find('/', 7);
      const std::string encoded = slash == std::string::npos ? std::string() : line.substr(slash);
      path.clear();
      for (size_t i = 0; i < encoded.size(); ++i) {
        // An escape needs two hex digits within the string. "%41" becomes "A", while "%4" at the
        // end or "%zz" is kept as it stands.
        const int high = encoded[i] == '%' && i + 2 < encoded.size() ? HexValue(encoded[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(encoded[i + 2]) : -1;
        if (low >= 0) {
          path += static_cast<char>(high << 4 | low);
          i += 2;
        } else {
          path += encoded[i];
        }
      }
    }
    if (path.empty()) continue;
    // The separator goes between paths only, so the result has no trailing line feed that could
    // read as an empty path.
    if (!paths.empty()) paths += '\n';
    paths += path;
  }
  return paths;
}

// A format's bytes as its row's targets carry them.
bool TargetBytesOf(const Row& row, const std::string& data, std::string* r_bytes) {
  switch (row.form) {
    case Form::kBytes:
      *r_bytes = data;
      return true;
    case Form::kUtf16Text:
      return Recode(data, kZnStringEncodingUTF16, kZnStringEncodingUTF8, r_bytes);
    case Form::kHtml: {
      ZnDataRef html = ZnClipboardDecodeHtml(reinterpret_cast<const uint8_t*>(data.data()),
                                             static_cast<uint32_t>(data.size()));
      if (html == nullptr) return false;
      *r_bytes = BytesOf(html);
      ZnValueRelease(html);
      return true;
    }
    case Form::kBitmap: {
      ZnDataRef bmp = ZnClipboardDecodeDib(reinterpret_cast<const uint8_t*>(data.data()),
                                           static_cast<uint32_t>(data.size()));
      if (bmp == nullptr) return false;
      *r_bytes = BytesOf(bmp);
      ZnValueRelease(bmp);
      return true;
    }
    case Form::kFileList: {
      // The decoded list has one path per line feed, the layout UriListOfPaths takes.
      ZnStringRef paths = ZnClipboardDecodeFileList(reinterpret_cast<const uint8_t*>(data.data()),
                                                    static_cast<uint32_t>(data.size()));
      if (paths == nullptr) return false;
      *r_bytes = UriListOfPaths(Utf8Of(paths));
      ZnValueRelease(paths);
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<ZnSelectionTarget> ZnClipboardTargetsOfItem(ZnRawClipboardItem* item) {
  std::vector<ZnSelectionTarget> offered;
  if (item == nullptr) return offered;
  // The first entry under a name wins. CF_DIBV5 and CF_DIB both travel as image/bmp, so whichever
  // the item lists first supplies the bytes.
  auto add = [&](const std::string& name, std::string bytes) {
    for (const ZnSelectionTarget& target : offered)
      if (target.name == name) return;
    offered.push_back({name, std::move(bytes)});
  };
  for (uint32_t i = 0; i < item->GetRepresentationCount(); ++i) {
    const std::string type = Utf8Of(item->GetTypeAtIndex(i));
    if (type.empty() || IsCompanion(type)) continue;
    const std::string data = BytesOf(item->GetDataAtIndex(i));
    const Row* row = RowOf(type);
    if (row == nullptr) {
      // A type a script named travels under its own name.
      add(type, data);
      continue;
    }
    std::string bytes;
    // A representation that cannot be converted is left out on its own; the others are still
    // offered.
    if (!TargetBytesOf(*row, data, &bytes)) continue;
    for (const char* target : row->targets)
      if (target != nullptr) add(target, bytes);
  }
  return offered;
}

// The result follows the order of the table and not that of the targets: "image/bmp" and
// "UTF8_STRING" give CF_UNICODETEXT and then CF_DIBV5. Targets that no row names give nothing.
std::vector<std::string> ZnClipboardTypesOfTargets(const std::vector<std::string>& targets) {
  std::vector<std::string> types;
  for (const Row& row : kRows) {
    if (!ZnClipboardTargetForType(row.type, targets).empty()) {
      // A bitmap is one format here, the version 5 DIB.
      if (std::string(row.type) == "CF_DIB") continue;
      types.emplace_back(row.type);
    }
  }
  return types;
}

std::string ZnClipboardTargetForType(const std::string& type, const std::vector<std::string>& targets) {
  const Row* row = RowOf(type);
  if (row == nullptr) return std::string();
  // The row's order is the outer loop, so its preference beats the owner's: for CF_TEXT with
  // "TEXT" and "STRING" offered, the answer is "STRING". An empty string means that no target fits
  // or the type has no row.
  for (const char* target : row->targets)
    for (const std::string& offered : targets)
      if (target != nullptr && offered == target) return offered;
  return std::string();
}

// The reverse of TargetBytesOf. The type's row alone chooses the conversion, and a type without a
// row gives false.
bool ZnClipboardTypeDataOfTarget(const std::string& type, const std::string& target, const std::string& bytes,
                                 std::string* r_data) {
  const Row* row = RowOf(type);
  if (row == nullptr) return false;
  switch (row->form) {
    case Form::kBytes:
      *r_data = bytes;
      return true;
    case Form::kUtf16Text:
      return Recode(bytes, kZnStringEncodingUTF8, kZnStringEncodingUTF16, r_data);
    case Form::kHtml: {
      // Some programs put HTML as UTF-16 with a byte-order mark.
      std::string html = bytes;
      // The casts matter where char is signed, since 0xFF would otherwise compare as -1. The two
      // mark bytes are cut off before recoding, so they do not end up in the HTML; bytes without
      // the mark are passed on unchanged.
      if (html.size() >= 2 && static_cast<uint8_t>(html[0]) == 0xFF && static_cast<uint8_t>(html[1]) == 0xFE &&
          !Recode(html.substr(2), kZnStringEncodingUTF16LE, kZnStringEncodingUTF8, &html))
        return false;
      ZnDataRef wrapped = ZnClipboardEncodeHtmlFragment(reinterpret_cast<const uint8_t*>(html.data()),
                                                        static_cast<uint32_t>(html.size()));
      if (wrapped == nullptr) return false;
      *r_data = BytesOf(wrapped);
      ZnValueRelease(wrapped);
      return true;
    }
    case Form::kBitmap: {
      ZnDataRef dib = ZnClipboardEncodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()),
                                           static_cast<uint32_t>(bytes.size()));
      if (dib == nullptr) return false;
      *r_data = BytesOf(dib);
      ZnValueRelease(dib);
      return true;
    }
    case Form::kFileList: {
      // The URI list first becomes paths joined by line feeds, then an engine string, and that is
      // encoded as the file list.
      const std::string paths = PathsOfUriList(bytes);
      ZnStringRef text = nullptr;
      if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(paths.data()), static_cast<uint32_t>(paths.size()),
                                   kZnStringEncodingUTF8, false, &text))
        return false;
      ZnDataRef list = ZnClipboardEncodeFileList(text);
      ZnValueRelease(text);
      if (list == nullptr) return false;
      *r_data = BytesOf(list);
      ZnValueRelease(list);
      return true;
    }
  }
  (void)target;
  return false;
}
