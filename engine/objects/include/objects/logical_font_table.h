// The logical font table: the (font name, style, size, Unicode) entries of
// an object tree, written ahead of its objects in stack files and clipboard
// blobs. Object and run records store a 16-bit index into it. A save
// builds it by visiting the tree; a load reads it before the objects, whose
// records then turn their indexes back into fonts.
//
// The writers and the collecting visitor take the key of an object or a
// run from the same functions below, so every key a writer looks up is in
// the table it built.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "foundation/api.h"
#include "objects/text_block.h"

class ZnObject;

// The entry an index outside the table reads as.
constexpr uint16_t kZnLogicalFontDefaultSize = 14;
constexpr uint16_t kZnLogicalFontDefaultStyle = 85;

void ZnLogicalFontTableInitialize();
// Releases every name and empties the table.
void ZnLogicalFontTableClear();
void ZnLogicalFontTableFinalize();
uint32_t ZnLogicalFontTableCount();
uint32_t ZnLogicalFontTableCapacity();
// The entry (the name not retained), or "Helvetica", 85, 14 without the
// Unicode flag for an index outside the table.
void ZnLogicalFontTableGet(uint16_t index, ZnNameRef* r_name, uint16_t* r_style, uint16_t* r_size, bool* r_unicode);
// The index of the entry (the same name value, style and size word); with
// append a miss adds it, without append it answers the last index (65535
// for an empty table).
uint16_t ZnLogicalFontTableLookup(ZnNameRef name, uint16_t style, uint16_t size, bool unicode, bool append);
// The lookup of the writers: a miss here means the table was not built for
// what is written (checked in debug builds).
uint16_t ZnLogicalFontTableFind(ZnNameRef name, uint16_t style, uint16_t size, bool unicode);
// Clears the table and collects every font of the object and what it holds.
bool ZnLogicalFontTableBuild(ZnObject* object, uint32_t part);
int32_t ZnLogicalFontTableSave(ZnIOHandle* handle, uint32_t version);
// Replaces the table with the one read.
int32_t ZnLogicalFontTableLoad(ZnIOHandle* handle, uint32_t version);

// The keys: an object's effective font with its Unicode-font flag; a run's
// effective font over the defaults of its field (or styled text), always
// with the Unicode flag.
struct ZnLogicalFontKey {
  ZnNameRef name;
  uint16_t style;
  uint16_t size;
  bool unicode;
};
ZnLogicalFontKey ZnLogicalFontKeyOfObject(const ZnObject* object);
ZnLogicalFontKey ZnLogicalFontKeyOfBlock(const ZnBlock* block, const ZnFontAttrs& defaults);
// The defaults the runs of a field or a styled-text object start from.
ZnFontAttrs ZnLogicalFontDefaultsOf(const ZnObject* holder);
