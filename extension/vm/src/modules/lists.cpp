// The natives of the list module: element access, ranges, splicing,
// pushing and popping, searches and iteration over proper lists.
#include "modules/native_support.h"

namespace {

// Each native turns script indexes, which count from 1 or backwards from -1, into 0-based
// positions, then reads the list or changes it. Changes go through Edit, which picks between
// editing in place and editing a copy; replacing, inserting, splicing and deleting are one
// operation there, the removal of a range followed by an insertion at its start. Searches run over
// a range and answer a 1-based index in the whole list, with 0 for absent. A bad index throws and
// leaves the list as it was. Null values coming from the caller are stored and searched for as
// kZnNull.
ZnValueRef Stored(ZnValueRef value) { return value != nullptr ? value : kZnNull; }

// A mutable copy of the list changed by the editor, swapped in on success.
// A list that nothing else holds is changed in place and stays mutable
// (making it immutable again would visit every element each time): whoever
// takes a second reference to it later gets a copy before any change.
template <typename Editor>
bool Edit(ZnValueRef* x_list, Editor edit) {
  if (ZnValueGetRetainCount(*x_list) == 1) {
    ZnProperListRef list = nullptr;
    // The call takes over the slot's reference when it succeeds, so the slot must receive the new
    // list before the editor runs; otherwise it would keep a reference it no longer owns.
    if (!ZnProperListMutableCopyAndRelease(*x_list, &list)) return false;
    *x_list = list;
    return edit(list);
  }
  ZnProperListRef copy;
  if (!ZnProperListMutableCopy(*x_list, &copy)) return false;
  ZnProperListRef immutable = nullptr;
  // The final copy takes over the working copy only when it succeeds, so a failure in either step
  // leaves the working copy to be released here. The slot has not been touched by then, and the
  // other holders of the list see no change.
  if (!edit(copy) || !ZnProperListCopyAndRelease(copy, &immutable)) {
    ZnValueRelease(copy);
    return false;
  }
  // The swap stores the new list first and then drops the slot's reference to the old one.
  ZnNativeSwap(x_list, immutable);
  return true;
}

// The position is written only on success; on failure the chunk error has been thrown and false
// comes back. With 5 elements, 1 gives 0 and -1 gives 4, while 0 and 6 fail.
bool Index(ZnProperListRef list, int32_t index, uint32_t* r_position) {
  if (!ZnNativeResolveIndex(index, ZnProperListGetLength(list), false, false, r_position)) return ZnNativeFailChunk();
  return true;
}

// Keeps the same contract as Index, for a start and finish pair. An empty range counts as success,
// so callers must cope with a count of 0.
bool RangeOf(ZnProperListRef list, int32_t start, int32_t finish, ZnRange* r_range) {
  if (!ZnNativeResolveRange(start, finish, ZnProperListGetLength(list), r_range)) return ZnNativeFailChunk();
  return true;
}

void FetchAt(ZnProperListRef list, int32_t index, ZnValueRef* r_value) {
  uint32_t position;
  // The list only lends the element, so it is retained for the caller to own. A bad index leaves
  // r_value unwritten.
  if (Index(list, index, &position)) *r_value = ZnValueRetain(ZnProperListFetchElementAtIndex(list, position));
}

// Replaces the range with the elements of the source list.
bool ReplaceRange(ZnValueRef* x_list, ZnRange range, ZnProperListRef source) {
  return Edit(x_list, [&](ZnProperListRef copy) {
    // Removal comes first, and range.start remains the right insertion point because the elements
    // before it do not move. For [a, b, c, d] with range {1, 2} and source [x], the list becomes
    // [a, d] and then [a, x, d]. A count of 0 makes this a pure insertion, and an empty source a
    // pure deletion.
    return ZnProperListRemoveElements(copy, range.start, range.count) &&
           ZnProperListInsertList(copy, source, range.start);
  });
}

// Unlike ReplaceRange, this inserts the value as one element even when it is itself a list, so the
// length changes by 1 minus the range's count.
bool ReplaceWithValue(ZnValueRef* x_list, ZnRange range, ZnValueRef value) {
  return Edit(x_list, [&](ZnProperListRef copy) {
    return ZnProperListRemoveElements(copy, range.start, range.count) &&
           ZnProperListInsertElement(copy, Stored(value), range.start);
  });
}

bool StoreAt(ZnValueRef value, int32_t index, ZnValueRef* x_list) {
  uint32_t position;
  return Index(*x_list, index, &position) && ReplaceWithValue(x_list, ZnRange{position, 1}, value);
}

// The insertion point before (index may be count + 1) or after (index may
// be 0) an element.
bool Insertion(ZnProperListRef list, int32_t index, bool after, uint32_t* r_at) {
  uint32_t count = ZnProperListGetLength(list);
  uint32_t position;
  // Just one of the two outer positions is allowed: 0 when inserting after, count + 1 when
  // inserting before.
  if (!ZnNativeResolveIndex(index, count, after, !after, &position)) return ZnNativeFailChunk();
  // The resolver answers position 0 for both index 0 and index 1, so the index is converted again
  // to tell them apart. With 3 elements, after 0 (or -4) inserts at 0, after 1 at 1 and after 3 at
  // 3; before 4 inserts at 3. The 64-bit arithmetic keeps a large count plus a negative index from
  // overflowing.
  int64_t converted = index < 0 ? static_cast<int64_t>(count) + index + 1 : index;
  *r_at = after ? (converted == 0 ? 0 : position + 1) : position;
  return true;
}

// The 1-based index in the whole list of the element (or of the start of
// the needle list) found in the range.
uint32_t FindElement(ZnValueRef needle, ZnProperListRef list, ZnRange range, bool last) {
  uint32_t offset;
  bool found = last ? ZnProperListLastIndexOfElementInRange(list, Stored(needle), range.start, range.count, &offset)
                    : ZnProperListFirstIndexOfElementInRange(list, Stored(needle), range.start, range.count, &offset);
  // The search reports an offset from the start of the range, so the start is added back, and 1
  // more for the script's counting. A match at offset 1 of range {2, 3} is element 4.
  return found ? range.start + offset + 1 : 0;
}

uint32_t FindList(ZnProperListRef needle, ZnProperListRef list, ZnRange range, bool last) {
  // An empty needle is never found here and gives 0, whereas ZnListEvalContainsElements answers
  // true for it. Keep the two apart when changing either.
  if (ZnProperListGetLength(needle) == 0) return 0;
  uint32_t offset;
  bool found = last ? ZnProperListLastOffsetOfListInRange(list, needle, range.start, range.count, &offset)
                    : ZnProperListFirstOffsetOfListInRange(list, needle, range.start, range.count, &offset);
  return found ? range.start + offset + 1 : 0;
}

// The range runs from just past the given element to the end. With 5 elements, after 2 gives {2,
// 3}, after 0 the whole list and after 5 the empty range {5, 0}.
bool AfterRange(ZnProperListRef list, int32_t after, ZnRange* r_range) {
  uint32_t count = ZnProperListGetLength(list);
  uint32_t at = 0;
  if (!Insertion(list, after, true, &at)) return false;
  *r_range = {at, count - at};
  return true;
}

bool BeforeRange(ZnProperListRef list, int32_t before, ZnRange* r_range) {
  uint32_t count = ZnProperListGetLength(list);
  // Insertion refuses 0 when placing before an element, so 0 is caught first and means no limit:
  // the whole list is searched. Otherwise the named element is left out: with 5 elements, before 4
  // gives {0, 3} and before -1 gives {0, 4}.
  if (before == 0) {
    *r_range = {0, count};
    return true;
  }
  uint32_t at = 0;
  if (!Insertion(list, before, false, &at)) return false;
  *r_range = {0, at};
  return true;
}

}  // namespace

