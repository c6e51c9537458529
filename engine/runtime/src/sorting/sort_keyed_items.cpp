// Sorting items that are not values (cards, the lines of a field): each
// item's key is made into a record, the records are merge-sorted by key
// and the caller reorders its items as the records say.
#include <cstring>

#include "foundation/foundation.h"
#include "runtime/sorting.h"
#include "script/exec_context_ops.h"
#include "sorting/sort_keys.h"
#include "sorting/sort_merge.h"

namespace {

// The key of a failed key expression, by type.
bool FailedKey(uint32_t type, ZnValueRef* r_key) {
  switch (type) {
    case kZnSortTypeBinary:
      *r_key = ZnValueRetain(kZnEmptyData);
      return true;
    case kZnSortTypeNumeric:
    case kZnSortTypeDateTime:
      // This is the one branch that creates a new value, and so the one that can fail.
      return ZnNumberCreateWithReal(kZnSortNoNumber, r_key);
    default:
      *r_key = ZnValueRetain(kZnEmptyString);
      return true;
  }
}

bool MakeKey(ZnExecContext& context, uint32_t type, ZnValueRef evaluated, ZnValueRef* r_key) {
  switch (type) {
    case kZnSortTypeBinary:
      return ZnSortBinaryKey(context, evaluated, r_key);
    case kZnSortTypeNumeric:
      return ZnNumberCreateWithReal(ZnSortNumericKey(context, evaluated), r_key);
    case kZnSortTypeDateTime:
      return ZnNumberCreateWithReal(ZnSortDateTimeKey(context, evaluated), r_key);
    // Text and international sorts both end here. Unless the context is case sensitive the key is
    // lowercased now, so "Apple" and "apple" both become "apple" and compare equal later.
    default: {
      ZnStringRef text = nullptr;
      if (!ZnExecConvertToString(context, evaluated, &text)) {
        ZnExecDropPendingError();
        return FailedKey(type, r_key);
      }
      if (ZnExecContextIsCaseSensitive(context)) {
        *r_key = text;
        return true;
      }
      ZnStringRef lowered = nullptr;
      // Lowercasing works in place, so it is done on a mutable copy; the converted text may be
      // shared with the evaluated value.
      const bool ok = ZnStringMutableCopy(text, &lowered) && ZnStringLowercase(lowered, ZnSortEngineLocale());
      ZnValueRelease(text);
      if (!ok) {
        ZnValueRelease(lowered);
        ZnExecDropPendingError();
        return FailedKey(type, r_key);
      }
      *r_key = lowered;
      return true;
    }
  }
}

}  // namespace

// Appends one key at records[*x_count], so the caller must have room there. The count grows only
// on success, which means that after a failure the records below it are exactly those with
// finished keys.
bool ZnSortEvalItemKey(ZnExecContext& context, ZnSortKeyedItem* records, uint32_t* x_count, uint32_t type,
                       ZnValueRef item_value, ZnExpression* key) {
  ZnSortKeyPass pass(context, key);
  ZnValueRef evaluated = nullptr;
  bool ok;
  if (pass.Evaluate(item_value != nullptr ? item_value : kZnEmptyString, &evaluated)) {
    ok = MakeKey(context, type, evaluated, &records[*x_count].key);
    ZnValueRelease(evaluated);
  } else {
    // A key expression that fails does not stop the sort; only failing to make any key at all sets
    // the error status.
    ok = FailedKey(type, &records[*x_count].key);
  }
  if (!ok) {
    context.status = kZnExecStatusError;
    return false;
  }
  *x_count += 1;
  return true;
}

bool ZnSortPlaceholderKey(uint32_t type, ZnValueRef* r_key) { return FailedKey(type, r_key); }

