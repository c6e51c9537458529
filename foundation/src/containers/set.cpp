// Sets of non-negative integer indices as bit sets in 32-bit limbs. Limbs
// beyond a set's count read as zero, so sets with the same members compare
// and hash alike whatever their limb counts. Sets never share limbs.
#include <cstring>

#include "foundation/error.h"
#include "foundation/set.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"
#include "types/typeinfo_private.h"
#include "value/value_private.h"

namespace {

// Set while a set may still change. The functions that alter a set in place return false without
// it, and the copy and creation functions switch it on or off on a cell nobody else holds.
constexpr uint32_t kZnSetFlagMutable = 1u << 0;

// The cell owns its limbs and DestroyOp frees them. For example {1, 40} is stored as limbs 2 and
// 256, because 40 is bit 8 of limb 1.
struct ZnSetCell : ZnValue {
  // Index i is a member when bit (i % 32) of limb (i / 32) is set.
  uint32_t* limbs;
  // May include zero limbs at the top, since excluding an index clears its bit but doesn't shrink
  // the array.
  uint32_t limb_count;
};

// Shared by callers that ask for an immutable set with no indices. It holds its own reference, so
// a caller's release doesn't free it.
ZnSetRef s_empty_set = nullptr;

inline ZnSetCell* CellOf(ZnSetRef set) { return static_cast<ZnSetCell*>(set); }
inline bool IsMutable(const ZnSetCell* cell) { return (cell->flags & kZnSetFlagMutable) != 0; }
inline uint32_t LimbAt(const ZnSetCell* cell, uint32_t i) { return i < cell->limb_count ? cell->limbs[i] : 0; }
inline uint32_t MaxCount(const ZnSetCell* a, const ZnSetCell* b) {
  return a->limb_count > b->limb_count ? a->limb_count : b->limb_count;
}

// Leaves limbs and limb_count alone. ZnSetCreateMutable doesn't fill them either, so it relies on
// the allocation handing back zeroed fields.
bool AllocateCell(uint32_t set_flags, ZnSetCell** r_cell) {
  ZnValueRef cell;
  if (!ZnValueAllocateCell(kZnValueTypeCodeSet, sizeof(ZnSetCell), &cell)) return false;
  // Added with |= so that flags the allocation has already set survive.
  cell->flags |= set_flags;
  *r_cell = static_cast<ZnSetCell*>(cell);
  return true;
}

// Grows the limbs to the count, the new ones zero.
bool GrowTo(ZnSetCell* cell, uint32_t count) {
  if (count <= cell->limb_count) return true;
  void* block = cell->limbs;
  size_t current = cell->limb_count;
  if (!ZnMemoryResizeArray(count, sizeof(uint32_t), &block, &current)) return false;
  cell->limbs = static_cast<uint32_t*>(block);
  cell->limb_count = count;
  return true;
}

// A new set with a copy of the limbs.
bool CreateCopy(const ZnSetCell* source, uint32_t set_flags, ZnSetRef* r_set) {
  // The limbs are copied before the cell exists, so a failed cell allocation leaves just this
  // array to free.
  uint32_t* limbs = nullptr;
  if (source->limb_count != 0) {
    if (!ZnMemoryNewArray(source->limb_count, limbs)) return false;
    std::memcpy(limbs, source->limbs, sizeof(uint32_t) * source->limb_count);
  }
  ZnSetCell* cell;
  if (!AllocateCell(set_flags, &cell)) {
    ZnMemoryDeleteArray(limbs);
    return false;
  }
  cell->limbs = limbs;
  cell->limb_count = source->limb_count;
  *r_set = cell;
  return true;
}

// Gives an immutable set. With release, the caller's reference is consumed on success only; on
// failure the caller still owns it.
bool CopyWith(ZnSetRef set, bool release, ZnSetRef* r_copy) {
  ZnSetCell* cell = CellOf(set);
  if (!IsMutable(cell)) {
    *r_copy = release ? set : ZnValueRetain(set);
    return true;
  }
  // With a single reference that the caller is giving up, nobody else can see the change, so
  // clearing the flag replaces a copy.
  if (release && cell->references == 1) {
    cell->flags &= ~kZnSetFlagMutable;
    *r_copy = set;
    return true;
  }
  if (!CreateCopy(cell, 0, r_copy)) return false;
  if (release) ZnValueRelease(set);
  return true;
}

bool MutableCopyWith(ZnSetRef set, bool release, ZnSetRef* r_copy) {
  ZnSetCell* cell = CellOf(set);
  // An immutable set may turn mutable in place only if no other holder would notice. Interned
  // cells are excluded even at one reference. The shared empty set, referenced by s_empty_set as
  // well as the caller, fails the count test and is copied.
  if (release && cell->references == 1 && (cell->flags & kZnValueFlagInterned) == 0) {
    cell->flags |= kZnSetFlagMutable;
    *r_copy = set;
    return true;
  }
  if (!CreateCopy(cell, kZnSetFlagMutable, r_copy)) return false;
  if (release) ZnValueRelease(set);
  return true;
}

void DestroyOp(ZnValueRef value) { ZnMemoryDeleteArray(CellOf(value)->limbs); }

// Must agree with EqualOp, so zero limbs at the top are left out: {1, 40} after excluding 40 has
// limbs 2 and 0 and hashes like {1}, which has limb 2 alone.
uint32_t HashOp(ZnValueRef value) {
  ZnSetCell* cell = CellOf(value);
  uint32_t count = cell->limb_count;
  while (count > 0 && cell->limbs[count - 1] == 0) --count;
  return ZnHashBytes(cell->limbs, sizeof(uint32_t) * count);
}

bool EqualOp(ZnValueRef left, ZnValueRef right) { return ZnSetIsEqualTo(left, right); }

bool DescribeOp(ZnValueRef value, ZnStringRef* r_description) {
  ZnStringRef text;
  if (!ZnStringCreateMutable(0, &text)) return false;
  bool ok = ZnStringAppendNativeChar(text, '{');
  uint32_t position = 0, index;
  const char* separator = "";
  while (ok && ZnSetIterate(value, &position, &index)) {
    ok = ZnStringAppendFormat(text, "%s%d", separator, static_cast<int>(index));
    separator = ",";
  }
  ok = ok && ZnStringAppendNativeChar(text, '}') && ZnStringCopyAndRelease(text, r_description);
  // Also reached when the final copy fails, where the text has not been consumed.
  if (!ok) ZnValueRelease(text);
  return ok;
}

bool CopyOp(ZnValueRef value, bool release, ZnValueRef* r_copy) { return CopyWith(value, release, r_copy); }

constexpr ZnValueTypeOps kZnSetTypeOps = {
    // The value core counts no set as empty.
    DestroyOp, HashOp, EqualOp, DescribeOp, CopyOp, nullptr, nullptr,
};

}  // namespace