ZN_API void ZnListEvalHeadOf(ZnProperListRef list, ZnValueRef* r_value) {
  // An empty list has no element to hand out, so the error is thrown and r_value stays unwritten.
  if (ZnProperListGetLength(list) == 0) {
    ZnNativeFailChunk();
    return;
  }
  *r_value = ZnValueRetain(ZnProperListFetchHead(list));
}
ZN_API void ZnListEvalTailOf(ZnProperListRef list, ZnValueRef* r_value) {
  if (ZnProperListGetLength(list) == 0) {
    ZnNativeFailChunk();
    return;
  }
  *r_value = ZnValueRetain(ZnProperListFetchTail(list));
}
ZN_API void ZnListEvalNumberOfElementsIn(ZnProperListRef list, uint32_t* r_count) {
  *r_count = ZnProperListGetLength(list);
}
ZN_API void ZnListEvalIsAmongTheElementsOf(ZnValueRef needle, ZnProperListRef list, bool* r_result) {
  *r_result = FindElement(needle, list, ZnRange{0, ZnProperListGetLength(list)}, false) != 0;
}
ZN_API void ZnListEvalContainsElements(ZnProperListRef list, ZnProperListRef needle, bool* r_result) {
  // The offset is needed only by the search call and is never read. An empty needle short-circuits
  // to true without searching.
  uint32_t offset;
  *r_result = ZnProperListGetLength(needle) == 0 ||
              ZnProperListFirstOffsetOfListInRange(list, needle, 0, ZnProperListGetLength(list), &offset);
}
ZN_API void ZnListEvalBeginsWith(ZnProperListRef left, ZnProperListRef right, bool* r_result) {
  *r_result = ZnProperListBeginsWithList(left, right);
}
ZN_API void ZnListEvalEndsWith(ZnProperListRef left, ZnProperListRef right, bool* r_result) {
  *r_result = ZnProperListEndsWithList(left, right);
}
ZN_API void ZnListEvalIsEqualTo(ZnProperListRef left, ZnProperListRef right, bool* r_result) {
  *r_result = ZnProperListIsEqualTo(left, right);
}
ZN_API void ZnListEvalIsNotEqualTo(ZnProperListRef left, ZnProperListRef right, bool* r_result) {
  *r_result = !ZnProperListIsEqualTo(left, right);
}

