// The pickle: a table-driven binary serialiser of plain in-memory records.
// One static description of a record's fields drives reading, writing and
// releasing, so a record kind becomes serialisable by describing it. The
// stream holds the fields in description order with nothing between them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/api.h"

typedef uint32_t ZnPickleFieldKind;
enum : uint32_t {
  kZnPickleFieldKindNone = 0,
  kZnPickleFieldKindByte = 1,
  kZnPickleFieldKindUInt32 = 2,
  kZnPickleFieldKindEnum = 3,
  kZnPickleFieldKindValueRef = 4,
  kZnPickleFieldKindStringRef = 5,
  kZnPickleFieldKindNameRef = 6,
  kZnPickleFieldKindTypeInfoRef = 7,
  kZnPickleFieldKindByteBlock = 8,
  kZnPickleFieldKindUInt32Array = 9,
  kZnPickleFieldKindValueRefArray = 10,
  kZnPickleFieldKindNameRefArray = 11,
  kZnPickleFieldKindTypeInfoRefArray = 12,
  kZnPickleFieldKindRecordArray = 13,
  kZnPickleFieldKindVariantArray = 14,
};

// One field: where it lies in the record (offsetof), where the element
// count of an array kind lies (a uint32_t), and what the elements are: a
// ZnPickleRecordInfo for kind 13, a ZnPickleVariantInfo for kind 14, the
// number of values of an enumeration (kind 3, recorded only).
struct ZnPickleFieldInfo {
  ZnPickleFieldKind kind;
  const char* name;
  size_t offset;
  size_t count_offset;
  const void* element;
};

struct ZnPickleRecordInfo {
  // The size of one record in memory (elements of record arrays, variants).
  size_t size;
  // Ended by a field of kind 0.
  const ZnPickleFieldInfo* fields;
};

struct ZnPickleVariantCase {
  // -1 ends the table.
  int32_t selector;
  const ZnPickleRecordInfo* record;
};

struct ZnPickleVariantInfo {
  // Where each variant record keeps its selector (a uint32_t).
  size_t selector_offset;
  const ZnPickleVariantCase* cases;
};

// Reads one record into the caller's zero-filled storage. On failure what
// was stored is released (as ZnPickleRelease does) and a pending error of
// the stream or value layer stays pending; a malformed stream (a count
// beyond the bytes left, a varint of more than five bytes, an unknown tag,
// type code or selector) fails with nothing pending.
ZN_API bool ZnPickleRead(ZnStreamRef stream, const ZnPickleRecordInfo* info, void* record);
// Writes the fields in order; false at the first failing write, or for a
// value or type description that has no encoding.
ZN_API bool ZnPickleWrite(ZnStreamRef stream, const ZnPickleRecordInfo* info, const void* record);
// Releases every owned field, leaving pointers null and counts 0.
ZN_API void ZnPickleRelease(const ZnPickleRecordInfo* info, void* record);
