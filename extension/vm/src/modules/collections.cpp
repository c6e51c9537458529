// The natives of the array and sort modules.
#include <cmath>

#include "modules/native_support.h"

namespace {

ZnValueRef Stored(ZnValueRef value) { return value != nullptr ? value : kZnNull; }

bool KeyName(ZnStringRef key, ZnNameRef* r_name) { return ZnNameCreate(key, r_name); }

template <typename Editor>
bool EditArray(ZnValueRef* x_array, Editor edit) {
  ZnArrayRef copy;
  if (!ZnArrayMutableCopy(*x_array, &copy)) return false;
  ZnArrayRef immutable = nullptr;
  if (!edit(copy) || !ZnArrayCopyAndRelease(copy, &immutable)) {
    ZnValueRelease(copy);
    return false;
  }
  ZnNativeSwap(x_array, immutable);
  return true;
}

bool Collect(ZnArrayRef array, bool keys, ZnValueRef* r_list) {
  ZnProperListRef list;
  if (!ZnProperListCreateMutable(&list)) return false;
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  while (ZnArrayIterate(array, &position, &key, &value)) {
    if (!ZnProperListPushElementOntoBack(list, keys ? ZnNameGetString(key) : value)) {
      ZnValueRelease(list);
      return false;
    }
  }
  if (ZnErrorIsPending() || !ZnProperListCopyAndRelease(list, r_list)) {
    ZnValueRelease(list);
    return false;
  }
  return true;
}

bool NextEntry(void** x_iterator, ZnArrayRef array, ZnNameRef* r_key, ZnValueRef* r_value) {
  auto next = reinterpret_cast<uintptr_t>(*x_iterator);
  uint32_t position = next == 0 ? 0 : static_cast<uint32_t>(next - 1);
  if (!ZnArrayIterate(array, &position, r_key, r_value)) {
    *x_iterator = nullptr;
    return false;
  }
  *x_iterator = reinterpret_cast<void*>(static_cast<uintptr_t>(position) + 1);
  return true;
}

}  // namespace

ZN_API void ZnArrayEvalKeysOf(ZnArrayRef array, ZnValueRef* r_list) { Collect(array, true, r_list); }
ZN_API void ZnArrayEvalElementsOf(ZnArrayRef array, ZnValueRef* r_list) { Collect(array, false, r_list); }
ZN_API void ZnArrayEvalNumberOfElementsIn(ZnArrayRef array, uint32_t* r_count) { *r_count = ZnArrayGetCount(array); }

ZN_API void ZnArrayEvalIsAmongTheKeysOfCaseless(ZnStringRef key, bool is_not, ZnArrayRef array, bool* r_result) {
  ZnNameRef name;
  if (!KeyName(key, &name)) return;
  ZnValueRef value;
  *r_result = ZnArrayFetchValue(array, ZnArrayIsCaseSensitive(array), name, &value) != is_not;
  ZnValueRelease(name);
}

ZN_API void ZnArrayEvalIsAmongTheElementsOf(ZnValueRef needle, bool is_not, ZnArrayRef array, bool* r_result) {
  bool found = false;
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  while (!found && ZnArrayIterate(array, &position, &key, &value)) found = ZnValueIsEqualTo(value, Stored(needle));
  *r_result = found != is_not;
}

ZN_API void ZnArrayFetchElementOfCaseless(ZnArrayRef array, ZnStringRef key, ZnValueRef* r_value) {
  ZnNameRef name;
  if (!KeyName(key, &name)) return;
  ZnValueRef value;
  if (ZnArrayFetchValue(array, ZnArrayIsCaseSensitive(array), name, &value))
    *r_value = ZnValueRetain(value);
  else
    ZnNativeFail("array key does not exist");
  ZnValueRelease(name);
}

