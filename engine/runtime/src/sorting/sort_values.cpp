// Sorting values: the keys are computed in one pass (strings, data or
// doubles by sort type), an index array is merge-sorted over them, and the
// values are gathered in the new order.
#include <cstring>

#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/sorting.h"
#include "script/exec_context_ops.h"
#include "sorting/sort_keys.h"
#include "sorting/sort_merge.h"

namespace {

// A block of count elements from the foundation's allocator, freed with the
// holder.
template <typename Element>
class Block {
 public:
  // Starts with no block: elements_ stays null until Allocate succeeds, and get() returning null
  // tells a holder that was never filled.
  Block() = default;
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  ~Block() { ZnMemoryDeallocate(elements_); }
  // Zero-filled; false when memory runs out.
  bool Allocate(uint32_t count) {
    void* block = nullptr;
    // A count of zero still asks for one element, so the allocator is not given a size of zero and
    // an empty block has a real address.
    if (!ZnMemoryAllocate(sizeof(Element) * (count > 0 ? count : 1), &block)) return false;
    // The zero fill is relied on by blocks of references. When a later allocation fails, the
    // destructor of ValueBlock walks slots that were never set, and it must find null there rather
    // than stray bits.
    std::memset(block, 0, sizeof(Element) * (count > 0 ? count : 1));
    elements_ = static_cast<Element*>(block);
    return true;
  }
  Element* get() const { return elements_; }
  Element& operator[](uint32_t index) const { return elements_[index]; }
  // Hands the block over and forgets it, so the destructor no longer frees it. ZnSortValues passes
  // its result to the caller this way, and the caller then owns the block.
  Element* release() {
    Element* elements = elements_;
    elements_ = nullptr;
    return elements;
  }

 private:
  Element* elements_ = nullptr;
};

// Value references, released with the holder.
class ValueBlock : public Block<ZnValueRef> {
 public:
  // Only notes the count. Nothing is allocated before Allocate(), which uses the same count that
  // later bounds the release loop.
  explicit ValueBlock(uint32_t count) : count_(count) {}
  // Runs before the base destructor frees the block, so the references are let go while their
  // slots still exist. count_ is set even when there is no block, hence the test for null first.
  ~ValueBlock() {
    if (get() == nullptr) return;
    for (uint32_t i = 0; i < count_; ++i) ZnValueRelease((*this)[i]);
  }
  bool Allocate() { return Block<ZnValueRef>::Allocate(count_); }
  // Puts the reference in the slot, releasing what was there.
  void Replace(uint32_t index, ZnValueRef value) {
    // The slot takes over the caller's reference without retaining it. The old value goes first,
    // so the new one must hold a reference of its own even when both are the same object.
    ZnValueRelease((*this)[index]);
    (*this)[index] = value;
  }

