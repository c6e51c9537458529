// Data values: byte sequences. A mutable value either owns a growable buffer
// or, after a copy, shares the bytes of an immutable value (indirect) until
// its first edit.
#include <cstring>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "string/string_private.h"
#include "value/value_private.h"

// Stores byte sequences as reference-counted cells and keeps copies cheap by sharing buffers. An
// immutable cell owns its bytes; a mutable one owns a growable buffer or points at an immutable
// target. Copying a direct mutable value hands its buffer to a new immutable cell and leaves the
// value pointing at that cell; the next edit gives it bytes of its own again through MakeDirect.
// Reads go through Resolved, edits through ReplaceRange. ZnDataInitialize has to run first,
// because the empty value and the one-byte values are shared from tables it fills.
ZnDataRef kZnEmptyData = nullptr;

namespace {

constexpr uint32_t kZnDataFlagMutable = 1u << 0;
// Set only together with the mutable flag. An immutable value holds its own bytes, so a target
// never has a target of its own.
constexpr uint32_t kZnDataFlagIndirect = 1u << 1;
// Mutable buffers grow in steps of this many bytes.
constexpr uint32_t kZnDataGrowthStep = 64;

// The indirect flag decides which fields count: with it set only target is meaningful, without it
// length, capacity and bytes are.
struct ZnDataCell : ZnValue {
  // Direct value: the number of bytes.
  uint32_t length;
  // Bytes allocated for a mutable buffer; 0 for an immutable value.
  uint32_t capacity;
  // Direct value: the buffer (null when empty).
  uint8_t* bytes;
  // Indirect value: the immutable value whose bytes it shares (owned).
  ZnDataCell* target;
};

// The one-byte values that ZnDataCopyRange hands out.
ZnDataRef* s_single_bytes = nullptr;

// Read by callers that get an empty value's bytes: never null.
const uint8_t kZnNoBytes[1] = {0};

inline ZnDataCell* CellOf(ZnDataRef data) { return static_cast<ZnDataCell*>(data); }
inline bool IsMutable(const ZnDataCell* cell) { return (cell->flags & kZnDataFlagMutable) != 0; }
inline bool IsIndirect(const ZnDataCell* cell) { return (cell->flags & kZnDataFlagIndirect) != 0; }
// One step is enough, since a target is never indirect. For reading only: an edit made through the
// result would change the bytes of every value that shares the target.
inline ZnDataCell* Resolved(ZnDataRef data) {
  ZnDataCell* cell = CellOf(data);
  return IsIndirect(cell) ? cell->target : cell;
}
// Lets callers compare or hash zero bytes without passing a null pointer.
inline const uint8_t* BytesOf(const ZnDataCell* cell) { return cell->bytes != nullptr ? cell->bytes : kZnNoBytes; }

// Clamps {start, count} to the length, the end saturating.
void ClampRange(uint32_t length, uint32_t start, uint32_t count, uint32_t* r_start, uint32_t* r_end) {
  // A start past the end becomes the length, so {UINT32_MAX, 0} means "at the end", which the
  // append functions use. With length 10, {8, 5} gives 8 to 10.
  if (start > length) start = length;
  // Tests for overflow before adding, so a count of UINT32_MAX means "to the end" from any start.
  uint32_t end = count > UINT32_MAX - start ? UINT32_MAX : start + count;
  if (end > length) end = length;
  *r_start = start;
  *r_end = end;
}

bool AllocateCell(uint32_t data_flags, ZnDataCell** r_cell) {
  ZnValueRef cell;
  // Callers set only the fields they need, so the code relies on the new cell's other fields being
  // zero.
  if (!ZnValueAllocateCell(kZnValueTypeCodeData, sizeof(ZnDataCell), &cell)) return false;
  cell->flags |= data_flags;
  *r_cell = static_cast<ZnDataCell*>(cell);
  return true;
}

// An immutable value that takes over the buffer (exactly length long).
bool CreateImmutableWithBuffer(uint8_t* bytes, uint32_t length, ZnDataRef* r_data) {
  ZnDataCell* cell;
  // On failure the buffer still belongs to the caller, who has to free it or keep it.
  if (!AllocateCell(0, &cell)) return false;
  cell->bytes = bytes;
  cell->length = length;
  *r_data = cell;
  return true;
}

// Gives an indirect value bytes of its own: takes over the target's buffer
// when this value is its only holder, else copies them.
bool MakeDirect(ZnDataCell* cell) {
  if (!IsIndirect(cell)) return true;
  ZnDataCell* target = cell->target;
  // This value holds the one reference, so nobody else can see the target lose its buffer. The
  // shared empty and one-byte values have a further holder in this module and so are copied
  // instead.
  if (target->references == 1) {
    cell->bytes = target->bytes;
    cell->length = target->length;
    cell->capacity = target->length;
    // Cleared so that destroying the target below does not free the buffer that was just taken.
    target->bytes = nullptr;
    target->length = 0;
  } else {
    uint8_t* bytes = nullptr;
    if (target->length != 0) {
      void* block;
      // A failure returns before the cell is touched, so it stays a valid indirect value.
      if (!ZnMemoryAllocateCopy(target->bytes, target->length, &block)) return false;
      bytes = static_cast<uint8_t*>(block);
    }
    cell->bytes = bytes;
    cell->length = target->length;
    cell->capacity = target->length;
  }
  cell->target = nullptr;
  cell->flags &= ~kZnDataFlagIndirect;
  ZnValueRelease(target);
  return true;
}

// Ensures a direct mutable buffer can hold `needed` bytes, growing to a
// multiple of the growth step.
bool Reserve(ZnDataCell* cell, uint32_t needed) {
  if (needed <= cell->capacity) return true;
  // Rounds up in 64 bits so that sizes near UINT32_MAX do not wrap: 65 becomes (65 + 63) / 64 * 64
  // = 128. The cap below keeps the result within the capacity field.
  uint64_t rounded = (static_cast<uint64_t>(needed) + kZnDataGrowthStep - 1) / kZnDataGrowthStep * kZnDataGrowthStep;
  if (rounded > UINT32_MAX) rounded = UINT32_MAX;
  void* block;
  if (!ZnMemoryReallocate(cell->bytes, static_cast<size_t>(rounded), &block)) return false;
  cell->bytes = static_cast<uint8_t*>(block);
  cell->capacity = static_cast<uint32_t>(rounded);
  return true;
}

// Editing works only on mutable values; an immutable one may be shared.
bool RequireMutable(ZnDataCell* cell) {
  if (IsMutable(cell)) return true;
  return ZnErrorThrowGeneric(nullptr);
}

// Replaces the clamped range [start, start + count) of a mutable value with
// n bytes: copied from `bytes`, or n copies of `fill` when bytes is null.
bool ReplaceRange(ZnDataRef data, uint32_t start, uint32_t count, const void* bytes, uint32_t n, uint8_t fill) {
  ZnDataCell* cell = CellOf(data);
  // MakeDirect comes before any use of length or bytes, which an indirect value does not keep up
  // to date.
  if (!RequireMutable(cell) || !MakeDirect(cell)) return false;
  uint32_t s, e;
  ClampRange(cell->length, start, count, &s, &e);
  uint32_t removed = e - s;
  // Only the net growth can overflow the length. The first test keeps n - removed from wrapping
  // when the value shrinks.
  if (n > removed && n - removed > UINT32_MAX - cell->length) return ZnErrorThrowOutOfMemory();
  // With length 10, range {4, 3} and n = 5: s = 4, e = 7, removed = 3 and the new length is 12.
  uint32_t new_length = cell->length - removed + n;

  // Source bytes inside this buffer would move or be freed by the growth.
  void* source_copy = nullptr;
  const uint8_t* source = static_cast<const uint8_t*>(bytes);
  // Tested against the capacity, not the length, because growth may move the whole allocation.
  if (source != nullptr && cell->bytes != nullptr && source >= cell->bytes && source < cell->bytes + cell->capacity) {
    if (!ZnMemoryAllocateCopy(source, n, &source_copy)) return false;
    source = static_cast<const uint8_t*>(source_copy);
  }
  // On failure the length and the contents are as they were; only the temporary copy has to go.
  if (!Reserve(cell, new_length)) {
    ZnMemoryDeallocate(source_copy);
    return false;
  }
  // Moves the tail to its new place before the new bytes are written, or they could overwrite it.
  // In the example above the 3 bytes at 7 move to 9. The regions may overlap, hence memmove.
  if (n != removed && cell->length != e) std::memmove(cell->bytes + s + n, cell->bytes + e, cell->length - e);
  if (n != 0) {
    if (source != nullptr)
      std::memcpy(cell->bytes + s, source, n);
    else
      std::memset(cell->bytes + s, fill, n);
  }
  // Set last, because the tail move needs the old length.
  cell->length = new_length;
  ZnMemoryDeallocate(source_copy);
  return true;
}

// The same, with the bytes of another value (copied first when it is this one).
bool ReplaceRangeWithData(ZnDataRef data, uint32_t start, uint32_t count, ZnDataRef other) {
  if (other != data) {
    // If other shares the same target as data, that target has two holders, so MakeDirect copies
    // it and this source stays valid during the edit.
    ZnDataCell* source = Resolved(other);
    return ReplaceRange(data, start, count, BytesOf(source), source->length, 0);
  }
  ZnDataRef copy;
  // When data is a direct mutable value, this turns it into an indirect one sharing the copy. The
  // copy's second holder then makes ReplaceRange duplicate the bytes, so the source stays
  // unchanged: {1, 2} appended to itself gives {1, 2, 1, 2}.
  if (!ZnDataCopy(other, &copy)) return false;
  ZnDataCell* source = Resolved(copy);
  bool ok = ReplaceRange(data, start, count, BytesOf(source), source->length, 0);
  ZnValueRelease(copy);
  return ok;
}

// The immutable copy of a direct mutable value; the value then shares it.
bool CopyDirectMutable(ZnDataCell* cell, ZnDataRef* r_copy) {
  ZnDataRef copy;
  // An empty value shares kZnEmptyData rather than getting a cell of its own; any spare buffer is
  // freed.
  if (cell->length == 0) {
    ZnMemoryDeallocate(cell->bytes);
    copy = ZnValueRetain(kZnEmptyData);
  } else {
    uint8_t* bytes = cell->bytes;
    // An immutable value's buffer is exactly its length, so spare room is given back first: length
    // 10 in a capacity of 64 shrinks to 10.
    if (cell->capacity != cell->length) {
      void* block;
      if (!ZnMemoryReallocate(bytes, cell->length, &block)) return false;
      bytes = static_cast<uint8_t*>(block);
      // Stored at once, since the old pointer may be gone and creating the cell below can still
      // fail, leaving this value in use.
      cell->bytes = bytes;
      cell->capacity = cell->length;
    }
    if (!CreateImmutableWithBuffer(bytes, cell->length, &copy)) return false;
  }
  // The buffer now belongs to the copy, so this value must forget it.
  cell->bytes = nullptr;
  cell->length = 0;
  cell->capacity = 0;
  // The copy ends up with two references: the caller's and this one.
  cell->target = CellOf(ZnValueRetain(copy));
  cell->flags |= kZnDataFlagIndirect;
  *r_copy = copy;
  return true;
}

// Gives an immutable value by the cheapest way open: the value itself, its target, the same cell
// made immutable, or a new cell that takes the buffer. With release set, the caller's reference is
// used up only on success.
bool CopyWith(ZnDataRef data, bool release, ZnDataRef* r_copy) {
  ZnDataCell* cell = CellOf(data);
  if (!IsMutable(cell)) {
    *r_copy = release ? data : ZnValueRetain(data);
    return true;
  }
  // The target is retained before data is released, because that release may destroy data and drop
  // its hold on the target.
  if (IsIndirect(cell)) {
    *r_copy = ZnValueRetain(cell->target);
    if (release) ZnValueRelease(data);
    return true;
  }
  // With no other holder, nobody can notice the value becoming immutable, so no new cell is
  // needed.
  if (release && cell->references == 1) {
    if (cell->capacity != cell->length) {
      void* block;
      if (cell->length == 0) {
        ZnMemoryDeallocate(cell->bytes);
        cell->bytes = nullptr;
      } else if (ZnMemoryReallocate(cell->bytes, cell->length, &block)) {
        cell->bytes = static_cast<uint8_t*>(block);
      } else {
        return false;
      }
    }
    // The buffer is now exactly the length, and a capacity of 0 is what an immutable value
    // carries.
    cell->capacity = 0;
    cell->flags &= ~kZnDataFlagMutable;
    *r_copy = data;
    return true;
  }
  if (!CopyDirectMutable(cell, r_copy)) return false;
  if (release) ZnValueRelease(data);
  return true;
}

// Gives a mutable value. A sole holder's cell is reused in place; otherwise a new indirect cell
// shares an immutable copy, and bytes are duplicated only when one side is edited.
bool MutableCopyWith(ZnDataRef data, bool release, ZnDataRef* r_copy) {
  ZnDataCell* cell = CellOf(data);
  // An interned value must stay immutable even with a single reference, so it takes the copying
  // path.
  if (release && cell->references == 1 && (cell->flags & kZnValueFlagInterned) == 0) {
    if (!IsMutable(cell)) {
      // The buffer holds exactly length bytes, so the first append has to grow it.
      cell->capacity = cell->length;
      cell->flags |= kZnDataFlagMutable;
    }
    *r_copy = data;
    return true;
  }
  ZnDataRef target;
  // Also makes data itself indirect when it was a direct mutable value, so both then share this
  // target.
  if (!CopyWith(data, false, &target)) return false;
  ZnDataCell* copy;
  if (!AllocateCell(kZnDataFlagMutable | kZnDataFlagIndirect, &copy)) {
    ZnValueRelease(target);
    return false;
  }
  copy->target = CellOf(target);
  *r_copy = copy;
  if (release) ZnValueRelease(data);
  return true;
}

// A cell owns either a target or a buffer, never both.
void DestroyOp(ZnValueRef value) {
  ZnDataCell* cell = CellOf(value);
  if (IsIndirect(cell))
    ZnValueRelease(cell->target);
  else
    ZnMemoryDeallocate(cell->bytes);
}

// Hashes the resolved bytes, so equal values hash alike whether mutable, immutable or sharing, in
// step with EqualOp.
uint32_t HashOp(ZnValueRef value) {
  ZnDataCell* cell = Resolved(value);
  return ZnHashBytes(BytesOf(cell), cell->length);
}

bool EqualOp(ZnValueRef left, ZnValueRef right) { return ZnDataIsEqualTo(left, right); }

bool DescribeOp(ZnValueRef value, ZnStringRef* r_description) {
  return ZnStringFormat(r_description, "<data: %u B>", Resolved(value)->length);
}

bool CopyOp(ZnValueRef value, bool release, ZnValueRef* r_copy) { return CopyWith(value, release, r_copy); }

bool IsEmptyOp(ZnValueRef value) { return Resolved(value)->length == 0; }

constexpr ZnValueTypeOps kZnDataTypeOps = {
    DestroyOp, HashOp, EqualOp, DescribeOp, CopyOp, IsEmptyOp, nullptr,
};

}  // namespace