ZN_API void ZnListFetchElementOf(int32_t index, ZnProperListRef list, ZnValueRef* r_value) {
  FetchAt(list, index, r_value);
}
ZN_API void ZnListFetchIndexOf(ZnProperListRef list, int32_t index, ZnValueRef* r_value) {
  FetchAt(list, index, r_value);
}
ZN_API void ZnListFetchFirstElementOf(ZnProperListRef list, ZnValueRef* r_value) { FetchAt(list, 1, r_value); }
ZN_API void ZnListFetchLastElementOf(ZnProperListRef list, ZnValueRef* r_value) { FetchAt(list, -1, r_value); }
ZN_API void ZnListFetchElementRangeOf(int32_t start, int32_t finish, ZnProperListRef list, ZnValueRef* r_value) {
  ZnRange range;
  // A range resolved as empty asks for a sublist of 0 elements instead of failing.
  if (RangeOf(list, start, finish, &range)) ZnProperListCopySublist(list, range.start, range.count, r_value);
}

ZN_API void ZnListStoreElementOf(ZnValueRef value, int32_t index, ZnValueRef* x_list) { StoreAt(value, index, x_list); }
ZN_API void ZnListStoreIndexOf(ZnValueRef value, ZnValueRef* x_list, int32_t index) { StoreAt(value, index, x_list); }
ZN_API void ZnListStoreFirstElementOf(ZnValueRef value, ZnValueRef* x_list) { StoreAt(value, 1, x_list); }
ZN_API void ZnListStoreLastElementOf(ZnValueRef value, ZnValueRef* x_list) { StoreAt(value, -1, x_list); }
ZN_API void ZnListStoreElementRangeOf(ZnValueRef value, int32_t start, int32_t finish, ZnValueRef* x_list) {
  ZnRange range;
  if (RangeOf(*x_list, start, finish, &range)) ReplaceWithValue(x_list, range, value);
}
ZN_API void ZnListStoreBeforeElementOf(ZnValueRef value, int32_t index, ZnValueRef* x_list) {
  uint32_t at = 0;
  // The range has a count of 0, so nothing is removed and the value lands in front of the element.
  // Index count + 1 appends it.
  if (Insertion(*x_list, index, false, &at)) ReplaceWithValue(x_list, ZnRange{at, 0}, value);
}
ZN_API void ZnListStoreAfterElementOf(ZnValueRef value, int32_t index, ZnValueRef* x_list) {
  uint32_t at = 0;
  // Index 0 puts the value at the front, which also makes it the one index besides -1 that an
  // empty list accepts here.
  if (Insertion(*x_list, index, true, &at)) ReplaceWithValue(x_list, ZnRange{at, 0}, value);
}

