// Custom property sets: the list of an object's sets, its copy, and the
// records in which the sets travel in files: from 7000 one tagged value per
// set after the object's record; before 7000 the default set inside the
// common record, the named sets after the object's record in the flat array
// form, and the nested arrays of any set in the extension block.
#include <new>

#include "files/owned_value.h"
#include "foundation/foundation.h"
#include "objects/array_forms.h"
#include "objects/byte_layer.h"
#include "engine/stream_handle.h"
#include "objects/object.h"
#include "objects/object_record.h"
#include "objects/property_set.h"
#include "objects/stack_file.h"

bool ZnPropertySetCreate(ZnNameRef name, ZnPropertySet** r_set) {
  ZnArrayRef values = nullptr;
  if (!ZnArrayCreateMutable(&values)) return false;
  auto* set = new (std::nothrow) ZnPropertySet{nullptr, ZnValueRetain(name), values};
  if (set == nullptr) {
    ZnValueRelease(values);
    ZnValueRelease(name);
    return ZnErrorThrowOutOfMemory() && false;
  }
  *r_set = set;
  return true;
}

void ZnPropertySetDestroy(ZnPropertySet* set) {
  ZnValueRelease(set->name);
  ZnValueRelease(set->values);
  delete set;
}

bool ZnPropertySetHasNestedArray(const ZnPropertySet* set) {
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  while (ZnArrayIterate(set->values, &position, &key, &value)) {
    if (ZnValueGetTypeCode(value) == kZnValueTypeCodeArray) return true;
  }
  return false;
}

namespace {

// The least a named set's record takes before 7000: its tag, an empty
// name's length and an empty flat array's header.
constexpr uint64_t kLeastSetRecordBytes = 7;

// Stores every entry of the source into the set's values.
bool MergeInto(ZnPropertySet* set, ZnArrayRef source) {
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  while (ZnArrayIterate(source, &position, &key, &value)) {
    if (!ZnArrayStoreValue(set->values, false, key, value)) return false;
  }
  return true;
}

// The node at a 1-based position, made (with the empty name) where the list
// is too short.
bool SetAtPosition(ZnPropertySet*& list, uint32_t position, ZnPropertySet** r_set) {
  ZnPropertySet** link = &list;
  for (uint32_t at = 1;; ++at) {
    if (*link == nullptr && !ZnPropertySetCreate(kZnEmptyName, link)) return false;
    if (at == position) {
      *r_set = *link;
      return true;
    }
    link = &(*link)->next;
  }
}

void ReplaceName(ZnPropertySet* set, ZnNameRef name) {
  ZnValueRetain(name);
  ZnValueRelease(set->name);
  set->name = name;
}

}  // namespace

bool ZnPropertySetPositionsFit(const ZnObjectRecord& record, uint64_t remaining) {
  // Position 1 is the default set, which the record itself holds.
  uint64_t most = 1 + remaining / kLeastSetRecordBytes;
  for (uint32_t i = 0; i < record.nested_property_set_count; ++i) {
    if (record.nested_property_sets[i].position > most) return false;
  }
  return true;
}

ZnNameRef ZnObject::GetCurrentPropertySetName() const {
  return property_sets_ == nullptr ? kZnEmptyName : property_sets_->name;
}

bool ZnObject::FindPropertySet(ZnNameRef name, bool empty_means_current, ZnPropertySet** r_set) const {
  if (empty_means_current && ZnNameIsEmpty(name)) {
    *r_set = property_sets_;
    return property_sets_ != nullptr;
  }
  for (ZnPropertySet* set = property_sets_; set != nullptr; set = set->next) {
    if (ZnNameIsEqualToCaseless(set->name, name)) {
      *r_set = set;
      return true;
    }
  }
  return false;
}

bool ZnObject::EnsurePropertySet(ZnNameRef name, bool empty_means_current, ZnPropertySet** r_set) {
  if (property_sets_ == nullptr && !ZnPropertySetCreate(kZnEmptyName, &property_sets_)) return false;
  if (FindPropertySet(name, empty_means_current, r_set)) return true;
  ZnPropertySet* made = nullptr;
  if (!ZnPropertySetCreate(name, &made)) return false;
  made->next = property_sets_->next;
  property_sets_->next = made;
  *r_set = made;
  return true;
}

bool ZnObject::CopyPropertySets(ZnPropertySet** r_list) const {
  ZnPropertySet* copy = nullptr;
  ZnPropertySet** link = &copy;
  for (ZnPropertySet* set = property_sets_; set != nullptr; set = set->next) {
    ZnArrayRef values = nullptr;
    ZnPropertySet* node = nullptr;
    bool made = ZnArrayMutableCopy(set->values, &values) && ZnPropertySetCreate(set->name, &node);
    if (!made) {
      ZnValueRelease(values);
      while (copy != nullptr) {
        ZnPropertySet* next = copy->next;
        ZnPropertySetDestroy(copy);
        copy = next;
      }
      return false;
    }
    ZnValueRelease(node->values);
    node->values = values;
    *link = node;
    link = &node->next;
  }
  *r_list = copy;
  return true;
}

