// The widget control's properties: the control's own ids as for any
// control, "kind" read-only, and every other property word handed to the
// module (or kept as a custom property when the module lacks it).
#include <algorithm>

#include "extension/loaded_extensions.h"
#include "extension/value_conversion.h"
#include "extension/widget_control.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"

// The property keyword table's word for an id (script/property.h, whose
// property ids the object model's header repeats).
const char* ZnPropertyGetName(uint32_t property);

namespace {

// No range in either table below holds this id, so both accessors test for it by itself.
constexpr uint32_t kPropertyKind = 730;
constexpr uint16_t kExecErrorNoSetter = 361;

// Both ends belong to the range, so a single id is written twice, as in {275, 275}.
struct IdRange {
  uint32_t first;
  uint32_t last;
};

// The ids a widget control handles as any control does.
constexpr IdRange kControlIds[] = {
    {216, 225}, {227, 261}, {263, 264}, {268, 273}, {275, 275}, {277, 277}, {288, 288}, {291, 291},
    {297, 297}, {299, 299}, {315, 315}, {318, 318}, {356, 359}, {362, 366}, {455, 455}, {457, 457},
    {516, 516}, {617, 617}, {621, 621}, {648, 649}, {658, 658}, {737, 737},
};
// Readable as for any control as well.
constexpr IdRange kReadOnlyControlIds[] = {{611, 611}, {650, 650}};

// N is deduced from the array, so a table can grow without a count to keep in step. An id in a gap
// gives false: 226 lies between {216, 225} and {227, 261} and so goes on to the property word
// lookup.
template <size_t N>
bool InRanges(const IdRange (&ranges)[N], uint32_t id) {
  return std::any_of(std::begin(ranges), std::end(ranges),
                     [id](const IdRange& range) { return id >= range.first && id <= range.last; });
}

// The property word of an id, as a name; null when no keyword names it.
ZnNameRef PropertyWord(uint32_t property) {
  // Callers take a null word as the sign to fall back to the plain control, so an id without a
  // keyword never reaches the module.
  const char* word = ZnPropertyGetName(property);
  if (word == nullptr) return nullptr;
  return ZnNAME(word);
}

}  // namespace

const ZnPropertyTable* ZnWidget::GetPropertyTable() const { return ZnControl::GetPropertyTable(); }

bool ZnWidget::GetProperty(ZnExecContext& context, uint32_t part, uint32_t property, ZnNameRef index,
                           bool effective, ZnExecValue& r_value) {
  // Tested before the word lookup, which would otherwise offer the id to the module as a property
  // of its own.
  if (property == kPropertyKind) {
    ZnNameRef kind = nullptr;
    GetKind(&kind);
    ZnExecValueRelease(r_value);
    r_value.type = kZnExecTypeNameRef;
    r_value.nameref = kind;
    return true;
  }
  // These ids go to the control before the module is asked, so a module property with the same
  // word is not reached from here.
  if (InRanges(kControlIds, property) || InRanges(kReadOnlyControlIds, property))
    return ZnControl::GetProperty(context, part, property, index, effective, r_value);
  ZnNameRef word = PropertyWord(property);
  if (word == nullptr) return ZnControl::GetProperty(context, part, property, index, effective, r_value);
  // The empty set name marks a plain property and the null index one without a key; part, index
  // and effective have no meaning on this route and are dropped.
  return GetPropertyOrCustom(context, kZnEmptyName, word, nullptr, r_value);
}

bool ZnWidget::SetProperty(ZnExecContext& context, uint32_t part, uint32_t property, ZnNameRef index,
                           bool effective, const ZnExecValue& value) {
  if (property == kPropertyKind) {
    Znexecerrors->AddAt(kExecErrorNoSetter, 0, 0);
    return false;
  }
  // The read-only table is consulted on reads alone; a set of 611 or 650 goes on by its word.
  if (InRanges(kControlIds, property))
    return ZnControl::SetProperty(context, part, property, index, effective, value);
  ZnNameRef word = PropertyWord(property);
  if (word == nullptr) return ZnControl::SetProperty(context, part, property, index, effective, value);
  return SetPropertyOrCustom(context, kZnEmptyName, word, nullptr, value);
}

