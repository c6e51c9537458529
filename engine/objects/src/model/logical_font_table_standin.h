// Waits for fields and styled text.
// Stands in for the logical font table of stack files until fields and
// styled text exist: the table of {font name, style, size, Unicode} entries
// that objects name by index in their saved records. A save builds it from
// the text attributes of the objects it writes and writes it in the stack's
// record; a load reads it there, and the objects read after it take their
// attributes from it by index. Entries: a u16 size (top bit: a Unicode font,
// whose name then ends in ",unicode"), a u16 style and the name.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnIOHandle;
class ZnObject;

// Empties the table, releasing its names.
void ZnLogicalFontTableClear();
// Refills the table from the object and everything it holds: each object
// that writes text attributes adds its effective font.
bool ZnLogicalFontTableBuild(ZnObject* object);
uint32_t ZnLogicalFontTableCount();
// The entry at the index (the name not retained); false past the end.
bool ZnLogicalFontTableGet(uint16_t index, ZnNameRef* r_name, uint16_t* r_style, uint16_t* r_size, bool* r_unicode);
// The index of the entry; a miss appends it with append set (false when
// memory runs out), else gives the last index.
bool ZnLogicalFontTableLookup(ZnNameRef name, uint16_t style, uint16_t size, bool unicode, bool append,
                              uint16_t* r_index);
int32_t ZnLogicalFontTableSave(ZnIOHandle* handle, uint32_t version);
// Replaces the table with the one read.
int32_t ZnLogicalFontTableLoad(ZnIOHandle* handle, uint32_t version);