bool ZnDataCreateWithBytes(const void* bytes, uint32_t count, ZnDataRef* r_data) {
  if (bytes == nullptr || count == 0) {
    *r_data = ZnValueRetain(kZnEmptyData);
    return true;
  }
  void* block;
  if (!ZnMemoryAllocateCopy(bytes, count, &block)) return false;
  if (CreateImmutableWithBuffer(static_cast<uint8_t*>(block), count, r_data)) return true;
  // The new cell did not take the block over, so it is freed here.
  ZnMemoryDeallocate(block);
  return false;
}

// Takes over a buffer that ZnMemoryDeallocate can free. A non-null buffer with count 0 is freed at
// once; on failure it stays with the caller.
bool ZnDataCreateWithBytesAndRelease(void* bytes, uint32_t count, ZnDataRef* r_data) {
  if (bytes == nullptr || count == 0) {
    *r_data = ZnValueRetain(kZnEmptyData);
    ZnMemoryDeallocate(bytes);
    return true;
  }
  return CreateImmutableWithBuffer(static_cast<uint8_t*>(bytes), count, r_data);
}

bool ZnDataCreateWithData(ZnDataRef* r_data, ZnDataRef first, ZnDataRef second) {
  ZnDataCell* a = Resolved(first);
  ZnDataCell* b = Resolved(second);
  // Compares by subtraction, because the sum itself could wrap.
  if (b->length > UINT32_MAX - a->length) return ZnErrorThrowOutOfMemory();
  uint32_t length = a->length + b->length;
  if (length == 0) {
    *r_data = ZnValueRetain(kZnEmptyData);
    return true;
  }
  void* block;
  if (!ZnMemoryAllocate(length, &block)) return false;
  uint8_t* bytes = static_cast<uint8_t*>(block);
  // An empty value's bytes may be null, so zero-length copies are skipped. Lengths 3 and 4 make 7
  // bytes, the second part starting at 3.
  if (a->length != 0) std::memcpy(bytes, a->bytes, a->length);
  if (b->length != 0) std::memcpy(bytes + a->length, b->bytes, b->length);
  if (CreateImmutableWithBuffer(bytes, length, r_data)) return true;
  ZnMemoryDeallocate(block);
  return false;
}

