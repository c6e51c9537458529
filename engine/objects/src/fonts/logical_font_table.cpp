// The logical font table, its stream form and the visitor that fills it.
#include "objects/logical_font_table.h"

#include <cassert>
#include <cstring>
#include <new>

#include "files/owned_value.h"
#include "foundation/foundation.h"
#include "objects/byte_layer.h"
#include "objects/object.h"
#include "objects/object_visitor.h"
#include "objects/paragraph.h"
#include "objects/stack_file.h"
#include "objects/styled_text.h"
#include "script/exec_context_ops.h"

namespace {

// Each filled entry owns one reference to its name, released when the table is cleared. The name
// is null in entries that a load has not reached.
struct Entry {
  ZnNameRef name;
  uint16_t style;
  // Bits 0-14 the size, bit 15 the Unicode flag.
  uint16_t size;
};

constexpr uint16_t kUnicodeBit = 0x8000;
constexpr char kUnicodeSuffix[] = ",unicode";
// The least an entry takes in a stream: two words and an empty name.
constexpr uint64_t kLeastEntryBytes = 6;
constexpr uint32_t kFirstCapacity = 32;

// One table is shared by saving and loading. The first g_count entries are in use, and an entry's
// position is the number that stands for its font, so entries are appended and never reordered.
Entry* g_entries = nullptr;
uint32_t g_count = 0;
uint32_t g_capacity = 0;

// Packs both values into one word: size 12 with the flag gives 0x800C. Sizes are cut to 15 bits so
// they cannot touch the flag.
uint16_t SizeWord(uint16_t size, bool unicode) {
  return static_cast<uint16_t>((size & 0x7FFF) | (unicode ? kUnicodeBit : 0));
}

// Adds the fonts met during a visit to the table. Blocks are resolved with the defaults of the
// last field or styled text reported, so a holder has to be reported before its blocks.
class FontCollectVisitor : public ZnObjectVisitor {
 public:
  bool OnObject(ZnObject* object) override {
    if (object->HasTextAttributesToSave()) Add(ZnLogicalFontKeyOfObject(object));
    return true;
  }
  bool OnField(ZnObject* field) override {
    // Set even when the field has no attributes of its own to save, because its blocks still need
    // them.
    defaults_ = ZnLogicalFontDefaultsOf(field);
    return OnObject(field);
  }
  bool OnBlock(ZnBlock* block) override {
    Add(ZnLogicalFontKeyOfBlock(block, defaults_));
    return true;
  }
  // A styled text's runs take their defaults from the field it came from,
  // as its paragraphs do when they are written.
  bool OnStyledText(ZnObject* text) override {
    ZnObject* holder = static_cast<ZnStyledText*>(text)->GetHolder();
    defaults_ = ZnLogicalFontDefaultsOf(holder != nullptr ? holder : text);
    return true;
  }

 private:
  static void Add(const ZnLogicalFontKey& key) {
    // The index is not needed here; the lookup adds the key only if it is new, so repeated fonts
    // share one entry.
    ZnLogicalFontTableLookup(key.name, key.style, key.size, key.unicode, true);
  }
  ZnFontAttrs defaults_ = {nullptr, 0, 0};
};

}  // namespace

// Forgets the pointer without freeing anything, so it is for start-up only. A table that has been
// filled must go through the clear function.
void ZnLogicalFontTableInitialize() {
  g_entries = nullptr;
  g_count = g_capacity = 0;
}

void ZnLogicalFontTableClear() {
  for (uint32_t i = 0; i < g_count; ++i)
    if (g_entries[i].name != nullptr) ZnValueRelease(g_entries[i].name);
  delete[] g_entries;
  g_entries = nullptr;
  g_count = g_capacity = 0;
}

void ZnLogicalFontTableFinalize() { ZnLogicalFontTableClear(); }

uint32_t ZnLogicalFontTableCount() { return g_count; }

uint32_t ZnLogicalFontTableCapacity() { return g_capacity; }

