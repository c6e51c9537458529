// An object's custom property sets: the list it keeps, their parts of the
// common object record and their records in stack files.
#include "foundation/foundation.h"
#include "objects/object.h"
#include "objects/object_record.h"
#include "objects/property_sets.h"
#include "objects/stack_file.h"

namespace {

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
    if (*link == nullptr && !ZnPropertySet::Create(kZnEmptyName, link)) return false;
    if (at == position) {
      *r_set = *link;
      return true;
    }
    link = &(*link)->next;
  }
}

}  // namespace

ZnNameRef ZnObject::GetCurrentPropertySetName() const { return ZnPropertySetsGetCurrentName(property_sets_); }

ZnPropertySet* ZnObject::FindPropertySet(ZnNameRef name, bool use_current) const {
  return ZnPropertySetsFind(property_sets_, name, use_current);
}

bool ZnObject::EnsurePropertySet(ZnNameRef name, bool use_current, ZnPropertySet** r_set) {
  return ZnPropertySetsEnsure(property_sets_, name, use_current, r_set);
}

bool ZnObject::CopyPropertySets(ZnPropertySet** r_list) const { return ZnPropertySetsCopy(property_sets_, r_list); }

void ZnObject::DeletePropertySets() { ZnPropertySetsDelete(property_sets_); }

void ZnObject::ReplacePropertySets(ZnPropertySet* list) {
  ZnPropertySetsDelete(property_sets_);
  property_sets_ = list;
}

int32_t ZnObject::SavePropertySets(ZnIOHandle* handle, uint32_t version) const {
  return ZnPropertySetsSave(property_sets_, handle, version);
}

int32_t ZnObject::LoadPropertySets(ZnIOHandle* handle, uint32_t version) {
  return ZnPropertySetsLoad(property_sets_, handle, version);
}

bool ZnObject::FillPropertySetRecord(ZnObjectRecord& record, uint32_t version) const {
  record.has_property_sets = property_sets_ != nullptr;
  if (version >= kZnStackFileVersionUnicode || property_sets_ == nullptr) return true;
  ZnPropertySet* default_set = FindPropertySet(kZnEmptyName, false);
  record.SetDefaultPropertySet(default_set != nullptr ? default_set->values : kZnEmptyArray);
  // The default set is at position 1, every other set follows it in list
  // order, whichever of them is current (as their records after the
  // object's record do).
  if (default_set != nullptr && default_set->HasNestedArray() &&
      !record.AddNestedPropertySet(1, default_set->values))
    return false;
  uint32_t position = 1;
  for (ZnPropertySet* set = property_sets_; set != nullptr; set = set->next) {
    if (set == default_set) continue;
    position += 1;
    if (set->HasNestedArray() && !record.AddNestedPropertySet(position, set->values)) return false;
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
