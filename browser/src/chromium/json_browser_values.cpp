// JSON values into browser lists and dictionaries.
#include "chromium/json_browser_values.h"

#include <cmath>

namespace {

// Builds browser lists and dictionaries from parsed JSON. The two public functions walk their
// elements and pass each one with a set of setter lambdas to Store, which picks the setter by kind
// and calls back into the public functions for nested arrays and objects. One element that cannot
// be stored fails every level above it, and the partly built containers are released on the way
// out.
bool IsInteger(double number) {
  // The range is tested before Store casts, since casting a double outside int32_t is undefined.
  // 3.0 passes and becomes an integer; 2.5 and 2147483648 do not and stay reals.
  return std::isfinite(number) && number == std::floor(number) && number >= -2147483648.0 && number <= 2147483647.0;
}

// The setters hide whether the target is a list index or a dictionary key, so both containers
// share this one choice of type.
template <typename SetBoolean, typename SetInteger, typename SetDouble, typename SetString, typename SetList,
          typename SetDictionary>
bool Store(const ZnJsonValue& value, SetBoolean set_boolean, SetInteger set_integer, SetDouble set_double,
           SetString set_string, SetList set_list, SetDictionary set_dictionary) {
  switch (value.kind) {
    case ZnJsonValue::Kind::kBoolean:
      return set_boolean(value.boolean);
    case ZnJsonValue::Kind::kNumber:
      return IsInteger(value.number) ? set_integer(static_cast<int32_t>(value.number)) : set_double(value.number);
    case ZnJsonValue::Kind::kString:
      return set_string(value.string.c_str());
    case ZnJsonValue::Kind::kArray: {
      ZnBrowserListRef list = nullptr;
      if (!ZnBrowserListFromJson(value, &list)) return false;
      bool stored = set_list(list);
      // Our own reference goes whether or not the setter succeeded.
      ZnBrowserListRelease(list);
      return stored;
    }
    case ZnJsonValue::Kind::kObject: {
      ZnBrowserDictionaryRef dictionary = nullptr;
      if (!ZnBrowserDictionaryFromJson(value, &dictionary)) return false;
      bool stored = set_dictionary(dictionary);
      ZnBrowserDictionaryRelease(dictionary);
      return stored;
    }
    default:
      // Null ends here, so [1,null] gives no list at all.
      return false;
  }
}

}  // namespace

bool ZnBrowserListFromJson(const ZnJsonValue& array, ZnBrowserListRef* r_list) {
  // The size limit keeps the cast to uint32_t below exact.
  if (array.kind != ZnJsonValue::Kind::kArray || array.items.size() > UINT32_MAX) return false;
  ZnBrowserListRef list = nullptr;
  if (!ZnBrowserListCreate(&list, static_cast<uint32_t>(array.items.size()))) return false;
  for (uint32_t i = 0; i < array.items.size(); ++i) {
    bool stored = Store(
        array.items[i], [&](bool v) { return ZnBrowserListSetBoolean(list, i, v); },
        [&](int32_t v) { return ZnBrowserListSetInteger(list, i, v); },
        [&](double v) { return ZnBrowserListSetDouble(list, i, v); },
        [&](const char* v) { return ZnBrowserListSetUTF8String(list, i, v); },
        [&](ZnBrowserListRef v) { return ZnBrowserListSetList(list, i, v); },
        [&](ZnBrowserDictionaryRef v) { return ZnBrowserListSetDictionary(list, i, v); });
    if (!stored) {
      ZnBrowserListRelease(list);
      return false;
    }
  }
  *r_list = list;
  return true;
}

// The result is written only on success, and the caller then has to release it.
bool ZnBrowserDictionaryFromJson(const ZnJsonValue& object, ZnBrowserDictionaryRef* r_dictionary) {
  if (object.kind != ZnJsonValue::Kind::kObject || object.members.size() > UINT32_MAX) return false;
  ZnBrowserDictionaryRef dictionary = nullptr;
  if (!ZnBrowserDictionaryCreate(&dictionary, static_cast<uint32_t>(object.members.size()))) return false;
  // A name that occurs twice is set twice, in document order.
  for (const auto& member : object.members) {
    const char* key = member.first.c_str();
    bool stored = Store(
        member.second, [&](bool v) { return ZnBrowserDictionarySetBoolean(dictionary, key, v); },
        [&](int32_t v) { return ZnBrowserDictionarySetInteger(dictionary, key, v); },
        [&](double v) { return ZnBrowserDictionarySetDouble(dictionary, key, v); },
        [&](const char* v) { return ZnBrowserDictionarySetUTF8String(dictionary, key, v); },
        [&](ZnBrowserListRef v) { return ZnBrowserDictionarySetList(dictionary, key, v); },
        [&](ZnBrowserDictionaryRef v) { return ZnBrowserDictionarySetDictionary(dictionary, key, v); });
    if (!stored) {
      ZnBrowserDictionaryRelease(dictionary);
      return false;
    }
  }
  *r_dictionary = dictionary;
  return true;
}
