// Looking up colour names in the sorted table, and listing them.
#include <cstring>

#include "engine/color_names.h"
#include "foundation/list.h"
#include "foundation/value.h"

namespace {

constexpr unsigned char ZnLowerAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Caseless order of the given name against a NUL-terminated row name: the
// comparison runs one character past the shorter of the two, so a name
// that is a prefix of the row name (or the reverse) never matches.
int ZnCompareName(const ZnNativeChar* name, uint32_t length, const char* row) {
  for (uint32_t i = 0;; ++i) {
    unsigned char r = ZnLowerAscii(static_cast<unsigned char>(row[i]));
    if (i == length) return r == 0 ? 0 : -1;
    unsigned char n = ZnLowerAscii(static_cast<unsigned char>(name[i]));
    if (r == 0) return 1;
    if (n != r) return n < r ? -1 : 1;
  }
}

uint16_t ZnWiden(uint8_t channel) { return static_cast<uint16_t>(channel * 257u); }

}  // namespace

bool ZnColorLookupName(const ZnNativeChar* name, uint32_t length, ZnColor* r_color) {
  uint32_t low = 0;
  uint32_t high = kZnColorNameCount;
  while (low < high) {
    uint32_t middle = low + (high - low) / 2;
    int order = ZnCompareName(name, length, kZnColorNames[middle].name);
    if (order == 0) {
      const ZnColorNameRow& row = kZnColorNames[middle];
      *r_color = ZnColor{ZnWiden(row.red), ZnWiden(row.green), ZnWiden(row.blue), 0};
      return true;
    }
    if (order < 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return false;
}

void ZnEngineInitializeColorNames() { ZnColorSetNameLookup(ZnColorLookupName); }

bool ZnColorListNames(ZnStringRef* r_names) {
  ZnListRef list = nullptr;
  if (!ZnListCreateMutable('\n', &list)) return false;
  for (const ZnColorNameRow& row : kZnColorNames) {
    if (!ZnListAppendNativeChars(list, row.name, static_cast<uint32_t>(std::strlen(row.name)))) {
      ZnValueRelease(list);
      return false;
    }
  }
  if (!ZnListCopyAsStringAndRelease(list, r_names)) {
    ZnValueRelease(list);
    return false;
  }
  return true;
}
