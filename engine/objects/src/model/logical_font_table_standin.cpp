// Waits for fields and styled text.
#include "model/logical_font_table_standin.h"

#include "files/owned_value.h"
#include "foundation/foundation.h"
#include "objects/byte_layer.h"
#include "objects/object.h"
#include "objects/object_visitor.h"
#include "objects/stack_file.h"

namespace {

// One font as the table holds it. The table owns a reference to the name, and size is kept without
// the Unicode bit, which exists only in the file.
struct Entry {
  ZnNameRef name;
  uint16_t style;
  uint16_t size;
  bool unicode;
};

// Set in the saved size word for a Unicode font: size 12 is written as 0x800C and read back as 12
// with the flag.
constexpr uint16_t kUnicodeSizeBit = 0x8000;
constexpr char kUnicodeSuffix[] = ",unicode";
// Leaves out the terminating zero, which gives 8 characters.
constexpr uint32_t kUnicodeSuffixLength = sizeof(kUnicodeSuffix) - 1;
// The least an entry takes: its two words and an empty name.
constexpr uint64_t kLeastEntryBytes = 6;

// An entry's position is its index. Entries are only appended or cleared all together, so an index
// stays good until the next clear, build or load.
Entry* g_entries = nullptr;
uint32_t g_count = 0;

// Grows the array by one entry and takes its own reference to the name. The new block arrives in a
// separate pointer, so a failed reallocation leaves the table as it was.
bool Append(const Entry& entry) {
  void* grown = nullptr;
  if (!ZnMemoryReallocate(g_entries, sizeof(Entry) * (g_count + 1), &grown)) return false;
  g_entries = static_cast<Entry*>(grown);
  g_entries[g_count] = entry;
  ZnValueRetain(entry.name);
  g_count += 1;
  return true;
}

// Adds the effective font of each visited object to the table and keeps the outcome in ok, where
// ZnLogicalFontTableBuild reads it.
class FontCollector : public ZnObjectVisitor {
 public:
  bool OnObject(ZnObject* object) override {
    if (!object->HasTextAttributesToSave()) return true;
    ZnNameRef name = nullptr;
    uint16_t size = 0;
    uint16_t style = 0;
    object->GetFontAttrs(&name, &size, &style);
    uint16_t index = 0;
    bool unicode = (object->GetTextAttributeFlags() & kZnObjectTextUnicode) != 0;
    // Looking up with append set adds a font only once, however many objects share it.
    ok = ZnLogicalFontTableLookup(name, style, size, unicode, true, &index);
    return ok;
  }
  bool ok = true;
};

// The saved name: the font's name, with the suffix for a Unicode font.
bool SavedName(const Entry& entry, ZnStringRef* r_name) {
  if (!entry.unicode) return ZnStringCopy(ZnNameGetString(entry.name), r_name);
  return ZnStringFormat(r_name, "%@%s", entry.name, kUnicodeSuffix);
}

// The font's name: the saved name without its suffix.
bool FontName(ZnStringRef saved, bool unicode, ZnNameRef* r_name) {
  uint32_t length = ZnStringGetLength(saved);
  ZnStringRef suffix = ZnSTR(kUnicodeSuffix);
  ZnStringRef tail = nullptr;
  // The suffix is cut only when the size word marked the font as Unicode: "Serif,unicode" has 13
  // characters, and dropping 8 leaves "Serif". A marked name without the suffix is kept whole.
  bool suffixed = unicode && length >= kUnicodeSuffixLength &&
                  ZnStringCopySubstring(saved, length - kUnicodeSuffixLength, kUnicodeSuffixLength, &tail) &&
                  ZnStringIsEqualTo(tail, suffix, kZnStringOptionCaseless);
  ZnValueRelease(tail);
  ZnStringRef base = nullptr;
  if (!ZnStringCopySubstring(saved, 0, suffixed ? length - kUnicodeSuffixLength : length, &base)) return false;
  return ZnNameCreateAndRelease(base, r_name);
}

}  // namespace

void ZnLogicalFontTableClear() {
  for (uint32_t i = 0; i < g_count; ++i) ZnValueRelease(g_entries[i].name);
  ZnMemoryDeallocate(g_entries);
  g_entries = nullptr;
  g_count = 0;
}