ZN_API void ZnArrayStoreElementOfCaseless(ZnValueRef value, ZnValueRef* x_array, ZnStringRef key) {
  ZnNameRef name;
  if (!KeyName(key, &name)) return;
  EditArray(x_array, [&](ZnArrayRef copy) {
    return ZnArrayStoreValue(copy, ZnArrayIsCaseSensitive(copy), name, Stored(value));
  });
  ZnValueRelease(name);
}

ZN_API void ZnArrayDeleteElementOfCaseless(ZnValueRef* x_array, ZnStringRef key) {
  ZnNameRef name;
  if (!KeyName(key, &name)) return;
  EditArray(x_array, [&](ZnArrayRef copy) { return ZnArrayRemoveValue(copy, ZnArrayIsCaseSensitive(copy), name); });
  ZnValueRelease(name);
}

ZN_API void ZnArrayEvalEmpty(ZnValueRef* r_array) { *r_array = ZnValueRetain(kZnEmptyArray); }

ZN_API bool ZnArrayRepeatForEachElement(void** x_iterator, ZnValueRef* r_element, ZnArrayRef array) {
  ZnNameRef key;
  ZnValueRef value;
  if (!NextEntry(x_iterator, array, &key, &value)) return false;
  *r_element = ZnValueRetain(value);
  return true;
}

ZN_API bool ZnArrayRepeatForEachKey(void** x_iterator, ZnValueRef* r_key, ZnArrayRef array) {
  ZnNameRef key;
  ZnValueRef value;
  if (!NextEntry(x_iterator, array, &key, &value)) return false;
  *r_key = ZnValueRetain(ZnNameGetString(key));
  return true;
}

// ---- Sorting -------------------------------------------------------------------------------

namespace {

int32_t CompareText(void*, ZnValueRef left, ZnValueRef right) {
  return ZnStringCompareTo(left, right, kZnStringOptionExact);
}
int32_t CompareData(void*, ZnValueRef left, ZnValueRef right) { return ZnDataCompareTo(left, right); }
// Two numbers are never reported equal.
int32_t CompareNumbers(void*, ZnValueRef left, ZnValueRef right) {
  return ZnNumberFetchAsReal(left) < ZnNumberFetchAsReal(right) ? -1 : 1;
}

bool SortList(ZnValueRef* x_list, bool descending, ZnProperListStableCompareCallback compare, void* context) {
  ZnProperListRef copy;
  if (!ZnProperListMutableCopy(*x_list, &copy)) return false;
  ZnProperListRef immutable = nullptr;
  if (!ZnProperListStableSort(copy, descending, compare, context) || ZnErrorIsPending() ||
      !ZnProperListCopyAndRelease(copy, &immutable)) {
    ZnValueRelease(copy);
    return false;
  }
  ZnNativeSwap(x_list, immutable);
  return true;
}

bool AllOfType(ZnProperListRef list, uint32_t type_code) {
  for (uint32_t i = 0; i < ZnProperListGetLength(list); ++i)
    if (ZnValueGetTypeCode(ZnProperListFetchElementAtIndex(list, i)) != type_code) return false;
  return true;
}

void SortDefault(ZnValueRef* x_list, bool descending) {
  ZnProperListRef list = *x_list;
  uint32_t count = ZnProperListGetLength(list);
  uint32_t type_code = count == 0 ? 0 : ZnValueGetTypeCode(ZnProperListFetchElementAtIndex(list, 0));
  if (count != 0 && !AllOfType(list, type_code)) {
    ZnNativeFail("list elements are not all of the same type");
    return;
  }
  switch (count == 0 ? UINT32_MAX : type_code) {
    case kZnValueTypeCodeNumber: SortList(x_list, descending, CompareNumbers, nullptr); return;
    case kZnValueTypeCodeString: SortList(x_list, descending, CompareText, nullptr); return;
    case kZnValueTypeCodeData: SortList(x_list, descending, CompareData, nullptr); return;
    default: ZnNativeFail("list type does not have default comparison operator"); return;
  }
}

void SortTyped(ZnValueRef* x_list, bool descending, uint32_t type_code, const char* refusal,
               ZnProperListStableCompareCallback compare) {
  if (!AllOfType(*x_list, type_code)) {
    ZnNativeFail(refusal);
    return;
  }
  SortList(x_list, descending, compare, nullptr);
}

// The sort handler's failure is kept until the sort has run to its end.
struct HandlerSort {
  ZnHandlerRef handler;
  ZnErrorRef error = nullptr;
};

int32_t CompareWithHandler(void* context, ZnValueRef left, ZnValueRef right) {
  auto* sort = static_cast<HandlerSort*>(context);
  ZnValueRef arguments[2] = {ZnValueRetain(left), ZnValueRetain(right)};
  ZnValueRef result = nullptr;
  int32_t order = 0;
  if (ZnHandlerInvoke(sort->handler, arguments, 2, &result)) {
    if (result != nullptr && ZnValueGetTypeCode(result) == kZnValueTypeCodeNumber)
      order = ZnNumberFetchAsInteger(result);
  } else {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) {
      if (sort->error == nullptr)
        sort->error = error;
      else
        ZnValueRelease(error);
    }
  }
  ZnValueRelease(result);
  ZnValueRelease(arguments[0]);
  ZnValueRelease(arguments[1]);
  return order;
}

}  // namespace

