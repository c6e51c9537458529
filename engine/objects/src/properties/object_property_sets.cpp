// An object's custom property sets: the list it keeps, and its records in
// stack files.
#include "objects/object.h"
#include "objects/property_sets.h"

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