bool ZnSetCreateWithIndices(const uint32_t* indices, uint32_t count, ZnSetRef* r_set) {
  // The null test lets ZnSetsInitialize build the shared empty set through this same function.
  if (count == 0 && s_empty_set != nullptr) {
    *r_set = ZnValueRetain(s_empty_set);
    return true;
  }
  ZnSetRef set;
  // Built as mutable because ZnSetIncludeIndex refuses other sets; the flag is cleared once all
  // indices are in. Duplicate indices just set the same bit again.
  if (!ZnSetCreateMutable(&set)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!ZnSetIncludeIndex(set, indices[i])) {
      ZnValueRelease(set);
      return false;
    }
  }
  CellOf(set)->flags &= ~kZnSetFlagMutable;
  *r_set = set;
  return true;
}

bool ZnSetCreateSingleton(uint32_t index, ZnSetRef* r_set) { return ZnSetCreateWithIndices(&index, 1, r_set); }

// On success the set takes over the limbs, or frees them when the count is zero. On failure they
// stay with the caller.
bool ZnSetCreateWithLimbsAndRelease(uint32_t* limbs, uint32_t limb_count, ZnSetRef* r_set) {
  ZnSetCell* cell;
  if (!AllocateCell(0, &cell)) return false;
  cell->limbs = limb_count != 0 ? limbs : nullptr;
  cell->limb_count = limbs != nullptr ? limb_count : 0;
  if (limb_count == 0) ZnMemoryDeallocate(limbs);
  *r_set = cell;
  return true;
}

