// Sets of non-negative integer indices, kept as bit sets in 32-bit limbs.
#pragma once

#include "foundation/api.h"

// Immutable sets; no indices give the shared empty set.
ZN_API bool ZnSetCreateWithIndices(const uint32_t* indices, uint32_t count, ZnSetRef* r_set);
ZN_API bool ZnSetCreateSingleton(uint32_t index, ZnSetRef* r_set);
// Takes over a block of limbs from ZnMemoryAllocate.
ZN_API bool ZnSetCreateWithLimbsAndRelease(uint32_t* limbs, uint32_t limb_count, ZnSetRef* r_set);
ZN_API bool ZnSetCreateMutable(ZnSetRef* r_set);

ZN_API bool ZnSetIsMutable(ZnSetRef set);
ZN_API bool ZnSetIsEmpty(ZnSetRef set);
ZN_API bool ZnSetContainsIndex(ZnSetRef set, uint32_t index);
// Every member of `other` is a member of `set`.
ZN_API bool ZnSetContains(ZnSetRef set, ZnSetRef other);
ZN_API bool ZnSetIntersects(ZnSetRef set, ZnSetRef other);
ZN_API bool ZnSetIsEqualTo(ZnSetRef set, ZnSetRef other);

// Editing: false with nothing pending for an immutable set.
ZN_API bool ZnSetIncludeIndex(ZnSetRef set, uint32_t index);
ZN_API bool ZnSetExcludeIndex(ZnSetRef set, uint32_t index);
ZN_API bool ZnSetUnion(ZnSetRef set, ZnSetRef other);
ZN_API bool ZnSetIntersect(ZnSetRef set, ZnSetRef other);
ZN_API bool ZnSetDifference(ZnSetRef set, ZnSetRef other);

// The smallest member at or after *x_position, which moves past it.
ZN_API bool ZnSetIterate(ZnSetRef set, uint32_t* x_position, uint32_t* r_index);

ZN_API bool ZnSetCopy(ZnSetRef set, ZnSetRef* r_copy);
ZN_API bool ZnSetCopyAndRelease(ZnSetRef set, ZnSetRef* r_copy);
ZN_API bool ZnSetMutableCopy(ZnSetRef set, ZnSetRef* r_copy);
ZN_API bool ZnSetMutableCopyAndRelease(ZnSetRef set, ZnSetRef* r_copy);
