// Custom property sets: the nodes, their values, the list of an object's
// sets and their records in stack files.
#include "objects/property_sets.h"

#include <new>

#include "engine/exec_context.h"
#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "objects/array_forms.h"
#include "objects/byte_layer.h"
#include "objects/object_record.h"
#include "objects/stack_file.h"

namespace {

// Keeps an object's custom property sets as a linked list whose head is the current set; a node
// owns its name and a mutable array of values. Node methods read and change that array under the
// case rule of the execution context, while the list functions find, add, copy and delete nodes.
// Saving writes one tagged record per set, and loading consumes such records until another tag
// appears; the file version picks the layout, and the older one leaves out the default set. Code
// that replaces an array builds the new one first, so a failure leaves the old values in place.
bool CaseSensitive(const ZnExecContext& context) {
  return (context.string_options & kZnExecStringOptionCaseInsensitive) == 0;
}

bool IsEmptyName(ZnNameRef name) { return name == nullptr || ZnNameIsEmpty(name); }

// The default set: the first set with the empty name.
const ZnPropertySet* DefaultSet(const ZnPropertySet* list) {
  while (list != nullptr && !IsEmptyName(list->name)) list = list->next;
  // Null when no set has an empty name; saving then skips nothing.
  return list;
}

ZnPropertySet* Last(ZnPropertySet* list) {
  while (list != nullptr && list->next != nullptr) list = list->next;
  return list;
}

// Takes the head by reference because appending to an empty list has to set the head itself. The
// walk starts at the head on each call.
void Append(ZnPropertySet*& x_list, ZnPropertySet* set) {
  ZnPropertySet* last = Last(x_list);
  if (last == nullptr) {
    x_list = set;
  } else {
    last->next = set;
  }
}

// A failed read reports only its status.
void DropPendingError() {
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

// The mutable copy of a value read from a file; false for anything that is
// not an array.
bool TakeArray(ZnValueRef value, ZnArrayRef* r_array) {
  // The type check has to come before the cast to an array below.
  if (value == nullptr || ZnValueGetTypeCode(value) != kZnValueTypeCodeArray) return false;
  return ZnArrayMutableCopy(static_cast<ZnArrayRef>(value), r_array);
}

}  // namespace

// ---- One set --------------------------------------------------------------------

bool ZnPropertySet::Create(ZnNameRef name, ZnPropertySet** r_set) {
  auto* set = new (std::nothrow) ZnPropertySet();
  if (set == nullptr) return ZnErrorThrowOutOfMemory() && false;
  // A null name becomes the empty name, retained like any other, so the destructor's release stays
  // balanced.
  set->name = static_cast<ZnNameRef>(ZnValueRetain(name != nullptr ? name : kZnEmptyName));
  if (!ZnArrayCreateMutable(&set->values)) {
    // The destructor releases the name taken above and skips the array if it is still null.
    delete set;
    return false;
  }
  *r_set = set;
  return true;
}

// Leaves `next` alone: deleting a node neither unlinks it nor frees its followers, so the caller
// must read `next` first.
ZnPropertySet::~ZnPropertySet() {
  if (name != nullptr) ZnValueRelease(name);
  if (values != nullptr) ZnValueRelease(values);
}

bool ZnPropertySet::Fetch(const ZnExecContext& context, ZnNameRef key, ZnValueRef* r_value) const {
  return ZnArrayFetchValue(values, CaseSensitive(context), key, r_value);
}

bool ZnPropertySet::Store(const ZnExecContext& context, ZnNameRef key, ZnValueRef value) {
  return ZnArrayStoreValue(values, CaseSensitive(context), key, value);
}

// Fails when the key is missing instead of adding it, since the in-place change needs the value
// that is already stored.
bool ZnPropertySet::ChangeNumber(const ZnExecContext& context, ZnNameRef key, double number) {
  ZnValueRef current = nullptr;
  return ZnArrayFetchValue(values, CaseSensitive(context), key, &current) &&
         ZnArrayChangeNumberInPlace(values, current, number);
}

bool ZnPropertySet::Clear() {
  ZnArrayRef empty = nullptr;
  if (!ZnArrayCreateMutable(&empty)) return false;
  ZnValueRelease(values);
  values = empty;
  return true;
}

bool ZnPropertySet::CopyValues(ZnArrayRef* r_copy) const { return ZnArrayCopy(values, r_copy); }

// Copies before releasing, so passing the set's own array also works.
bool ZnPropertySet::SetValues(ZnArrayRef array) {
  ZnArrayRef copy = nullptr;
  if (!ZnArrayMutableCopy(array, &copy)) return false;
  ZnValueRelease(values);
  values = copy;
  return true;
}

bool ZnPropertySet::GetKeys(ZnStringRef* r_keys) const {
  ZnListRef list = nullptr;
  if (!ZnListCreateMutable('\n', &list)) return false;
  uint32_t position = 0;
  ZnNameRef key = nullptr;
  ZnValueRef value = nullptr;
  while (ZnArrayIterate(values, &position, &key, &value)) {
    // On success the list is consumed by the final call; only this early exit has to release it.
    if (!ZnListAppend(list, key)) {
      ZnValueRelease(list);
      return false;
    }
  }
  return ZnListCopyAsStringAndRelease(list, r_keys);
}

// Makes the lines of the text the complete key list. With values a=1 and b=2, the text "b" and "c"
// on two lines leaves b=2 and c empty, and a is dropped.
bool ZnPropertySet::SetKeys(const ZnExecContext& context, ZnStringRef text) {
  ZnProperListRef lines = nullptr;
  if (!ZnStringSplitByDelimiter(text, ZnSTR("\n"), kZnStringOptionExact, &lines)) return false;
  ZnArrayRef kept = nullptr;
  bool ok = ZnArrayCreateMutable(&kept);
  uint32_t index = 0;
  ZnValueRef line = nullptr;
  while (ok && ZnProperListIterate(lines, &index, &line)) {
    ZnNameRef key = nullptr;
    ok = ZnNameCreate(static_cast<ZnStringRef>(line), &key);
    if (!ok) break;
    ZnValueRef old_value = nullptr;
    // Looks in the old array, not in `kept`, so a key listed twice just stores the same old value
    // again.
    if (!Fetch(context, key, &old_value)) old_value = kZnEmptyString;
    ok = ZnArrayStoreValue(kept, CaseSensitive(context), key, old_value);
    ZnValueRelease(key);
  }
  ZnValueRelease(lines);
  if (!ok) {
    // Null if creating the array was what failed.
    if (kept != nullptr) ZnValueRelease(kept);
    return false;
  }
  ZnValueRelease(values);
  values = kept;
  return true;
}

// Checks only the direct values and stops at the first array or proper list; an empty set gives
// false.
bool ZnPropertySet::HasNestedArray() const {
  uint32_t position = 0;
  ZnNameRef key = nullptr;
  ZnValueRef value = nullptr;
  while (ZnArrayIterate(values, &position, &key, &value)) {
    uint32_t code = ZnValueGetTypeCode(value);
    if (code == kZnValueTypeCodeArray || code == kZnValueTypeCodeProperList) return true;
  }
  return false;
}

// ---- The list of an object's sets ---------------------------------------------------

ZnNameRef ZnPropertySetsGetCurrentName(const ZnPropertySet* list) {
  return list != nullptr ? list->name : kZnEmptyName;
}

// With `use_current`, an empty or null name means the head, whatever that set is called. Otherwise
// null is treated as the empty name and the first caseless match wins, regardless of the context's
// case option.
ZnPropertySet* ZnPropertySetsFind(ZnPropertySet* list, ZnNameRef name, bool use_current) {
  if (use_current && IsEmptyName(name)) return list;
  if (name == nullptr) name = kZnEmptyName;
  for (ZnPropertySet* set = list; set != nullptr; set = set->next)
    if (ZnNameIsEqualToCaseless(set->name, name)) return set;
  return nullptr;
}

// An empty list first gets a set with the empty name, so asking for "x" there yields two sets, the
// unnamed one at the head and "x" after it. That head remains even if creating "x" then fails.
bool ZnPropertySetsEnsure(ZnPropertySet*& x_list, ZnNameRef name, bool use_current, ZnPropertySet** r_set) {
  if (x_list == nullptr && !ZnPropertySet::Create(kZnEmptyName, &x_list)) return false;
  ZnPropertySet* found = ZnPropertySetsFind(x_list, name, use_current);
  if (found == nullptr) {
    if (!ZnPropertySet::Create(name, &found)) return false;
    // Inserting behind the head keeps the current set current: adding C to A, B gives A, C, B.
    found->next = x_list->next;
    x_list->next = found;
  }
  *r_set = found;
  return true;
}

// Keeps the order, and with it the current set. `r_copy` is written only on success, and is null
// for an empty list.
bool ZnPropertySetsCopy(const ZnPropertySet* list, ZnPropertySet** r_copy) {
  ZnPropertySet* copy = nullptr;
  for (const ZnPropertySet* set = list; set != nullptr; set = set->next) {
    ZnPropertySet* node = nullptr;
    if (!ZnPropertySet::Create(set->name, &node) || !node->SetValues(set->values)) {
      // The node is not linked yet, so deleting the partial copy would not reach it; it is null if
      // creation failed.
      delete node;
      ZnPropertySetsDelete(copy);
      return false;
    }
    Append(copy, node);
  }
  *r_copy = copy;
  return true;
}

void ZnPropertySetsDelete(ZnPropertySet*& x_list) {
  while (x_list != nullptr) {
    ZnPropertySet* next = x_list->next;
    delete x_list;
    x_list = next;
  }
}

// ---- Stack-file records ---------------------------------------------------------------

int32_t ZnPropertySetsSave(const ZnPropertySet* list, ZnIOHandle* handle, uint32_t version) {
  const bool unicode = version >= kZnStackFileVersionUnicode;
  // Below 7000 the default set (the first with the empty name) is part of
  // the common record. Any other set is written here, one with the empty
  // name too, so that its values and the positions of the sets after it
  // survive.
  const ZnPropertySet* default_set = unicode ? nullptr : DefaultSet(list);
  for (const ZnPropertySet* set = list; set != nullptr; set = set->next) {
    // Compares nodes, not names, so only that one set is skipped.
    if (!unicode && set == default_set) continue;
    int32_t status = ZnIOWriteUInt8(kZnStackFileTagPropertySet, handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteName(set->name, handle, unicode, 2);
    if (status == kZnIOStatusOk)
      status = unicode ? ZnIOWriteValue(set->values, handle) : ZnArraySaveLegacy(set->values, handle);
    if (status != kZnIOStatusOk) return status;
  }
  return kZnIOStatusOk;
}

namespace {

int32_t LoadCurrent(ZnPropertySet*& x_list, ZnIOHandle* handle) {
  ZnNameRef name = nullptr;
  int32_t status = ZnIOReadName(&name, handle, true, 2);
  if (status != kZnIOStatusOk) return status;
  ZnValueRef value = nullptr;
  status = ZnIOReadValue(&value, handle);
  ZnPropertySet* set = nullptr;
  ZnArrayRef values = nullptr;
  // The order matters: creating the set comes last, so on any failure here there is no set to
  // free, only the value, its copy and the name.
  if (status != kZnIOStatusOk || !TakeArray(value, &values) || !ZnPropertySet::Create(name, &set)) {
    if (values != nullptr) ZnValueRelease(values);
    if (value != nullptr) ZnValueRelease(value);
    ZnValueRelease(name);
    DropPendingError();
    return kZnIOStatusError;
  }
  ZnValueRelease(value);
  ZnValueRelease(name);
  // Swaps the empty array made by Create for the loaded one, whose reference passes to the set.
  ZnValueRelease(set->values);
  set->values = values;
  Append(x_list, set);
  return kZnIOStatusOk;
}

// Below 7000: the record fills the set after `previous` (renamed, or made
// when missing).
int32_t LoadLegacy(ZnPropertySet*& x_previous, ZnIOHandle* handle) {
  ZnNameRef name = nullptr;
  int32_t status = ZnIOReadName(&name, handle, false, 2);
  if (status != kZnIOStatusOk) return status;
  ZnPropertySet* set = x_previous->next;
  if (set == nullptr) {
    if (!ZnPropertySet::Create(name, &set)) {
      ZnValueRelease(name);
      DropPendingError();
      return kZnIOStatusError;
    }
    x_previous->next = set;
  } else {
    // The name is replaced but the existing array is kept, and the record's values are loaded into
    // it.
    ZnValueRelease(set->name);
    set->name = static_cast<ZnNameRef>(ZnValueRetain(name));
  }
  ZnValueRelease(name);
  // Moves on, so the next record fills the following set. This happens before the values load,
  // when the set is already linked and belongs to the list.
  x_previous = set;
  return ZnArrayLoadLegacy(set->values, handle);
}

}  // namespace

// Sets read before a failure stay in the list, which the caller still owns.
int32_t ZnPropertySetsLoad(ZnPropertySet*& x_list, ZnIOHandle* handle, uint32_t version) {
  const bool unicode = version >= kZnStackFileVersionUnicode;
  ZnPropertySet* previous = nullptr;
  for (;;) {
    uint8_t tag = 0;
    int32_t status = ZnIOReadUInt8(&tag, handle);
    if (status != kZnIOStatusOk) return status;
    // The foreign tag belongs to whatever is read next, so it goes back into the stream.
    if (tag != kZnStackFileTagPropertySet) return ZnSHandlePutBack(tag, handle);
    if (unicode) {
      status = LoadCurrent(x_list, handle);
    } else {
      // Runs for the first old-style record only. The head stands for the default set, which has
      // no record here, so that record fills the second set.
      if (previous == nullptr) {
        if (x_list == nullptr && !ZnPropertySet::Create(kZnEmptyName, &x_list)) {
          DropPendingError();
          return kZnIOStatusError;
        }
        previous = x_list;
      }
      status = LoadLegacy(previous, handle);
    }
    if (status != kZnIOStatusOk) return status;
  }
}

namespace {

// The least a named set's record takes before 7000: its tag, an empty
// name's length and an empty flat array's header.
constexpr uint64_t kLeastSetRecordBytes = 7;

}  // namespace

// Rejects positions that the remaining bytes could not supply sets for. With 20 bytes left, 20 / 7
// gives 2 whole records, so positions up to 3 pass and 4 fails.
bool ZnPropertySetPositionsFit(const ZnObjectRecord& record, uint64_t remaining) {
  // Position 1 is the default set, which the record itself holds.
  uint64_t most = 1 + remaining / kLeastSetRecordBytes;
  for (uint32_t i = 0; i < record.nested_property_set_count; ++i) {
    if (record.nested_property_sets[i].position > most) return false;
  }
  return true;
}
