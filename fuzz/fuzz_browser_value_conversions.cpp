// The conversion of a page script's handler arguments (JSON) into browser
// lists and dictionaries, and the walk over the result: every item is read
// back by its type, keys caselessly, and the containers are released.
#include <cstdint>
#include <string>

#include "browser/browser_values.h"
#include "chromium/json_browser_values.h"
#include "devtools/json_value.h"
#include "foundation/value.h"
#include "fuzz_support.h"

namespace {

// Parses the input as JSON, converts a top-level array to a browser list or an object to a
// dictionary, and walks the result. The two walkers call each other for nested containers and trap
// when a size, key, type or list item cannot be read back. Text and keys are freed as the walk
// goes, while the containers are released once, from the outermost, by the entry point.
constexpr size_t kMaximumInput = 1 << 16;

// Declared ahead because lists can hold dictionaries and dictionaries lists.
void WalkDictionary(ZnBrowserDictionaryRef dictionary, int depth);

void WalkList(ZnBrowserListRef list, int depth) {
  uint32_t size = 0;
  if (!ZnBrowserListGetSize(list, &size)) __builtin_trap();
  for (uint32_t i = 0; i < size; ++i) {
    ZnBrowserValueType type = 0;
    if (!ZnBrowserListGetType(list, i, &type)) __builtin_trap();
    bool boolean;
    int32_t integer;
    double real;
    char* text = nullptr;
    ZnBrowserListRef inner = nullptr;
    ZnBrowserDictionaryRef dictionary = nullptr;
    // Stays false for a type without a case below, so an item of an unexpected type traps just
    // like a failed read.
    bool read = false;
    switch (type) {
      case kZnBrowserValueTypeBoolean: read = ZnBrowserListGetBoolean(list, i, &boolean); break;
      case kZnBrowserValueTypeInteger: read = ZnBrowserListGetInteger(list, i, &integer); break;
      case kZnBrowserValueTypeDouble: read = ZnBrowserListGetDouble(list, i, &real); break;
      case kZnBrowserValueTypeUTF8String:
        read = ZnBrowserListGetUTF8String(list, i, &text);
        // The getter hands over a copy of the text, which has to be freed for each item.
        ZnMemoryDeallocate(text);
        break;
      case kZnBrowserValueTypeList:
        read = ZnBrowserListGetList(list, i, &inner);
        // The nested list is walked but not released here; only the outermost container is
        // released, after the whole walk.
        if (read) WalkList(inner, depth + 1);
        break;
      case kZnBrowserValueTypeDictionary:
        read = ZnBrowserListGetDictionary(list, i, &dictionary);
        if (read) WalkDictionary(dictionary, depth + 1);
        break;
      default: break;
    }
    if (!read) __builtin_trap();
  }
}

void WalkDictionary(ZnBrowserDictionaryRef dictionary, int depth) {
  uint32_t count = 0;
  if (!ZnBrowserDictionaryGetKeyCount(dictionary, &count)) __builtin_trap();
  for (uint32_t i = 0; i < count; ++i) {
    char* key = nullptr;
    if (!ZnBrowserDictionaryGetKey(dictionary, i, &key)) __builtin_trap();
    ZnBrowserValueType type = 0;
    // The key just listed must also be found by a lookup, so this tests the two calls against each
    // other.
    if (!ZnBrowserDictionaryGetType(dictionary, key, &type)) __builtin_trap();
    ZnBrowserListRef inner = nullptr;
    ZnBrowserDictionaryRef nested = nullptr;
    if (type == kZnBrowserValueTypeList && ZnBrowserDictionaryGetList(dictionary, key, &inner))
      WalkList(inner, depth + 1);
    if (type == kZnBrowserValueTypeDictionary && ZnBrowserDictionaryGetDictionary(dictionary, key, &nested))
      WalkDictionary(nested, depth + 1);
    // Freed only now, as the lookups above still need the key.
    ZnMemoryDeallocate(key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaximumInput) return 0;
  FuzzStartFoundation();
  ZnJsonValue value;
  // Text that is not valid JSON is an ordinary outcome, not a failure. The view carries its
  // length, since the input has no closing NUL.
  if (!ZnJsonRead(std::string_view(reinterpret_cast<const char*>(data), size), &value, 64)) return 0;
  ZnBrowserListRef list = nullptr;
  // A refused conversion is accepted silently, and there is then nothing to walk or release. A
  // top-level number, text, boolean or null matches neither branch.
  if (value.kind == ZnJsonValue::Kind::kArray && ZnBrowserListFromJson(value, &list)) {
    WalkList(list, 0);
    ZnBrowserListRelease(list);
  }
  ZnBrowserDictionaryRef dictionary = nullptr;
  if (value.kind == ZnJsonValue::Kind::kObject && ZnBrowserDictionaryFromJson(value, &dictionary)) {
    WalkDictionary(dictionary, 0);
    ZnBrowserDictionaryRelease(dictionary);
  }
  return 0;
}
