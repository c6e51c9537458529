// Sorting the lines or items of a text, the lines of a field, and the
// cards of a stack.
#include "runtime/interface_sort.h"

#include <cstdint>

#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/sorting.h"
#include "script/navigation_interface.h"
#include "script/object_interface.h"

namespace {

// The pieces of a text cut at a delimiter: a few in place, more on the
// heap. Every piece is a new string.
class Pieces {
 public:
  Pieces() = default;
  Pieces(const Pieces&) = delete;
  Pieces& operator=(const Pieces&) = delete;
  ~Pieces() {
    for (uint32_t i = 0; i < count_; ++i) ZnValueRelease(values_[i]);
    ZnMemoryDeallocate(values_);
  }

  // The text cut at every occurrence of the delimiter (exactly), the empty
  // piece after a final delimiter included.
  bool Cut(ZnStringRef text, ZnStringRef delimiter) {
    const uint32_t length = ZnStringGetLength(text);
    const uint32_t step = ZnStringGetLength(delimiter);
    uint32_t start = 0;
    for (;;) {
      uint32_t offset = length;
      const bool found = ZnStringFirstIndexOf(text, delimiter, start, kZnStringOptionExact, &offset);
      const uint32_t end = found ? offset : length;
      ZnStringRef piece = nullptr;
      if (!ZnStringCopySubstring(text, start, end - start, &piece) || !Append(piece)) return false;
      if (!found) return true;
      start = end + step;
    }
  }

  // Takes the last piece off (it is released).
  void DropLast() { ZnValueRelease(values_[--count_]); }

  ZnValueRef* values() const { return values_; }
  uint32_t count() const { return count_; }

 private:
  bool Append(ZnStringRef piece) {
    if (count_ == capacity_) {
      const uint32_t capacity = capacity_ < 16 ? 16 : capacity_ * 2;
      void* grown = nullptr;
      if (capacity <= capacity_ || !ZnMemoryReallocate(values_, sizeof(ZnValueRef) * capacity, &grown)) {
        ZnValueRelease(piece);
        return false;
      }
      values_ = static_cast<ZnValueRef*>(grown);
      capacity_ = capacity;
    }
    values_[count_++] = piece;
    return true;
  }