ZN_API void ZnListSpliceIntoElementRangeOf(ZnProperListRef source, int32_t start, int32_t finish, ZnValueRef* x_list) {
  ZnRange range;
  // The source may differ in length from the range, so the elements behind it can shift either
  // way.
  if (RangeOf(*x_list, start, finish, &range)) ReplaceRange(x_list, range, source);
}
ZN_API void ZnListSpliceIntoElementOf(ZnProperListRef source, int32_t index, ZnValueRef* x_list) {
  uint32_t position;
  if (Index(*x_list, index, &position)) ReplaceRange(x_list, ZnRange{position, 1}, source);
}
ZN_API void ZnListSpliceIntoFirstElementOf(ZnProperListRef source, ZnValueRef* x_list) {
  // On an empty list both 1 and -1 are out of range, so the first and last forms throw.
  ZnListSpliceIntoElementOf(source, 1, x_list);
}
ZN_API void ZnListSpliceIntoLastElementOf(ZnProperListRef source, ZnValueRef* x_list) {
  ZnListSpliceIntoElementOf(source, -1, x_list);
}
ZN_API void ZnListSpliceBeforeElementOf(ZnProperListRef source, int32_t index, ZnValueRef* x_list) {
  uint32_t at = 0;
  if (Insertion(*x_list, index, false, &at)) ReplaceRange(x_list, ZnRange{at, 0}, source);
}
ZN_API void ZnListSpliceAfterElementOf(ZnProperListRef source, int32_t index, ZnValueRef* x_list) {
  uint32_t at = 0;
  if (Insertion(*x_list, index, true, &at)) ReplaceRange(x_list, ZnRange{at, 0}, source);
}
// No index is resolved for the two ends, so these splices also work on an empty list.
ZN_API void ZnListSpliceBefore(ZnProperListRef source, ZnValueRef* x_list) { ReplaceRange(x_list, ZnRange{0, 0}, source); }
ZN_API void ZnListSpliceAfter(ZnProperListRef source, ZnValueRef* x_list) {
  ReplaceRange(x_list, ZnRange{ZnProperListGetLength(*x_list), 0}, source);
}

ZN_API void ZnListExecDeleteElementOf(int32_t index, ZnValueRef* x_list) {
  uint32_t position;
  // Deleting is replacing with the empty list: the removal runs and the insertion adds nothing.
  if (Index(*x_list, index, &position)) ReplaceRange(x_list, ZnRange{position, 1}, kZnEmptyProperList);
}
ZN_API void ZnListExecDeleteElementRangeOf(int32_t start, int32_t finish, ZnValueRef* x_list) {
  ZnRange range;
  if (RangeOf(*x_list, start, finish, &range)) ReplaceRange(x_list, range, kZnEmptyProperList);
}
ZN_API void ZnListExecDeleteFirstElementOf(ZnValueRef* x_list) { ZnListExecDeleteElementOf(1, x_list); }
ZN_API void ZnListExecDeleteLastElementOf(ZnValueRef* x_list) { ZnListExecDeleteElementOf(-1, x_list); }

ZN_API void ZnListExecPushSingleElementOnto(ZnValueRef value, bool is_front, ZnValueRef* x_list) {
  // A list pushed here becomes a single nested element; splicing is what joins the elements of two
  // lists.
  Edit(x_list, [&](ZnProperListRef copy) {
    return is_front ? ZnProperListPushElementOntoFront(copy, Stored(value))
                    : ZnProperListPushElementOntoBack(copy, Stored(value));
  });
}