void ZnLogicalFontTableGet(uint16_t index, ZnNameRef* r_name, uint16_t* r_style, uint16_t* r_size, bool* r_unicode) {
  // Covers 65535, the index a lookup gives on an empty table, with a fixed fallback font.
  if (index >= g_count) {
    *r_name = ZnNAME("Helvetica");
    *r_style = kZnLogicalFontDefaultStyle;
    *r_size = kZnLogicalFontDefaultSize;
    *r_unicode = false;
    return;
  }
  // The name is passed out without a new reference; a caller that keeps it past the next clear,
  // build or load must retain it.
  const Entry& entry = g_entries[index];
  *r_name = entry.name != nullptr ? entry.name : kZnEmptyName;
  *r_style = entry.style;
  *r_size = entry.size & 0x7FFF;
  *r_unicode = (entry.size & kUnicodeBit) != 0;
}

uint16_t ZnLogicalFontTableLookup(ZnNameRef name, uint16_t style, uint16_t size, bool unicode, bool append) {
  const uint16_t word = SizeWord(size, unicode);
  for (uint32_t i = 0; i < g_count; ++i) {
    const Entry& entry = g_entries[i];
    // Names are compared by pointer, not by text. The size word includes the flag, so the same
    // font with and without Unicode takes two entries.
    if (entry.name == name && entry.style == style && entry.size == word) return static_cast<uint16_t>(i);
  }
  // On an empty table, 0 minus 1 cut to 16 bits gives 65535. On a filled one a miss gives the last
  // index, so the result alone does not prove a match. The cap keeps the count within the 16 bits
  // written to the stream.
  if (!append || g_count >= 65535) return static_cast<uint16_t>(g_count - 1);
  if (g_count == g_capacity) {
    const uint32_t capacity = g_capacity == 0 ? kFirstCapacity : g_capacity * 2;
    auto* grown = new (std::nothrow) Entry[capacity];
    if (grown == nullptr) return static_cast<uint16_t>(g_count - 1);
    // The name references move along with the plain copies, so freeing the old array must not
    // release them.
    for (uint32_t i = 0; i < g_count; ++i) grown[i] = g_entries[i];
    delete[] g_entries;
    g_entries = grown;
    g_capacity = capacity;
  }
  g_entries[g_count] = {static_cast<ZnNameRef>(ZnValueRetain(name != nullptr ? name : kZnEmptyName)), style, word};
  g_count += 1;
  return static_cast<uint16_t>(g_count - 1);
}

// Looks up without adding. The check below exists only in builds with assertions on; elsewhere the
// index is returned as it is.
uint16_t ZnLogicalFontTableFind(ZnNameRef name, uint16_t style, uint16_t size, bool unicode) {
  const uint16_t index = ZnLogicalFontTableLookup(name, style, size, unicode, false);
  // A stack's save builds the table from the same keys its writers look
  // up; only a record written on its own (no table: 65535) can miss.
  assert(g_count == 0 || (index < g_count && g_entries[index].name == name && g_entries[index].style == style &&
                          g_entries[index].size == SizeWord(size, unicode)));
  return index;
}

bool ZnLogicalFontTableBuild(ZnObject* object, uint32_t part) {
  // Indexes from the earlier table lose their meaning here, so records must be written after the
  // build, with the table left unchanged.
  ZnLogicalFontTableClear();
  FontCollectVisitor visitor;
  object->Visit(kZnVisitChildren | kZnVisitForSaving, part, visitor);
  return true;
}