  ZnValueRef* values_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

// The values joined by the delimiter, with one more delimiter at the end
// when asked.
bool Join(ZnValueRef* values, uint32_t count, ZnStringRef delimiter, bool final_delimiter, ZnStringRef* r_text) {
  uint64_t length = 0;
  for (uint32_t i = 0; i < count; ++i) length += ZnStringGetLength(values[i]) + ZnStringGetLength(delimiter);
  ZnStringRef joined = nullptr;
  if (!ZnStringCreateMutable(length < UINT32_MAX ? static_cast<uint32_t>(length) : 0, &joined)) return false;
  bool ok = true;
  for (uint32_t i = 0; i < count && ok; ++i) {
    if (i > 0) ok = ZnStringAppend(joined, delimiter);
    ok = ok && ZnStringAppend(joined, values[i]);
  }
  if (ok && final_delimiter) ok = ZnStringAppend(joined, delimiter);
  if (!ok || !ZnStringCopyAndRelease(joined, r_text)) {
    ZnValueRelease(joined);
    return false;
  }
  return true;
}

}  // namespace

void ZnInterfaceExecSortContainer(ZnExecContext& context, ZnStringRef text, uint32_t chunk_type, bool ascending,
                                  uint32_t sort_type, ZnExpression* key, ZnStringRef* r_sorted) {
  if (ZnStringIsEmpty(text)) {
    *r_sorted = ZnValueRetain(kZnEmptyString);
    return;
  }
  const bool items = chunk_type == kZnSortChunkItems;
  ZnStringRef delimiter = items ? context.GetItemDelimiter() : context.GetLineDelimiter();
  if (delimiter == nullptr || ZnStringIsEmpty(delimiter)) {
    ZnRuntimeThrow(context, kZnExecErrorSortFailed);
    return;
  }
  Pieces pieces;
  if (!pieces.Cut(text, delimiter)) {
    ZnRuntimeFail(context);
    return;
  }
  // A text that ends with a line delimiter keeps it at the end; the empty
  // line after it is no line to sort.
  const bool final_delimiter = !items && pieces.count() > 1 && ZnStringIsEmpty(pieces.values()[pieces.count() - 1]);
  if (final_delimiter) pieces.DropLast();
  ZnValueRef* sorted = nullptr;
  uint32_t count = 0;
  if (!ZnSortValues(context, ascending ? kZnSortAscending : kZnSortDescending, sort_type, pieces.values(),
                    pieces.count(), key, &sorted, &count))
    return;
  const bool joined = Join(sorted, count, delimiter, final_delimiter, r_sorted);
  for (uint32_t i = 0; i < count; ++i) ZnValueRelease(sorted[i]);
  ZnMemoryDeallocate(sorted);
  if (!joined) ZnRuntimeFail(context);
}

void ZnInterfaceExecSortField(ZnExecContext& context, ZnObjectBase* field, uint32_t chunk_type, bool ascending,
                              uint32_t sort_type, ZnExpression* key) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  if (objects == nullptr || field == nullptr) {
    ZnRuntimeFail(context);
    return;
  }
  constexpr uint32_t kCurrentCard = 0;
  if (chunk_type == kZnSortChunkItems) {
    // Items are sorted as the field's plain text and set back (styles go).
    ZnStringRef text = nullptr;
    if (!objects->CopyText(field, kCurrentCard, &text)) {
      ZnRuntimeFail(context);
      return;
    }
    ZnStringRef sorted = nullptr;
    ZnInterfaceExecSortContainer(context, text, chunk_type, ascending, sort_type, key, &sorted);
    ZnValueRelease(text);
    if (sorted == nullptr || context.IsFailedStatus()) {
      if (sorted != nullptr) ZnValueRelease(sorted);
      return;
    }
    constexpr uint32_t kWholeText = 2147483647;
    if (!objects->ReplaceText(field, kCurrentCard, 0, kWholeText, sorted)) ZnRuntimeFail(context);
    ZnValueRelease(sorted);
    return;
  }
  // Lines are the field's paragraphs: each gets a key from its text, and
  // the paragraphs are put in the order of the sorted keys.
  const uint32_t count = objects->CountSortableLines(field, kCurrentCard);
  if (count < 2) return;
  void* block = nullptr;
  if (!ZnMemoryAllocate(sizeof(ZnSortKeyedItem) * count, &block)) {
    ZnRuntimeFail(context);
    return;
  }
  auto* records = static_cast<ZnSortKeyedItem*>(block);
  uint32_t filled = 0;
  bool ok = true;
  for (uint32_t i = 0; i < count && ok; ++i) {
    ZnStringRef line = nullptr;
    ok = objects->CopyLines(field, kCurrentCard, i + 1, i + 1, &line);
    if (!ok) break;
    const uint32_t before = filled;
    ok = ZnSortEvalItemKey(context, records, &filled, sort_type, line, key);
    ZnValueRelease(line);
    if (ok && filled > before) records[before].item = reinterpret_cast<void*>(static_cast<uintptr_t>(i));
  }
  if (ok) ok = ZnSortKeyedItems(records, filled, ascending ? kZnSortAscending : kZnSortDescending, sort_type,
                                context.string_options);
  void* order_block = nullptr;
  if (ok && ZnMemoryAllocate(sizeof(uint32_t) * filled, &order_block)) {
    auto* order = static_cast<uint32_t*>(order_block);
    for (uint32_t i = 0; i < filled; ++i) order[i] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(records[i].item));
    ok = objects->ReorderLines(field, kCurrentCard, order, filled);
    ZnMemoryDeallocate(order);
  } else {
    ok = false;
  }
  for (uint32_t i = 0; i < filled; ++i)
    if (records[i].key != nullptr) ZnValueRelease(records[i].key);
  ZnMemoryDeallocate(records);
  if (!ok && !context.IsFailedStatus()) ZnRuntimeFail(context);
}

void ZnInterfaceExecSortCardsOfStack(ZnExecContext& context, ZnObjectBase* stack, bool ascending, uint32_t sort_type,
                                     ZnExpression* key, bool marked_only) {
  ZnNavigation* navigation = ZnScriptGetNavigation();
  if (navigation == nullptr) {
    ZnRuntimeFail(context);
    return;
  }
  if (stack == nullptr) stack = navigation->DefaultStack();
  if (!navigation->SortCards(context, stack, ascending, sort_type, key, marked_only) && !context.IsFailedStatus())
    ZnRuntimeThrow(context, kZnExecErrorSortFailed);
}
