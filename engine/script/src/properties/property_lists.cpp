// The delimited-list forms of list-valued properties: integers, reals,
// strings and points joined by one delimiter character, and read back.
#include <new>

#include "engine/geometry.h"
#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "script/property_values.h"

namespace {

// A list of items separated by the delimiter, built item by item and taken
// out as a string.
class ListText {
 public:
  explicit ListText(char delimiter) { ok_ = ZnListCreateMutable(delimiter, &list_); }
  ListText(const ListText&) = delete;
  ListText& operator=(const ListText&) = delete;
  ~ListText() {
    if (list_ != nullptr) ZnValueReleaseInline(list_);
  }

  template <typename... Arguments>
  void AppendFormat(const char* format, Arguments... arguments) {
    if (ok_) ok_ = ZnListAppendFormat(list_, format, arguments...);
  }
  void AppendString(ZnStringRef string) {
    if (ok_) ok_ = ZnListAppend(list_, string != nullptr ? string : kZnEmptyString);
  }
  void AppendEmpty() {
    if (ok_) ok_ = ZnListAppendNativeChars(list_, "", 0);
  }

  bool Take(ZnStringRef* r_text) {
    if (!ok_) return false;
    ZnListRef list = list_;
    list_ = nullptr;
    return ZnListCopyAsStringAndRelease(list, r_text);
  }

 private:
  ZnListRef list_ = nullptr;
  bool ok_ = false;
};

// The pieces of the text between delimiters, as ranges ({0, 0} when the
// text is empty). The caller frees the ranges.
bool Pieces(ZnStringRef text, char delimiter, ZnRange** r_ranges, uint32_t* r_count) {
  return ZnStringBreakIntoChunks(text, static_cast<ZnChar>(static_cast<unsigned char>(delimiter)),
                                 kZnStringOptionExact, r_ranges, r_count);
}

// Reads each piece into an item with the reader (a final delimiter makes
// no piece). False when a reader fails or memory runs out; nothing is
// delivered then.
template <typename Item, typename Reader>
bool ParseItems(ZnStringRef text, char delimiter, Reader read, uint32_t* r_count, Item** r_items) {
  *r_count = 0;
  *r_items = nullptr;
  if (ZnStringGetLength(text) == 0) return true;
  ZnRange* ranges = nullptr;
  uint32_t count = 0;
  if (!Pieces(text, delimiter, &ranges, &count)) return false;
  Item* items = nullptr;
  bool ok = true;
  if (count > 0) {
    void* block = nullptr;
    ok = ZnMemoryAllocate(sizeof(Item) * count, &block);
    items = static_cast<Item*>(block);
  }
  for (uint32_t i = 0; ok && i < count; ++i) {
    ZnStringRef piece = nullptr;
    ok = ZnStringCopySubstring(text, ranges[i].start, ranges[i].count, &piece);
    if (ok) {
      ok = read(piece, &items[i]);
      ZnValueReleaseInline(piece);
    }
  }
  ZnMemoryDeallocate(ranges);
  if (!ok) {
    ZnMemoryDeallocate(items);
    return false;
  }
  *r_count = count;
  *r_items = items;
  return true;
}

}  // namespace

bool ZnExecFormatIntegerList(const int32_t* items, uint32_t count, char delimiter, ZnStringRef* r_text) {
  ListText list(delimiter);
  for (uint32_t i = 0; i < count; ++i) list.AppendFormat("%d", items[i]);
  return list.Take(r_text);
}

bool ZnExecFormatRealList(const double* items, uint32_t count, char delimiter, ZnStringRef* r_text) {
  ListText list(delimiter);
  for (uint32_t i = 0; i < count; ++i) list.AppendFormat("%f", items[i]);
  return list.Take(r_text);
}

bool ZnExecFormatStringList(const ZnStringRef* items, uint32_t count, char delimiter, ZnStringRef* r_text) {
  ListText list(delimiter);
  for (uint32_t i = 0; i < count; ++i) list.AppendString(items[i]);
  return list.Take(r_text);
}

bool ZnExecFormatPointList(const ZnPoint* items, uint32_t count, char delimiter, ZnStringRef* r_text) {
  ListText list(delimiter);
  for (uint32_t i = 0; i < count; ++i) {
    // A separator point leaves an empty item, so two delimiters follow
    // each other.
    if (items[i].x == kZnPointGap || items[i].y == kZnPointGap) {
      list.AppendEmpty();
    } else {
      list.AppendFormat("%d,%d", static_cast<int>(items[i].x), static_cast<int>(items[i].y));
    }
  }
  return list.Take(r_text);
}

bool ZnExecParseIntegerList(ZnStringRef text, char delimiter, uint32_t* r_count, int32_t** r_items) {
  return ParseItems<int32_t>(
      text, delimiter,
      [](ZnStringRef piece, int32_t* r_item) {
        if (ZnStringGetLength(piece) == 0) {
          *r_item = 0;
          return true;
        }
        return ZnUtilStringToInt32(piece, r_item);
      },
      r_count, r_items);
}

bool ZnExecParseRealList(ZnStringRef text, char delimiter, uint32_t* r_count, double** r_items) {
  return ParseItems<double>(
      text, delimiter,
      [](ZnStringRef piece, double* r_item) {
        if (ZnStringGetLength(piece) == 0) {
          *r_item = 0;
          return true;
        }
        return ZnTypeConvertStringToReal(piece, r_item, false);
      },
      r_count, r_items);
}

bool ZnExecParsePointList(ZnStringRef text, char delimiter, uint32_t* r_count, ZnPoint** r_items) {
  return ParseItems<ZnPoint>(
      text, delimiter,
      [](ZnStringRef piece, ZnPoint* r_item) {
        if (ZnStringGetLength(piece) == 0) {
          r_item->x = kZnPointGap;
          r_item->y = kZnPointGap;
          return true;
        }
        return ZnUtilStringToPoint(piece, &r_item->x, &r_item->y);
      },
      r_count, r_items);
}

bool ZnExecParseStringList(ZnStringRef text, char delimiter, uint32_t* r_count, ZnStringRef** r_items) {
  *r_count = 0;
  *r_items = nullptr;
  if (ZnStringGetLength(text) == 0) return true;
  ZnRange* ranges = nullptr;
  uint32_t count = 0;
  if (!Pieces(text, delimiter, &ranges, &count)) return false;
  // A final delimiter is followed by one more, empty, piece.
  const uint32_t length = ZnStringGetLength(text);
  const bool trailing = ZnStringGetCharAtIndex(text, length - 1) == static_cast<unsigned char>(delimiter);
  const uint32_t total = count + (trailing ? 1 : 0);
  void* block = nullptr;
  if (!ZnMemoryAllocate(sizeof(ZnStringRef) * total, &block)) {
    ZnMemoryDeallocate(ranges);
    return false;
  }
  ZnStringRef* items = static_cast<ZnStringRef*>(block);
  uint32_t made = 0;
  while (made < count && ZnStringCopySubstring(text, ranges[made].start, ranges[made].count, &items[made])) ++made;
  ZnMemoryDeallocate(ranges);
  if (made == count && trailing) {
    items[made] = static_cast<ZnStringRef>(ZnValueRetainInline(kZnEmptyString));
    ++made;
  }
  if (made < total) {
    for (uint32_t i = 0; i < made; ++i) ZnValueReleaseInline(items[i]);
    ZnMemoryDeallocate(items);
    return false;
  }
  *r_count = total;
  *r_items = items;
  return true;
}