// A length of 0 allocates no buffer; the first append then makes one.
bool ZnDataCreateMutable(uint32_t length, ZnDataRef* r_data) {
  uint8_t* bytes = nullptr;
  if (length != 0) {
    void* block;
    if (!ZnMemoryNew(length, &block)) return false;
    bytes = static_cast<uint8_t*>(block);
  }
  ZnDataCell* cell;
  if (!AllocateCell(kZnDataFlagMutable, &cell)) {
    ZnMemoryDelete(bytes);
    return false;
  }
  cell->bytes = bytes;
  cell->length = length;
  cell->capacity = length;
  *r_data = cell;
  return true;
}

bool ZnDataConvertStringToData(ZnStringRef string, ZnDataRef* r_data) {
  const ZnNativeChar* chars;
  uint32_t length;
  if (!ZnStringGetNativeForm(string, &chars, &length)) return false;
  return ZnDataCreateWithBytes(chars, length, r_data);
}

bool ZnDataIsMutable(ZnDataRef data) { return IsMutable(CellOf(data)); }

bool ZnDataIsEmpty(ZnDataRef data) { return Resolved(data)->length == 0; }

uint32_t ZnDataGetLength(ZnDataRef data) { return Resolved(data)->length; }

// The pointer is borrowed. Editing or copying a mutable value may move or free its buffer, so ask
// again afterwards.
const uint8_t* ZnDataGetBytePtr(ZnDataRef data) { return BytesOf(Resolved(data)); }