bool ZnSetCreateMutable(ZnSetRef* r_set) {
  ZnSetCell* cell;
  if (!AllocateCell(kZnSetFlagMutable, &cell)) return false;
  *r_set = cell;
  return true;
}

bool ZnSetIsMutable(ZnSetRef set) { return IsMutable(CellOf(set)); }

bool ZnSetIsEmpty(ZnSetRef set) {
  ZnSetCell* cell = CellOf(set);
  for (uint32_t i = 0; i < cell->limb_count; ++i)
    if (cell->limbs[i] != 0) return false;
  return true;
}

bool ZnSetContainsIndex(ZnSetRef set, uint32_t index) {
  return (LimbAt(CellOf(set), index / 32) & (1u << (index % 32))) != 0;
}

// Limbs that the first set lacks read as zero and invert to all ones, so any member of the other
// set there gives false. An empty other set is always contained.
bool ZnSetContains(ZnSetRef set, ZnSetRef other) {
  ZnSetCell* a = CellOf(set);
  ZnSetCell* b = CellOf(other);
  for (uint32_t i = 0; i < b->limb_count; ++i)
    if ((b->limbs[i] & ~LimbAt(a, i)) != 0) return false;
  return true;
}

bool ZnSetIntersects(ZnSetRef set, ZnSetRef other) {
  ZnSetCell* a = CellOf(set);
  ZnSetCell* b = CellOf(other);
  uint32_t common = a->limb_count < b->limb_count ? a->limb_count : b->limb_count;
  for (uint32_t i = 0; i < common; ++i)
    if ((a->limbs[i] & b->limbs[i]) != 0) return true;
  return false;
}

bool ZnSetIsEqualTo(ZnSetRef set, ZnSetRef other) {
  ZnSetCell* a = CellOf(set);
  ZnSetCell* b = CellOf(other);
  uint32_t count = MaxCount(a, b);
  for (uint32_t i = 0; i < count; ++i)
    if (LimbAt(a, i) != LimbAt(b, i)) return false;
  return true;
}

bool ZnSetIncludeIndex(ZnSetRef set, uint32_t index) {
  ZnSetCell* cell = CellOf(set);
  if (!IsMutable(cell)) return false;
  // Memory follows the largest index, not the number of members: index 70 needs 3 limbs, while
  // UINT32_MAX needs 134217728, or 512 MiB.
  if (!GrowTo(cell, index / 32 + 1)) return false;
  cell->limbs[index / 32] |= 1u << (index % 32);
  return true;
}

bool ZnSetExcludeIndex(ZnSetRef set, uint32_t index) {
  ZnSetCell* cell = CellOf(set);
  if (!IsMutable(cell)) return false;
  // An index beyond the limbs is already absent, so this succeeds without growing.
  if (index / 32 < cell->limb_count) cell->limbs[index / 32] &= ~(1u << (index % 32));
  return true;
}

bool ZnSetUnion(ZnSetRef set, ZnSetRef other) {
  ZnSetCell* cell = CellOf(set);
  ZnSetCell* b = CellOf(other);
  if (!IsMutable(cell)) return false;
  // Growing comes first, so a failure leaves the set unchanged.
  if (!GrowTo(cell, b->limb_count)) return false;
  for (uint32_t i = 0; i < b->limb_count; ++i) cell->limbs[i] |= b->limbs[i];
  return true;
}