void ZnObject::DeletePropertySets() {
  while (property_sets_ != nullptr) {
    ZnPropertySet* next = property_sets_->next;
    ZnPropertySetDestroy(property_sets_);
    property_sets_ = next;
  }
}

bool ZnObject::FillPropertySetRecord(ZnObjectRecord& record, uint32_t version) const {
  record.has_property_sets = property_sets_ != nullptr;
  if (version >= kZnStackFileVersionUnicode || property_sets_ == nullptr) return true;
  ZnPropertySet* default_set = nullptr;
  record.SetDefaultPropertySet(FindPropertySet(kZnEmptyName, false, &default_set) ? default_set->values
                                                                                  : kZnEmptyArray);
  // The default set is at position 1, the named sets follow it in list
  // order, whichever of them is current.
  if (default_set != nullptr && ZnPropertySetHasNestedArray(default_set) &&
      !record.AddNestedPropertySet(1, default_set->values))
    return false;
  uint32_t position = 1;
  for (ZnPropertySet* set = property_sets_; set != nullptr; set = set->next) {
    if (ZnNameIsEmpty(set->name)) continue;
    position += 1;
    if (ZnPropertySetHasNestedArray(set) && !record.AddNestedPropertySet(position, set->values)) return false;
  }
  return true;
}

bool ZnObject::TakePropertySetRecord(const ZnObjectRecord& record) {
  if (record.default_property_set != nullptr) {
    ZnPropertySet* default_set = nullptr;
    if (!EnsurePropertySet(kZnEmptyName, false, &default_set) || !MergeInto(default_set, record.default_property_set))
      return false;
  }
  for (uint32_t i = 0; i < record.nested_property_set_count; ++i) {
    ZnPropertySet* set = nullptr;
    const ZnObjectRecordPropertySet& nested = record.nested_property_sets[i];
    if (!SetAtPosition(property_sets_, nested.position, &set) || !MergeInto(set, nested.values)) return false;
  }
  return true;
}

int32_t ZnObject::SavePropertySets(ZnIOHandle* handle, uint32_t version) {
  bool unicode = version >= kZnStackFileVersionUnicode;
  int32_t status = kZnIOStatusOk;
  for (ZnPropertySet* set = property_sets_; status == kZnIOStatusOk && set != nullptr; set = set->next) {
    // Before 7000 the default set travels in the common record.
    if (!unicode && ZnNameIsEmpty(set->name)) continue;
    status = ZnIOWriteUInt8(kZnStackFileTagPropertySet, handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteName(set->name, handle, unicode, 2);
    if (status != kZnIOStatusOk) break;
    status = unicode ? ZnIOWriteValue(set->values, handle) : ZnArraySaveLegacy(set->values, handle);
  }
  return status;
}

int32_t ZnObject::LoadPropertySets(ZnIOHandle* handle, uint32_t version) {
  bool unicode = version >= kZnStackFileVersionUnicode;
  // Before 7000 the records name the sets after the current one, in order.
  ZnPropertySet* previous = property_sets_;
  for (;;) {
    uint8_t tag;
    int32_t status = ZnIOReadUInt8(&tag, handle);
    if (status != kZnIOStatusOk) return status;
    if (tag != kZnStackFileTagPropertySet) return ZnSHandlePutBack(tag, handle);
    ZnOwnedValue name;
    status = ZnIOReadName(name.out(), handle, unicode, 2);
    if (status != kZnIOStatusOk) return status;
    ZnPropertySet* set = nullptr;
    if (unicode) {
      ZnOwnedValue value;
      ZnArrayRef values = nullptr;
      if (ZnIOReadValue(value.out(), handle) != kZnIOStatusOk ||
          ZnValueGetTypeCode(value.get()) != kZnValueTypeCodeArray || !ZnArrayMutableCopy(value.get(), &values))
        return kZnIOStatusError;
      if (!ZnPropertySetCreate(name.get(), &set)) {
        ZnValueRelease(values);
        return kZnIOStatusError;
      }
      ZnValueRelease(set->values);
      set->values = values;
      ZnPropertySet** link = &property_sets_;
      while (*link != nullptr) link = &(*link)->next;
      *link = set;
      continue;
    }
    if (previous == nullptr) {
      if (property_sets_ == nullptr && !ZnPropertySetCreate(kZnEmptyName, &property_sets_)) return kZnIOStatusError;
      previous = property_sets_;
    }
    if (previous->next == nullptr && !ZnPropertySetCreate(kZnEmptyName, &previous->next)) return kZnIOStatusError;
    set = previous->next;
    ReplaceName(set, name.get());
    status = ZnArrayLoadLegacy(set->values, handle);
    if (status != kZnIOStatusOk) return status;
    previous = set;
  }
}
