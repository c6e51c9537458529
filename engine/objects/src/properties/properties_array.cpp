// "the properties": many built-in properties read or written at once as an
// array keyed by property names. Reading fills the keys of the object
// type's key table; writing sets the properties that must come first in a
// fixed order, then every other key that names a property, and ignores
// what fails.
#include <cstring>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "properties/property_key_tables.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/keyword_tables.h"
#include "script/script_cursor.h"

namespace {

constexpr uint32_t kPropertyShortName = 217;
constexpr uint32_t kPropertyId = 220;
constexpr uint32_t kPropertyFileName = 309;
// An image that shows a picture of its own keeps it when its file name is
// set to empty.
constexpr uint32_t kImageHasPicture = 1u << 16;

// The properties that are set first, in this order, before any other key.
struct PriorityEntry {
  uint32_t property;
  const char* key;
};
constexpr PriorityEntry kPriority[] = {
    {259, "lockLocation"},
    {259, "lockLoc"},
    {263, "rectangle"},
    {263, "rect"},
    {273, "width"},
    {256, "height"},
    {456, "style"},
    {299, "textSize"},
    {309, "fileName"},
    {567, "listBehavior"},
    {570, "htmlText"},
    {568, "text"},
    {478, "menuHistory"},
    {247, "forePattern"},
    {247, "foregroundPattern"},
    {247, "textPattern"},
    {247, "thumbPattern"},
    {248, "backPattern"},
    {248, "backgroundPattern"},
    {248, "fillPat"},
    {249, "hilitePattern"},
    {249, "markerPattern"},
    {249, "thirdPattern"},
    {250, "borderPattern"},
    {251, "topPattern"},
    {252, "bottomPattern"},
    {253, "shadowPattern"},
    {254, "focusPattern"},
    {255, "patterns"},
};

bool IsPriorityProperty(uint32_t property) {
  for (const PriorityEntry& entry : kPriority)
    if (entry.property == property) return true;
  return false;
}

// Nothing is added to the error list while the values are read or set.
class QuietErrors {
 public:
  QuietErrors() {
    Znerrorsuppressdepth += 1;
    Znerrorsuppression += 1;
  }
  ~QuietErrors() {
    Znerrorsuppression -= 1;
    Znerrorsuppressdepth -= 1;
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;
};

// The property the key's first word names, or 0.
uint32_t PropertyOfKey(ZnNameRef key) {
  ZnScriptCursor cursor(ZnNameGetString(key));
  uint32_t type = 0;
  const ZnKeywordEntry* entry = nullptr;
  if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord ||
      cursor.LookupKeyword(kZnKeywordTableFactor, &entry) != kZnParseNormal || entry->type != kZnKeywordTypeProperty)
    return 0;
  return entry->id & 0xFFFF;
}

// Sets one property from the array's value; its failure is ignored.
void SetQuietly(ZnObject& object, ZnExecContext& context, uint32_t part, uint32_t property, ZnValueRef value) {
  ZnExecValue typed = ZnExecValueMakeNone();
  typed.valueref = value;
  typed.type = kZnExecTypeValueRef;
  object.SetProperty(context, part, property, nullptr, false, typed);
  context.status = kZnExecStatusNormal;
}

}  // namespace

void ZnObject::GetPropertiesArray(ZnExecContext& context, uint32_t part, bool effective, ZnArrayRef* r_array) {
  *r_array = nullptr;
  ZnPropertyKeyTable table = {nullptr, 0};
  if (!ZnPropertyKeyTableForType(GetType(), &table)) return;
  ZnArrayRef array = nullptr;
  if (!ZnArrayCreateMutable(&array)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
    return;
  }
  {
    QuietErrors quiet;
    for (uint32_t i = table.count; i-- > 0 && !context.IsFailedStatus();) {
      const ZnPropertyKey& key = table.keys[i];
      ZnValueRef value = nullptr;
      if (key.property == kPropertyShortName) {
        ZnStringRef name = nullptr;
        if (ZnNameIsEmpty(GetName())) {
          name = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
        } else {
          GetPropertyAsString(context, part, key.property, effective, &name);
        }
        value = name;
      } else if (key.property != 0) {
        GetPropertyAsValue(context, part, key.property, effective, &value);
      }
      if (context.IsFailedStatus()) {
        if (value != nullptr) ZnValueRelease(value);
        break;
      }
      ZnNameRef key_name = nullptr;
      bool stored = ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(key.key),
                                                static_cast<uint32_t>(std::strlen(key.key)), &key_name) &&
                    ZnArrayStoreValue(array, false, key_name, value != nullptr ? value : kZnEmptyString);
      if (key_name != nullptr) ZnValueRelease(key_name);
      if (value != nullptr) ZnValueRelease(value);
      if (!stored) {
        ZnExecDropPendingError();
        context.status = kZnExecStatusError;
      }
    }
  }
  if (!context.IsFailedStatus() && !ZnArrayCopy(array, r_array)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
  ZnValueRelease(array);
}

void ZnObject::SetPropertiesArray(ZnExecContext& context, uint32_t part, ZnArrayRef array) {
  Znlockscreen += 1;
  {
    QuietErrors quiet;
    for (const PriorityEntry& entry : kPriority) {
      ZnValueRef value = nullptr;
      if (!ZnArrayFetchValue(array, false, ZnNAME(entry.key), &value)) continue;
      if (entry.property == kPropertyFileName && GetType() == kZnObjectTypeImage && ZnValueIsEmpty(value) &&
          (flags_ & kImageHasPicture) == 0)
        continue;
      SetQuietly(*this, context, part, entry.property, value);
    }
    uint32_t position = 0;
    ZnNameRef key = nullptr;
    ZnValueRef value = nullptr;
    while (ZnArrayIterate(array, &position, &key, &value)) {
      uint32_t property = PropertyOfKey(key);
      if (property == 0 || property == kPropertyId || IsPriorityProperty(property)) continue;
      SetQuietly(*this, context, part, property, value);
    }
  }
  Znlockscreen -= 1;
}