// Sorts an array of indices and then rearranges the records to match. Keys must have been made for
// the same sort type, since the comparisons read them as data, strings or numbers without
// conversion. False means that memory ran out, and the records are then unchanged.
bool ZnSortKeyedItems(ZnSortKeyedItem* records, uint32_t count, uint32_t direction, uint32_t type,
                      uint32_t options) {
  if (count < 2) return true;
  // The null start matters for cleanup: allocation stops at the first failure, and the blocks
  // after it are still null when the loop frees all four.
  void* blocks[4] = {};
  const size_t index_size = sizeof(uint32_t) * count;
  // The last block holds the collation keys, or the numbers of numeric keys.
  static_assert(sizeof(double) >= sizeof(ZnValueRef));
  bool ok = ZnMemoryAllocate(index_size, &blocks[0]) && ZnMemoryAllocate(index_size, &blocks[1]) &&
            ZnMemoryAllocate(sizeof(ZnSortKeyedItem) * count, &blocks[2]) &&
            ZnMemoryAllocate(sizeof(double) * count, &blocks[3]);
  if (!ok) {
    for (void* block : blocks) ZnMemoryDeallocate(block);
    return false;
  }
  auto* indices = static_cast<uint32_t*>(blocks[0]);
  auto* scratch = static_cast<uint32_t*>(blocks[1]);
  auto* ordered = static_cast<ZnSortKeyedItem*>(blocks[2]);
  auto* collation = static_cast<ZnValueRef*>(blocks[3]);
  for (uint32_t i = 0; i < count; ++i) indices[i] = i;
  switch (type) {
    case kZnSortTypeText:
      // The merge passes record indices, not positions in the index array, so the comparison can
      // look up keys directly.
      ZnSortMergeInDirection(indices, count, scratch, direction == kZnSortDescending, [&](uint32_t left, uint32_t right) {
        return ZnStringCompareTo(records[left].key, records[right].key, kZnStringOptionExact);
      });
      break;
    case kZnSortTypeBinary:
      ZnSortMergeInDirection(indices, count, scratch, direction == kZnSortDescending, [&](uint32_t left, uint32_t right) {
        return ZnDataCompareTo(records[left].key, records[right].key);
      });
      break;
    case kZnSortTypeInternational: {
      // The collator's sort keys order the texts as its comparison does.
      ZnUnicodeCollatorRef collator = ZnSortCreateCollator(options);
      // A key that is not a string, or a collator that could not be created, gives empty data.
      // Without a collator all keys are therefore equal to the comparison.
      for (uint32_t i = 0; i < count; ++i) {
        ZnValueRef key = records[i].key;
        collation[i] = ZnSortCollationKey(collator, ZnValueGetTypeCode(key) == kZnValueTypeCodeString ? key : nullptr);
      }
      // The collator can go before the merge because the keys are complete byte strings by now.
      if (collator != nullptr) ZnUnicodeDestroyCollator(collator);
      ZnSortMergeInDirection(indices, count, scratch, direction == kZnSortDescending,
                  [&](uint32_t left, uint32_t right) { return ZnDataCompareTo(collation[left], collation[right]); });
      for (uint32_t i = 0; i < count; ++i) ZnValueRelease(collation[i]);
      break;
    }
    default: {
      // Each key's number is read once, not at every comparison.
      auto* numbers = static_cast<double*>(blocks[3]);
      for (uint32_t i = 0; i < count; ++i) numbers[i] = ZnNumberFetchAsReal(records[i].key);
      ZnSortMergeInDirection(indices, count, scratch, direction == kZnSortDescending, [&](uint32_t left, uint32_t right) {
        // Comparing instead of subtracting keeps fractions: 0.5 against 0.2 gives 1, where a
        // difference cut to an integer would give 0.
        const double a = numbers[left];
        const double b = numbers[right];
        return a < b ? -1 : (a > b ? 1 : 0);
      });
      break;
    }
  }
  // Keys 30, 10, 20 in ascending order give indices 1, 2, 0, so ordered receives records 1, 2 and
  // 0. The separate block is needed because writing in place would overwrite records not yet read.
  // Each index occurs once, so key references just move, with no retain or release.
  for (uint32_t i = 0; i < count; ++i) ordered[i] = records[indices[i]];
  std::memcpy(records, ordered, sizeof(ZnSortKeyedItem) * count);
  for (void* block : blocks) ZnMemoryDeallocate(block);
  return true;
}