ZN_API ZnValueRef ZnListExecPopElement(bool is_front, ZnValueRef* x_list) {
  // The check comes before Edit so that an empty list gets its own error text and no copy is made
  // for nothing.
  if (ZnProperListGetLength(*x_list) == 0) {
    ZnNativeFail("pop from empty list");
    return nullptr;
  }
  ZnValueRef element = nullptr;
  Edit(x_list, [&](ZnProperListRef copy) {
    return is_front ? ZnProperListPopFront(copy, &element) : ZnProperListPopBack(copy, &element);
  });
  // The popped element is returned without another retain: the reference received from the pop
  // goes on to the caller.
  return element;
}

ZN_API void ZnListEvalIndexOfElement(bool is_last, ZnValueRef needle, ZnProperListRef list, uint32_t* r_index) {
  *r_index = FindElement(needle, list, ZnRange{0, ZnProperListGetLength(list)}, is_last);
}
ZN_API void ZnListEvalIndexOfElementAfter(bool is_last, ZnValueRef needle, int32_t after, ZnProperListRef list,
                                          uint32_t* r_index) {
  ZnRange range;
  // A bad index throws and leaves r_index unwritten; an element that is merely absent writes 0.
  if (AfterRange(list, after, &range)) *r_index = FindElement(needle, list, range, is_last);
}
ZN_API void ZnListEvalIndexOfElementBefore(bool is_last, ZnValueRef needle, int32_t before, ZnProperListRef list,
                                           uint32_t* r_index) {
  ZnRange range;
  // The direction is reversed: searching before a position starts from that position, so the first
  // match is the nearest one. For a in [a, b, a, c] before 4, the range is {0, 3}; is_last false
  // gives 3 and is_last true gives 1.
  if (BeforeRange(list, before, &range)) *r_index = FindElement(needle, list, range, !is_last);
}
ZN_API void ZnListEvalOffsetOfList(bool is_last, ZnProperListRef needle, ZnProperListRef list, uint32_t* r_index) {
  *r_index = FindList(needle, list, ZnRange{0, ZnProperListGetLength(list)}, is_last);
}
ZN_API void ZnListEvalOffsetOfListAfter(bool is_last, ZnProperListRef needle, int32_t after, ZnProperListRef list,
                                        uint32_t* r_index) {
  ZnRange range;
  if (AfterRange(list, after, &range)) *r_index = FindList(needle, list, range, is_last);
}
ZN_API void ZnListEvalOffsetOfListBefore(bool is_last, ZnProperListRef needle, int32_t before, ZnProperListRef list,
                                         uint32_t* r_index) {
  ZnRange range;
  // Reversed as for elements. The range ends before the named element, so a match has to lie
  // wholly in front of it.
  if (BeforeRange(list, before, &range)) *r_index = FindList(needle, list, range, !is_last);
}

ZN_API void ZnListEvalConcatenate(ZnProperListRef left, ZnProperListRef right, ZnValueRef* r_list) {
  ZnProperListRef copy;
  if (!ZnProperListMutableCopy(left, &copy)) return;
  // Only the copy grows, so both operands keep their contents. When either step fails the copy is
  // still owned here and has to be released.
  if (!ZnProperListAppendList(copy, right) || !ZnProperListCopyAndRelease(copy, r_list)) ZnValueRelease(copy);
}
ZN_API void ZnListEvalEmpty(ZnValueRef* r_list) { *r_list = ZnValueRetain(kZnEmptyProperList); }

ZN_API bool ZnListRepeatForEachElement(void** x_iterator, ZnValueRef* r_element, ZnProperListRef list) {
  // The slot holds the next 0-based index plus 1, which keeps null free to mean the start. Null
  // yields element 0 and stores 2; 2 yields element 1 and stores 3. At the end the slot goes back
  // to null, so a further call would start over.
  auto next = reinterpret_cast<uintptr_t>(*x_iterator);
  uint32_t index = next == 0 ? 0 : static_cast<uint32_t>(next - 1);
  if (index >= ZnProperListGetLength(list)) {
    *x_iterator = nullptr;
    return false;
  }
  *r_element = ZnValueRetain(ZnProperListFetchElementAtIndex(list, index));
  *x_iterator = reinterpret_cast<void*>(static_cast<uintptr_t>(index) + 2);
  return true;
}