 private:
  uint32_t count_;
};

// Compares instead of subtracting, so small differences survive: 0.25 against 0.75 gives -1, where
// a difference cut to int would give 0. A NaN on either side fails both tests and counts as equal.
int CompareDoubles(double left, double right) { return left < right ? -1 : (left > right ? 1 : 0); }

// Each key replaced by its collation key.
void MakeCollationKeys(ZnExecContext& context, ValueBlock& keys, uint32_t count) {
  ZnUnicodeCollatorRef collator = ZnSortCreateCollator(context.string_options & kZnStringOptionCaselessNormalized);
  for (uint32_t i = 0; i < count; ++i) {
    ZnStringRef text = nullptr;
    if (!ZnExecConvertToString(context, keys[i], &text)) {
      // A key that does not convert is no failure of the sort: its error is dropped and it goes on
      // as null text, for which the collation key is empty data.
      ZnExecDropPendingError();
      text = nullptr;
    }
    keys.Replace(i, ZnSortCollationKey(collator, text));
    ZnValueRelease(text);
  }
  // Without a collator all the keys are now empty data and compare as equal, and the stable merge
  // leaves the values in the order they came in, in either direction.
  if (collator != nullptr) ZnUnicodeDestroyCollator(collator);
}

// Sorts by the keys; false when memory runs out.
bool SortByKeys(ZnExecContext& context, uint32_t direction, uint32_t type, ValueBlock& keys, uint32_t count,
                uint32_t* indices, uint32_t* scratch) {
  const uint32_t options = context.string_options & kZnStringOptionCaselessNormalized;
  switch (type) {
    case kZnSortTypeText: {
      // Under exact comparison string keys can be compared as they stand. One key that is not a
      // string is enough to send all of them through the conversion to text.
      bool all_strings = options == kZnStringOptionExact;
      for (uint32_t i = 0; i < count && all_strings; ++i)
        all_strings = ZnValueGetTypeCode(keys[i]) == kZnValueTypeCodeString;
      if (!all_strings) {
        for (uint32_t i = 0; i < count; ++i) {
          ZnStringRef text = nullptr;
          ZnSortFoldedTextKey(context, keys[i], options, &text);
          keys.Replace(i, text);
        }
      }
      ZnSortMergeInDirection(indices, count, scratch, direction == kZnSortDescending, [&](uint32_t left, uint32_t right) {
        // Folding was done once for each key above, so the comparison is exact whatever the
        // options are, and nothing is folded again for each of the many comparisons.
        return ZnStringCompareTo(keys[left], keys[right], kZnStringOptionExact);
      });
      return true;
    }
    case kZnSortTypeBinary:
    case kZnSortTypeInternational: {
      // Both types end up with data as keys and share one comparison; they differ only in how the
      // data is made.
      if (type == kZnSortTypeInternational) {
        MakeCollationKeys(context, keys, count);
      } else {
        for (uint32_t i = 0; i < count; ++i) {
          ZnDataRef data = nullptr;
          ZnSortBinaryKey(context, keys[i], &data);
          keys.Replace(i, data);
        }
      }
      ZnSortMergeInDirection(indices, count, scratch, direction == kZnSortDescending,
                  [&](uint32_t left, uint32_t right) { return ZnDataCompareTo(keys[left], keys[right]); });
      return true;
    }
    // Each type without a case of its own lands here: numeric takes the number of the key, the
    // rest its date in seconds.
    default: {
      Block<double> numbers;
      // The only step of this function that reports a failure.
      if (!numbers.Allocate(count)) return false;
      for (uint32_t i = 0; i < count; ++i) {
        numbers[i] = type == kZnSortTypeNumeric ? ZnSortNumericKey(context, keys[i])
                                                : ZnSortDateTimeKey(context, keys[i]);
        // The double holds all that the comparison needs, so the key is let go here rather than at
        // the end of the sort.
        keys.Replace(i, nullptr);
      }
      ZnSortMergeInDirection(indices, count, scratch, direction == kZnSortDescending,
                  [&](uint32_t left, uint32_t right) { return CompareDoubles(numbers[left], numbers[right]); });
      return true;
    }
  }
}

}  // namespace

// The comparator gets two indices and finds the entries through `keys`, which is passed on
// untouched. It must answer true for equal entries: false would let the right one go first and the
// sort would no longer be stable.
void ZnSortMergeIndices(uint32_t* indices, uint32_t count, uint32_t* scratch, ZnSortComparator comparator,
                        const void* keys) {
  ZnSortMergeRun(indices, count, scratch,
                 [&](uint32_t left, uint32_t right) { return comparator(keys, left, right); });
}

bool ZnSortValues(ZnExecContext& context, uint32_t direction, uint32_t type, ZnValueRef* values, uint32_t count,
                  ZnExpression* key, ZnValueRef** r_sorted, uint32_t* r_count) {
  *r_sorted = nullptr;
  *r_count = 0;
  // Nothing to sort and a type out of range both count as success with a null array and a count of
  // 0, so a true result alone does not promise an array.
  if (count == 0 || type < kZnSortTypeText || type > kZnSortTypeDateTime) return true;
  ValueBlock keys(count);
  Block<uint32_t> indices;
  Block<uint32_t> scratch;
  Block<ZnValueRef> sorted;
  // The block of the result is allocated here with the others, so after the sort there is nothing
  // left that can fail.
  if (!keys.Allocate() || !indices.Allocate(count) || !scratch.Allocate(count) || !sorted.Allocate(count)) {
    ZnRuntimeFail(context);
    return false;
  }
  ZnSortKeyPass pass(context, key);
  for (uint32_t i = 0; i < count; ++i) {
    indices[i] = i;
    ZnValueRef evaluated = nullptr;
    // Either way the slot owns a reference: Evaluate gives a new one, and the fallback retains the
    // value itself. The holder can then release all slots alike.
    keys[i] = pass.Evaluate(values[i], &evaluated) ? evaluated : ZnValueRetain(values[i]);
  }
  if (!SortByKeys(context, direction, type, keys, count, indices.get(), scratch.get())) {
    ZnRuntimeFail(context);
    return false;
  }
  // indices[i] is the old place of the value that goes to place i: numeric keys 30, 10, 20 in
  // ascending order leave the indices 1, 2, 0. The result holds references of its own, and the
  // caller's array stays as it was.
  for (uint32_t i = 0; i < count; ++i) sorted[i] = ZnValueRetain(values[indices[i]]);
  *r_sorted = sorted.release();
  *r_count = count;
  return true;
}