bool ZnSetIntersect(ZnSetRef set, ZnSetRef other) {
  ZnSetCell* cell = CellOf(set);
  ZnSetCell* b = CellOf(other);
  if (!IsMutable(cell)) return false;
  uint32_t count = cell->limb_count < b->limb_count ? cell->limb_count : b->limb_count;
  for (uint32_t i = 0; i < count; ++i) cell->limbs[i] &= b->limbs[i];
  // With no limbs left the array is freed and the pointer cleared, so DestroyOp can't free it
  // twice.
  if (count == 0) {
    ZnMemoryDeleteArray(cell->limbs);
    cell->limbs = nullptr;
  }
  // The limbs beyond the smaller count are dropped; the array keeps its
  // allocation, which is still large enough.
  cell->limb_count = count;
  return true;
}

bool ZnSetDifference(ZnSetRef set, ZnSetRef other) {
  ZnSetCell* cell = CellOf(set);
  ZnSetCell* b = CellOf(other);
  if (!IsMutable(cell)) return false;
  // Limbs beyond the smaller count need no work: the other set has nothing there to remove.
  uint32_t count = cell->limb_count < b->limb_count ? cell->limb_count : b->limb_count;
  for (uint32_t i = 0; i < count; ++i) cell->limbs[i] &= ~b->limbs[i];
  return true;
}

// Start with position 0 and pass it back unchanged between calls; members come in ascending order.
// For {1, 40} the calls give 1 with position 2, then 40 with position 41, then false.
bool ZnSetIterate(ZnSetRef set, uint32_t* x_position, uint32_t* r_index) {
  ZnSetCell* cell = CellOf(set);
  // Held in 64 bits because stepping past the last possible limb gives 4294967296, which would
  // wrap to 0 in 32 bits and restart the scan.
  uint64_t position = *x_position;
  while (position / 32 < cell->limb_count) {
    uint32_t limb = cell->limbs[position / 32] >> (position % 32);
    // Also guards __builtin_ctz, whose result is undefined for zero.
    if (limb != 0) {
      position += static_cast<uint32_t>(__builtin_ctz(limb));
      *r_index = static_cast<uint32_t>(position);
      // The member UINT32_MAX leaves the position at its largest value.
      *x_position = position == UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(position + 1);
      return true;
    }
    position = (position / 32 + 1) * 32;
  }
  return false;
}

bool ZnSetCopy(ZnSetRef set, ZnSetRef* r_copy) { return CopyWith(set, false, r_copy); }

bool ZnSetCopyAndRelease(ZnSetRef set, ZnSetRef* r_copy) { return CopyWith(set, true, r_copy); }

bool ZnSetMutableCopy(ZnSetRef set, ZnSetRef* r_copy) { return MutableCopyWith(set, false, r_copy); }

bool ZnSetMutableCopyAndRelease(ZnSetRef set, ZnSetRef* r_copy) { return MutableCopyWith(set, true, r_copy); }

bool ZnSetsInitialize() {
  // Registered before the first set is created below.
  ZnValueRegisterTypeOps(kZnValueTypeCodeSet, &kZnSetTypeOps);
  if (!ZnSetCreateWithIndices(nullptr, 0, &s_empty_set)) return false;
  ZnTypeInfoRegisterDefault(kZnTypeInfoKindSet, s_empty_set);
  return true;
}

void ZnSetsFinalize() {
  // The default is withdrawn before the reference behind it is released.
  ZnTypeInfoRegisterDefault(kZnTypeInfoKindSet, nullptr);
  ZnValueRelease(s_empty_set);
  // Cleared so that a later ZnSetsInitialize builds a new empty set instead of retaining the
  // released one.
  s_empty_set = nullptr;
}