uint8_t ZnDataGetByteAtIndex(ZnDataRef data, uint32_t index) {
  // Callers keep the index below the length; one beyond it reads as 0
  // rather than outside the buffer.
  ZnDataCell* cell = Resolved(data);
  return index < cell->length ? cell->bytes[index] : 0;
}

bool ZnDataIsEqualTo(ZnDataRef left, ZnDataRef right) {
  ZnDataCell* a = Resolved(left);
  ZnDataCell* b = Resolved(right);
  return a->length == b->length && ZnMemoryIsEqual(BytesOf(a), BytesOf(b), a->length);
}

int32_t ZnDataCompareTo(ZnDataRef left, ZnDataRef right) {
  ZnDataCell* a = Resolved(left);
  ZnDataCell* b = Resolved(right);
  // Only the shared prefix is compared; if it is equal, the shorter value comes first: {1, 2}
  // against {1, 2, 5} gives -1.
  uint32_t common = a->length < b->length ? a->length : b->length;
  int order = ZnMemoryCompare(BytesOf(a), BytesOf(b), common);
  if (order != 0) return order;
  // The length difference, kept within the result's range.
  int64_t difference = static_cast<int64_t>(a->length) - static_cast<int64_t>(b->length);
  // Lengths are unsigned 32-bit, so their difference can lie outside the int32_t range.
  if (difference > INT32_MAX) return INT32_MAX;
  if (difference < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(difference);
}

bool ZnDataBeginsWith(ZnDataRef data, ZnDataRef prefix) {
  ZnDataCell* a = Resolved(data);
  ZnDataCell* b = Resolved(prefix);
  return b->length <= a->length && ZnMemoryIsEqual(BytesOf(a), BytesOf(b), b->length);
}

bool ZnDataEndsWith(ZnDataRef data, ZnDataRef suffix) {
  ZnDataCell* a = Resolved(data);
  ZnDataCell* b = Resolved(suffix);
  // The length test comes first so that the subtraction cannot wrap. For 10 bytes and a suffix of
  // 3, comparison starts at 7.
  return b->length <= a->length && ZnMemoryIsEqual(BytesOf(a) + (a->length - b->length), BytesOf(b), b->length);
}

bool ZnDataContains(ZnDataRef data, ZnDataRef needle) {
  // An empty needle counts as contained, though ZnDataFirstIndexOf reports it as not found.
  if (Resolved(needle)->length == 0) return true;
  uint32_t offset;
  return ZnDataFirstIndexOf(data, needle, 0, UINT32_MAX, &offset);
}

bool ZnDataFirstIndexOf(ZnDataRef data, ZnDataRef needle, uint32_t start, uint32_t count, uint32_t* r_offset) {
  ZnDataCell* haystack = Resolved(data);
  ZnDataCell* pattern = Resolved(needle);
  uint32_t s, e;
  ClampRange(haystack->length, start, count, &s, &e);
  *r_offset = 0;
  uint32_t n = pattern->length;
  // Also keeps e - n in the loop from wrapping.
  if (n == 0 || n > e - s) return false;
  const uint8_t* bytes = BytesOf(haystack);
  for (uint32_t at = s; at <= e - n; ++at) {
    // The offset is counted from the clamped start, not from the beginning: start 4 with a match
    // at 6 gives 2.
    if (std::memcmp(bytes + at, pattern->bytes, n) == 0) {
      *r_offset = at - s;
      return true;
    }
  }
  return false;
}

bool ZnDataLastIndexOf(ZnDataRef data, ZnDataRef needle, uint32_t start, uint32_t count, uint32_t* r_offset) {
  ZnDataCell* haystack = Resolved(data);
  ZnDataCell* pattern = Resolved(needle);
  uint32_t s, e;
  ClampRange(haystack->length, start, count, &s, &e);
  uint32_t n = pattern->length;
  if (n == 0 || n > e - s) return false;
  const uint8_t* bytes = BytesOf(haystack);
  // Tests before it decrements, so it ends correctly even when s is 0. With s = 0, e = 5 and n = 2
  // it tries 3, 2, 1, 0.
  for (uint32_t at = e - n + 1; at-- > s;) {
    if (std::memcmp(bytes + at, pattern->bytes, n) == 0) {
      *r_offset = at - s;
      return true;
    }
  }
  return false;
}

bool ZnDataCopyRange(ZnDataRef data, uint32_t start, uint32_t count, ZnDataRef* r_data) {
  ZnDataCell* cell = Resolved(data);
  uint32_t s, e;
  ClampRange(cell->length, start, count, &s, &e);
  if (s == e) {
    *r_data = ZnValueRetain(kZnEmptyData);
    return true;
  }
  if (e - s == 1) {
    *r_data = ZnValueRetain(s_single_bytes[cell->bytes[s]]);
    return true;
  }
  // The whole range needs no new bytes: a copy shares the buffer.
  if (s == 0 && e == cell->length) return ZnDataCopy(data, r_data);
  return ZnDataCreateWithBytes(cell->bytes + s, e - s, r_data);
}

bool ZnDataCopyRangeAndRelease(ZnDataRef data, uint32_t start, uint32_t count, ZnDataRef* r_data) {
  // On failure the caller still holds its reference to data.
  if (!ZnDataCopyRange(data, start, count, r_data)) return false;
  ZnValueRelease(data);
  return true;
}

bool ZnDataAppendBytes(ZnDataRef data, const void* bytes, uint32_t count) {
  // ReplaceRange takes null bytes as a request for fill, so without this a null pointer with count
  // 5 would append five zero bytes.
  if (bytes == nullptr) count = 0;
  return ReplaceRange(data, UINT32_MAX, 0, bytes, count, 0);
}

bool ZnDataPrependBytes(ZnDataRef data, const void* bytes, uint32_t count) {
  if (bytes == nullptr) count = 0;
  return ReplaceRange(data, 0, 0, bytes, count, 0);
}

bool ZnDataAppendByte(ZnDataRef data, uint8_t byte) { return ReplaceRange(data, UINT32_MAX, 0, &byte, 1, 0); }

bool ZnDataPrependByte(ZnDataRef data, uint8_t byte) { return ReplaceRange(data, 0, 0, &byte, 1, 0); }

bool ZnDataInsertBytes(ZnDataRef data, uint32_t index, const void* bytes, uint32_t count) {
  if (bytes == nullptr) count = 0;
  return ReplaceRange(data, index, 0, bytes, count, 0);
}

bool ZnDataAppend(ZnDataRef data, ZnDataRef other) { return ReplaceRangeWithData(data, UINT32_MAX, 0, other); }

bool ZnDataPrepend(ZnDataRef data, ZnDataRef other) { return ReplaceRangeWithData(data, 0, 0, other); }

bool ZnDataInsert(ZnDataRef data, uint32_t index, ZnDataRef other) {
  return ReplaceRangeWithData(data, index, 0, other);
}

bool ZnDataRemove(ZnDataRef data, uint32_t start, uint32_t count) {
  // Nothing is written, the tail just closes the gap; the capacity is kept for later growth.
  return ReplaceRange(data, start, count, nullptr, 0, 0);
}

bool ZnDataReplaceBytes(ZnDataRef data, uint32_t start, uint32_t count, const void* bytes, uint32_t new_count) {
  if (bytes == nullptr) new_count = 0;
  return ReplaceRange(data, start, count, bytes, new_count, 0);
}

bool ZnDataReplace(ZnDataRef data, uint32_t start, uint32_t count, ZnDataRef other) {
  return ReplaceRangeWithData(data, start, count, other);
}

bool ZnDataPad(ZnDataRef data, uint8_t byte, uint32_t count) {
  // Null bytes select the fill: count copies of byte go in at the end.
  return ReplaceRange(data, UINT32_MAX, 0, nullptr, count, byte);
}

bool ZnDataCopy(ZnDataRef data, ZnDataRef* r_copy) { return CopyWith(data, false, r_copy); }

bool ZnDataCopyAndRelease(ZnDataRef data, ZnDataRef* r_copy) { return CopyWith(data, true, r_copy); }

bool ZnDataMutableCopy(ZnDataRef data, ZnDataRef* r_copy) { return MutableCopyWith(data, false, r_copy); }

bool ZnDataMutableCopyAndRelease(ZnDataRef data, ZnDataRef* r_copy) { return MutableCopyWith(data, true, r_copy); }

bool ZnDataInitialize() {
  // Registered before the first data cell is made.
  ZnValueRegisterTypeOps(kZnValueTypeCodeData, &kZnDataTypeOps);
  if (!CreateImmutableWithBuffer(nullptr, 0, &kZnEmptyData)) return false;
  if (!ZnMemoryNewArray(256, s_single_bytes)) {
    // Finalizing undoes a partial start, which is why it has to cope with a missing table.
    ZnDataFinalize();
    return false;
  }
  for (uint32_t i = 0; i < 256; ++i) {
    uint8_t byte = static_cast<uint8_t>(i);
    if (!ZnDataCreateWithBytes(&byte, 1, &s_single_bytes[i])) {
      ZnDataFinalize();
      return false;
    }
  }
  return true;
}

// Gives up this module's own references and clears the pointers, so ZnDataInitialize can fill them
// again.
void ZnDataFinalize() {
  if (s_single_bytes != nullptr) {
    for (uint32_t i = 0; i < 256; ++i) ZnValueRelease(s_single_bytes[i]);
    ZnMemoryDeleteArray(s_single_bytes);
    s_single_bytes = nullptr;
  }
  ZnValueRelease(kZnEmptyData);
  kZnEmptyData = nullptr;
}