int32_t ZnLogicalFontTableSave(ZnIOHandle* handle, uint32_t version) {
  // Chosen by the file version, this controls how strings are written. It is separate from the
  // Unicode flag of each entry.
  const bool unicode = version >= kZnStackFileVersionUnicode;
  int32_t status = ZnIOWriteUInt16(static_cast<uint16_t>(g_count), handle);
  for (uint32_t i = 0; status == kZnIOStatusOk && i < g_count; ++i) {
    const Entry& entry = g_entries[i];
    ZnNameRef name = entry.name != nullptr ? entry.name : kZnEmptyName;
    ZnOwnedValue text;
    // The flag travels in the name: an entry with size word 0x800C and name "Helvetica" is written
    // as size 12 and "Helvetica,unicode".
    const bool made = (entry.size & kUnicodeBit) != 0 ? ZnStringFormat(text.out(), "%@%s", name, kUnicodeSuffix)
                                                       : ZnStringCopy(ZnNameGetString(name), text.out());
    if (!made) {
      ZnExecDropPendingError();
      return kZnIOStatusError;
    }
    status = ZnIOWriteUInt16(entry.size & 0x7FFF, handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(entry.style, handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteString(text.get(), handle, unicode, 2);
  }
  return status;
}

int32_t ZnLogicalFontTableLoad(ZnIOHandle* handle, uint32_t version) {
  // The old table is gone from here on, even if reading then fails.
  ZnLogicalFontTableClear();
  const bool unicode = version >= kZnStackFileVersionUnicode;
  uint16_t count = 0;
  int32_t status = ZnIOReadUInt16(&count, handle);
  if (status != kZnIOStatusOk) return status;
  // Checked before allocating, so a damaged count cannot ask for more entries than the stream
  // could hold: 100 entries need at least 600 bytes left.
  if (count * kLeastEntryBytes > ZnIOGetRemaining(handle)) return kZnIOStatusError;
  if (count > 0) {
    // The trailing parentheses zero the entries, so names not yet read are null and the clear
    // function can skip them.
    g_entries = new (std::nothrow) Entry[count]();
    if (g_entries == nullptr) return kZnIOStatusError;
  }
  // Set before the loop so that, after a failed read, the next clear still releases the names
  // already stored.
  g_count = g_capacity = count;
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t size = 0;
    uint16_t style = 0;
    ZnOwnedValue text;
    status = ZnIOReadUInt16(&size, handle);
    if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&style, handle);
    if (status == kZnIOStatusOk) status = ZnIOReadString(text.out(), handle, unicode, 2);
    if (status != kZnIOStatusOk) return status;
    // A comma anywhere marks a Unicode font; the name is what stands
    // before the first one.
    uint32_t comma = 0;
    const bool has_comma = ZnStringFirstIndexOfChar(text.get(), ',', 0, kZnStringOptionExact, &comma);
    ZnOwnedValue base;
    if (has_comma ? !ZnStringCopySubstring(text.get(), 0, comma, base.out()) : !ZnStringCopy(text.get(), base.out())) {
      ZnExecDropPendingError();
      return kZnIOStatusError;
    }
    ZnNameRef name = nullptr;
    if (!ZnNameCreate(base.get(), &name)) {
      ZnExecDropPendingError();
      return kZnIOStatusError;
    }
    // The entry takes over the new name's reference, so there is no further retain. The flag comes
    // from the comma alone, as the top bit of the size read is dropped.
    g_entries[i] = {name, style, SizeWord(size, has_comma)};
  }
  return kZnIOStatusOk;
}

ZnLogicalFontKey ZnLogicalFontKeyOfObject(const ZnObject* object) {
  ZnLogicalFontKey key = {nullptr, 0, 0, (object->GetTextAttributeFlags() & kZnObjectTextUnicode) != 0};
  object->GetFontAttrs(&key.name, &key.size, &key.style);
  return key;
}

ZnLogicalFontKey ZnLogicalFontKeyOfBlock(const ZnBlock* block, const ZnFontAttrs& defaults) {
  // Block keys are always marked Unicode, while object keys take the flag from the object's text
  // attributes.
  ZnLogicalFontKey key = {nullptr, 0, 0, true};
  block->GetFontAttrs(&defaults, &key.name, &key.size, &key.style);
  return key;
}

ZnFontAttrs ZnLogicalFontDefaultsOf(const ZnObject* holder) {
  ZnFontAttrs attrs = {nullptr, 0, 0};
  holder->GetFontAttrs(&attrs.name, &attrs.size, &attrs.style);
  return attrs;
}