bool ZnLogicalFontTableBuild(ZnObject* object) {
  ZnLogicalFontTableClear();
  FontCollector collector;
  object->Visit(kZnVisitChildren | kZnVisitForSaving, 0, collector);
  return collector.ok;
}

uint32_t ZnLogicalFontTableCount() { return g_count; }

bool ZnLogicalFontTableGet(uint16_t index, ZnNameRef* r_name, uint16_t* r_style, uint16_t* r_size, bool* r_unicode) {
  if (index >= g_count) return false;
  *r_name = g_entries[index].name;
  *r_style = g_entries[index].style;
  *r_size = g_entries[index].size;
  *r_unicode = g_entries[index].unicode;
  return true;
}

bool ZnLogicalFontTableLookup(ZnNameRef name, uint16_t style, uint16_t size, bool unicode, bool append,
                              uint16_t* r_index) {
  // All four parts must match, the name without regard to case, so the spelling added first is the
  // one that gets saved.
  for (uint32_t i = 0; i < g_count; ++i) {
    const Entry& entry = g_entries[i];
    if (entry.style == style && entry.size == size && entry.unicode == unicode &&
        ZnNameIsEqualToCaseless(entry.name, name)) {
      *r_index = static_cast<uint16_t>(i);
      return true;
    }
  }
  // The count is saved in 16 bits, so the table stops at 65535 entries; appending beyond that
  // returns false.
  if (!append || g_count >= UINT16_MAX) {
    *r_index = static_cast<uint16_t>(g_count == 0 ? 0 : g_count - 1);
    // Without append a miss still returns true, with the last index, or 0 when the table is empty.
    return !append;
  }
  if (!Append({name, style, size, unicode})) return false;
  *r_index = static_cast<uint16_t>(g_count - 1);
  return true;
}

int32_t ZnLogicalFontTableSave(ZnIOHandle* handle, uint32_t version) {
  // This chooses how the name strings are encoded for the file version and is separate from an
  // entry's own Unicode flag.
  bool unicode = version >= kZnStackFileVersionUnicode;
  int32_t status = ZnIOWriteUInt16(static_cast<uint16_t>(g_count), handle);
  for (uint32_t i = 0; status == kZnIOStatusOk && i < g_count; ++i) {
    const Entry& entry = g_entries[i];
    ZnOwnedValue name;
    if (!SavedName(entry, name.out())) return kZnIOStatusError;
    status = ZnIOWriteUInt16(static_cast<uint16_t>(entry.unicode ? entry.size | kUnicodeSizeBit : entry.size), handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(entry.style, handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteString(name.get(), handle, unicode, 2);
  }
  return status;
}

int32_t ZnLogicalFontTableLoad(ZnIOHandle* handle, uint32_t version) {
  ZnLogicalFontTableClear();
  bool unicode = version >= kZnStackFileVersionUnicode;
  uint16_t count;
  int32_t status = ZnIOReadUInt16(&count, handle);
  if (status != kZnIOStatusOk) return status;
  // Refuses a count the rest of the stream cannot hold before reading any entry: 10 entries need
  // at least 60 bytes.
  if (count * kLeastEntryBytes > ZnIOGetRemaining(handle)) return kZnIOStatusError;
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t size = 0;
    uint16_t style = 0;
    ZnOwnedValue saved;
    status = ZnIOReadUInt16(&size, handle);
    if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&style, handle);
    if (status == kZnIOStatusOk) status = ZnIOReadString(saved.out(), handle, unicode, 2);
    if (status != kZnIOStatusOk) return status;
    bool unicode_font = (size & kUnicodeSizeBit) != 0;
    ZnOwnedValue name;
    // Entries go in through Append and not the lookup, because merging equal ones would shift the
    // indexes that saved records use.
    if (!FontName(saved.get(), unicode_font, name.out()) ||
        !Append({name.get(), style, static_cast<uint16_t>(size & ~kUnicodeSizeBit), unicode_font}))
      return kZnIOStatusError;
  }
  return kZnIOStatusOk;
}