// A read of key "b" in set "a", where the module has an element getter "a", calls this method
// again with an empty set name, property "a" and index "b". The empty set name stops a second
// round.
bool ZnWidget::GetPropertyOrCustom(ZnExecContext& context, ZnNameRef set_name, ZnNameRef property_name,
                                   ZnValueRef index, ZnExecValue& r_value) {
  ZnWidgetBase* widget = ZnWidgetGetBase(widget_);
  ZnTypeInfoRef element_type = nullptr;
  // Scripts write a keyed read as a property set and a key: the module's
  // element getter of that name takes it.
  if (widget != nullptr && index == nullptr && set_name != nullptr && !ZnNameIsEmpty(set_name) &&
      widget->QueryElementProperty(set_name, true, &element_type))
    return GetPropertyOrCustom(context, kZnEmptyName, set_name, ZnNameGetString(property_name), r_value);
  // A named set that gets this far is left to the control, even if the module has a property with
  // the same name as the key.
  const bool plain_set = set_name == nullptr || ZnNameIsEmpty(set_name);
  const bool module_has = widget != nullptr && plain_set &&
                          (index != nullptr ? widget->QueryElementProperty(property_name, true, &element_type)
                                            : widget->HasProperty(property_name));
  if (!module_has) return ZnControl::GetPropertyOrCustom(context, set_name, property_name, index, r_value);
  ZnValueRef value = nullptr;
  const bool read = index != nullptr ? widget->GetElementProperty(property_name, index, &value)
                                     : widget->GetProperty(property_name, &value);
  // A failed read leaves through the context: the module's error is caught and the status set, so
  // the script stops with it.
  if (!read) {
    ZnEngineCatchExtensionError(context);
    context.status = kZnExecStatusError;
    return false;
  }
  // The conversion works in place on value, so whatever it holds after a failure is what must be
  // released.
  if (!ZnExtensionConvertToScriptValue(context, &value)) {
    ZnValueRelease(value);
    ZnEngineCatchExtensionError(context);
    context.status = kZnExecStatusError;
    return false;
  }
  // The old result is let go only now, so both failures above leave r_value as the caller passed
  // it.
  ZnExecValueRelease(r_value);
  ZnExecValueSetValue(r_value, value);
  return true;
}

// Chooses between module and control as the getter does, but passes false to ask for element
// setters, and collects the setter's type for the conversion below.
bool ZnWidget::SetPropertyOrCustom(ZnExecContext& context, ZnNameRef set_name, ZnNameRef property_name,
                                   ZnValueRef index, const ZnExecValue& value) {
  ZnWidgetBase* widget = ZnWidgetGetBase(widget_);
  ZnTypeInfoRef getter = nullptr, setter = nullptr;
  if (widget != nullptr && index == nullptr && set_name != nullptr && !ZnNameIsEmpty(set_name) &&
      widget->QueryElementProperty(set_name, false, &setter))
    return SetPropertyOrCustom(context, kZnEmptyName, set_name, ZnNameGetString(property_name), value);
  const bool plain_set = set_name == nullptr || ZnNameIsEmpty(set_name);
  const bool module_has = widget != nullptr && plain_set &&
                          (index != nullptr ? widget->QueryElementProperty(property_name, false, &setter)
                                            : widget->QueryProperty(property_name, &getter, &setter));
  if (!module_has) return ZnControl::SetPropertyOrCustom(context, set_name, property_name, index, value);
  // The caller's value is const, so the conversion gets a copy, which is released on success and
  // on failure alike.
  ZnExecValue copy = ZnExecValueMakeNone();
  if (!ZnExecValueCopy(value, copy)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
    return false;
  }
  ZnValueRef plain = nullptr;
  // Both tests are needed, since a conversion may report its failure in the context status alone.
  if (!ZnExecValueToValueRef(context, copy, &plain) || context.IsFailedStatus()) {
    ZnExecValueRelease(copy);
    return false;
  }
  ZnExecValueRelease(copy);
  // With no setter type there is nothing to convert to, and the value goes to the module as it is.
  bool ok = setter == nullptr || ZnExtensionConvertFromScriptValue(context, setter, &plain);
  if (ok)
    ok = index != nullptr ? widget->SetElementProperty(property_name, index, plain)
                          : widget->SetProperty(property_name, plain);
  // This reference belongs to this method and ends here whether or not the set worked.
  ZnValueRelease(plain);
  if (!ok) {
    ZnEngineCatchExtensionError(context);
    context.status = kZnExecStatusError;
  }
  return ok;
}