ZN_API void ZnSortExecSortList(ZnValueRef* x_list, bool descending) { SortDefault(x_list, descending); }
ZN_API void ZnSortExecSortListAscending(ZnValueRef* x_list) { SortDefault(x_list, false); }
ZN_API void ZnSortExecSortListDescending(ZnValueRef* x_list) { SortDefault(x_list, true); }
ZN_API void ZnSortExecSortListText(ZnValueRef* x_list, bool descending) {
  SortTyped(x_list, descending, kZnValueTypeCodeString, "list contains non-string element", CompareText);
}
ZN_API void ZnSortExecSortListAscendingText(ZnValueRef* x_list) { ZnSortExecSortListText(x_list, false); }
ZN_API void ZnSortExecSortListDescendingText(ZnValueRef* x_list) { ZnSortExecSortListText(x_list, true); }
ZN_API void ZnSortExecSortListBinary(ZnValueRef* x_list, bool descending) {
  SortTyped(x_list, descending, kZnValueTypeCodeData, "list contains non-data element", CompareData);
}
ZN_API void ZnSortExecSortListAscendingBinary(ZnValueRef* x_list) { ZnSortExecSortListBinary(x_list, false); }
ZN_API void ZnSortExecSortListDescendingBinary(ZnValueRef* x_list) { ZnSortExecSortListBinary(x_list, true); }
ZN_API void ZnSortExecSortListNumeric(ZnValueRef* x_list, bool descending) {
  SortTyped(x_list, descending, kZnValueTypeCodeNumber, "list contains non-numeric element", CompareNumbers);
}
ZN_API void ZnSortExecSortListAscendingNumeric(ZnValueRef* x_list) { ZnSortExecSortListNumeric(x_list, false); }
ZN_API void ZnSortExecSortListDescendingNumeric(ZnValueRef* x_list) { ZnSortExecSortListNumeric(x_list, true); }

ZN_API void ZnSortExecSortListUsingHandler(ZnValueRef* x_list, ZnHandlerRef handler) {
  HandlerSort sort{handler};
  ZnProperListRef copy;
  if (!ZnProperListMutableCopy(*x_list, &copy)) return;
  bool sorted = ZnProperListStableSort(copy, false, CompareWithHandler, &sort);
  ZnProperListRef immutable = nullptr;
  if (!sorted || sort.error != nullptr || !ZnProperListCopyAndRelease(copy, &immutable)) {
    ZnValueRelease(copy);
    if (sort.error != nullptr) {
      ZnErrorThrow(sort.error);
      ZnValueRelease(sort.error);
    }
    return;
  }
  ZnNativeSwap(x_list, immutable);
}
