// The custom property sets as properties: customPropertySet (the current
// set), customPropertySets (the named sets), and customKeys and
// customProperties of the current set or of the set an index names.
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "objects/property_sets.h"
#include "script/exec_context_ops.h"

namespace {

// Reports a failure through the context's status after dropping the pending error. It does not
// leave the caller, so a caller with work after it must return by itself.
void Failed(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// A null name counts as empty, so a set without a name is treated like the default set.
bool IsEmptyName(ZnNameRef name) { return name == nullptr || ZnNameIsEmpty(name); }

// Takes the set out of the list (nothing when it is not in it).
void UnlinkSet(ZnPropertySet*& x_list, ZnPropertySet* set) {
  // Walking the links rather than the sets lets the head be removed like any other entry: the link
  // rewritten may be the caller's list variable itself.
  for (ZnPropertySet** link = &x_list; *link != nullptr; link = &(*link)->next) {
    if (*link == set) {
      *link = set->next;
      // The set leaves as a single entry, so the caller can append it elsewhere without dragging
      // the rest of the old list along. It is not deleted; the caller now holds it.
      set->next = nullptr;
      return;
    }
  }
}

bool IsArray(ZnValueRef value) { return value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeArray; }

}  // namespace

// ---- The current set -----------------------------------------------------------------

void ZnObject::GetCustomPropertySet(ZnExecContext& context, ZnStringRef* r_name) {
  if (!ZnStringCopy(ZnNameGetString(GetCurrentPropertySetName()), r_name)) Failed(context);
}

// The current set is the head of the list, so switching means moving a set to the front. With no
// sets yet, setting "a" first makes the default set and then gives a -> default; setting empty
// afterwards gives default -> a. Naming the set that is already current changes nothing.
void ZnObject::SetCustomPropertySet(ZnExecContext& context, ZnStringRef name) {
  ZnNameRef set_name = nullptr;
  if (!ZnNameCreate(name != nullptr ? name : kZnEmptyString, &set_name)) {
    Failed(context);
    return;
  }
  ZnPropertySet* set = nullptr;
  bool ok = property_sets_ != nullptr || ZnPropertySet::Create(kZnEmptyName, &property_sets_);
  if (ok && !ZnNameIsEqualToCaseless(property_sets_->name, set_name)) {
    // The search starts after the head, whose name was just compared.
    set = ZnPropertySetsFind(property_sets_->next, set_name, false);
    if (set != nullptr) {
      // This must come before next is overwritten below; otherwise the set's predecessor would
      // still point at it and the list would become a loop.
      UnlinkSet(property_sets_, set);
    } else {
      ok = ZnPropertySet::Create(set_name, &set);
    }
    if (ok) {
      set->next = property_sets_;
      property_sets_ = set;
    }
  }
  ZnValueRelease(set_name);
  if (!ok) Failed(context);
}

// ---- The list of sets ----------------------------------------------------------------

void ZnObject::GetCustomPropertySets(ZnExecContext& context, uint32_t* r_count, ZnStringRef** r_names) {
  *r_count = 0;
  *r_names = nullptr;
  uint32_t count = 0;
  for (ZnPropertySet* set = property_sets_; set != nullptr; set = set->next) count += IsEmptyName(set->name) ? 0 : 1;
  // With no sets, or just the default one, the result stays a count of 0 and a null array, without
  // an error.
  if (count == 0) return;
  void* block = nullptr;
  if (!ZnMemoryAllocate(sizeof(ZnStringRef) * count, &block)) {
    Failed(context);
    return;
  }
  auto* names = static_cast<ZnStringRef*>(block);
  uint32_t made = 0;
  // Skips the same sets as the counting pass, so made ends equal to count and the block is exactly
  // filled.
  for (ZnPropertySet* set = property_sets_; set != nullptr; set = set->next) {
    if (IsEmptyName(set->name)) continue;
    names[made++] = static_cast<ZnStringRef>(ZnValueRetain(ZnNameGetString(set->name)));
  }
  *r_names = names;
  *r_count = made;
}

// Rebuilds the list in the order of the names, reusing old sets with their values. From b ->
// default -> a, the names "a,c" give default -> a -> c: a keeps its values, c is new and b is
// deleted. The default set ends up first and so becomes the current one.
void ZnObject::SetCustomPropertySets(ZnExecContext& context, uint32_t count, const ZnStringRef* names) {
  ZnPropertySet* old_list = property_sets_;
  property_sets_ = nullptr;
  ZnPropertySet* fresh = nullptr;
  // Points at the link where the next set goes, which keeps the given order without walking the
  // list.
  ZnPropertySet** tail = &fresh;
  bool ok = true;
  for (uint32_t i = 0; ok && i < count; ++i) {
    ZnNameRef name = nullptr;
    if (!ZnNameCreate(names[i], &name)) {
      ok = false;
      break;
    }
    // The default set is not named in the list; a name given twice is one
    // set.
    if (!ZnNameIsEmpty(name) && ZnPropertySetsFind(fresh, name, false) == nullptr) {
      ZnPropertySet* set = nullptr;
      // There is no break, so the last match in the old list is the one taken.
      for (ZnPropertySet* old_set = old_list; old_set != nullptr; old_set = old_set->next)
        if (!IsEmptyName(old_set->name) && ZnNameIsEqualToCaseless(old_set->name, name)) set = old_set;
      if (set != nullptr) {
        // Taken out of the old list so that the deletion below does not destroy a set that is now
        // in the new one.
        UnlinkSet(old_list, set);
      } else {
        ok = ZnPropertySet::Create(name, &set);
      }
      if (ok) {
        *tail = set;
        tail = &set->next;
      }
    }
    ZnValueRelease(name);
  }
  // What is left of the old list: the default set stays, first; the others
  // go with their values.
  ZnPropertySet* default_set = ZnPropertySetsFind(old_list, kZnEmptyName, false);
  if (default_set != nullptr) UnlinkSet(old_list, default_set);
  ZnPropertySetsDelete(old_list);
  // A default set is made just when named sets need one in front of them; with no names and no old
  // default, the object ends without a list.
  if (default_set == nullptr && fresh != nullptr && !ZnPropertySet::Create(kZnEmptyName, &default_set)) ok = false;
  if (default_set != nullptr) {
    default_set->next = fresh;
    fresh = default_set;
  }
  property_sets_ = fresh;
  // Reported last because a failure in the loop must still pass through the steps that put the
  // lists back together.
  if (!ok) Failed(context);
}

// ---- Keys and values of one set ---------------------------------------------------------

void ZnObject::GetCustomKeys(ZnExecContext& context, ZnNameRef index, ZnStringRef* r_keys) {
  ZnPropertySet* set = FindPropertySet(index, true);
  *r_keys = nullptr;
  // A set that is not found gives null keys and no error.
  if (set != nullptr && !set->GetKeys(r_keys)) Failed(context);
}

void ZnObject::SetCustomKeys(ZnExecContext& context, ZnNameRef index, ZnStringRef keys) {
  if (keys == nullptr || ZnStringIsEmpty(keys)) {
    // Emptying looks the set up without ensuring it, so clearing a set that does not exist does
    // nothing.
    ZnPropertySet* set = FindPropertySet(index, true);
    if (set != nullptr && !set->Clear()) Failed(context);
    return;
  }
  ZnPropertySet* set = nullptr;
  if (!EnsurePropertySet(index, true, &set) || !set->SetKeys(context, keys)) Failed(context);
}

void ZnObject::GetCustomProperties(ZnExecContext& context, ZnNameRef index, ZnValueRef* r_values) {
  ZnPropertySet* set = FindPropertySet(index, true);
  *r_values = nullptr;
  ZnArrayRef copy = nullptr;
  if (set == nullptr) return;
  if (!set->CopyValues(&copy)) {
    Failed(context);
    return;
  }
  *r_values = copy;
}

void ZnObject::SetCustomProperties(ZnExecContext& context, ZnNameRef index, ZnValueRef values) {
  if (!IsArray(values)) {
    // Anything but an array (the empty value too) empties the set.
    ZnPropertySet* set = FindPropertySet(index, true);
    if (set != nullptr && !set->Clear()) Failed(context);
    return;
  }
  ZnPropertySet* set = nullptr;
  // The cast relies on the IsArray test above, and SetValues runs only once EnsurePropertySet has
  // succeeded.
  if (!EnsurePropertySet(index, true, &set) || !set->SetValues(static_cast<ZnArrayRef>(values))) Failed(context);
}
