// Typed, reference-counted lists (items by index) and dictionaries (items
// by caseless key) that carry structured values across the browser
// library's C interface. All functions answer a success flag; a null
// container answers false.
#pragma once

#include "foundation/api.h"

#include <cstdint>

class ZnBrowserList;
class ZnBrowserDictionary;
typedef ZnBrowserList* ZnBrowserListRef;
typedef ZnBrowserDictionary* ZnBrowserDictionaryRef;

typedef int32_t ZnBrowserValueType;
enum : int32_t {
  kZnBrowserValueTypeNone = 0,
  kZnBrowserValueTypeBoolean = 1,
  kZnBrowserValueTypeInteger = 2,
  kZnBrowserValueTypeDouble = 3,
  kZnBrowserValueTypeUTF8String = 4,
  kZnBrowserValueTypeList = 5,
  kZnBrowserValueTypeDictionary = 6,
};

extern "C" {
ZN_EXPORT bool ZnBrowserListCreate(ZnBrowserListRef* r_list, uint32_t initial_size);
ZN_EXPORT ZnBrowserListRef ZnBrowserListRetain(ZnBrowserListRef list);
ZN_EXPORT void ZnBrowserListRelease(ZnBrowserListRef list);
ZN_EXPORT bool ZnBrowserListGetSize(ZnBrowserListRef list, uint32_t* r_size);
ZN_EXPORT bool ZnBrowserListGetType(ZnBrowserListRef list, uint32_t index, ZnBrowserValueType* r_type);
ZN_EXPORT bool ZnBrowserListGetBoolean(ZnBrowserListRef list, uint32_t index, bool* r_value);
ZN_EXPORT bool ZnBrowserListGetInteger(ZnBrowserListRef list, uint32_t index, int32_t* r_value);
ZN_EXPORT bool ZnBrowserListGetDouble(ZnBrowserListRef list, uint32_t index, double* r_value);
ZN_EXPORT bool ZnBrowserListGetUTF8String(ZnBrowserListRef list, uint32_t index, char** r_value);
ZN_EXPORT bool ZnBrowserListGetList(ZnBrowserListRef list, uint32_t index, ZnBrowserListRef* r_value);
ZN_EXPORT bool ZnBrowserListGetDictionary(ZnBrowserListRef list, uint32_t index, ZnBrowserDictionaryRef* r_value);
ZN_EXPORT bool ZnBrowserListSetBoolean(ZnBrowserListRef list, uint32_t index, bool value);
ZN_EXPORT bool ZnBrowserListSetInteger(ZnBrowserListRef list, uint32_t index, int32_t value);
ZN_EXPORT bool ZnBrowserListSetDouble(ZnBrowserListRef list, uint32_t index, double value);
ZN_EXPORT bool ZnBrowserListSetUTF8String(ZnBrowserListRef list, uint32_t index, const char* value);
ZN_EXPORT bool ZnBrowserListSetList(ZnBrowserListRef list, uint32_t index, ZnBrowserListRef value);
ZN_EXPORT bool ZnBrowserListSetDictionary(ZnBrowserListRef list, uint32_t index, ZnBrowserDictionaryRef value);
ZN_EXPORT bool ZnBrowserListAppendBoolean(ZnBrowserListRef list, bool value);
ZN_EXPORT bool ZnBrowserListAppendInteger(ZnBrowserListRef list, int32_t value);
ZN_EXPORT bool ZnBrowserListAppendDouble(ZnBrowserListRef list, double value);
ZN_EXPORT bool ZnBrowserListAppendUTF8String(ZnBrowserListRef list, const char* value);
ZN_EXPORT bool ZnBrowserListAppendList(ZnBrowserListRef list, ZnBrowserListRef value);
ZN_EXPORT bool ZnBrowserListAppendDictionary(ZnBrowserListRef list, ZnBrowserDictionaryRef value);

ZN_EXPORT bool ZnBrowserDictionaryCreate(ZnBrowserDictionaryRef* r_dictionary, uint32_t initial_capacity);
ZN_EXPORT ZnBrowserDictionaryRef ZnBrowserDictionaryRetain(ZnBrowserDictionaryRef dictionary);
ZN_EXPORT void ZnBrowserDictionaryRelease(ZnBrowserDictionaryRef dictionary);
ZN_EXPORT bool ZnBrowserDictionaryGetKeys(ZnBrowserDictionaryRef dictionary, char*** r_keys, uint32_t* r_count);
ZN_EXPORT bool ZnBrowserDictionaryGetKeyCount(ZnBrowserDictionaryRef dictionary, uint32_t* r_count);
ZN_EXPORT bool ZnBrowserDictionaryGetKey(ZnBrowserDictionaryRef dictionary, uint32_t index, char** r_key);
ZN_EXPORT bool ZnBrowserDictionaryGetType(ZnBrowserDictionaryRef dictionary, const char* key, ZnBrowserValueType* r_type);
ZN_EXPORT bool ZnBrowserDictionaryGetBoolean(ZnBrowserDictionaryRef dictionary, const char* key, bool* r_value);
ZN_EXPORT bool ZnBrowserDictionaryGetInteger(ZnBrowserDictionaryRef dictionary, const char* key, int32_t* r_value);
ZN_EXPORT bool ZnBrowserDictionaryGetDouble(ZnBrowserDictionaryRef dictionary, const char* key, double* r_value);
ZN_EXPORT bool ZnBrowserDictionaryGetUTF8String(ZnBrowserDictionaryRef dictionary, const char* key, char** r_value);
ZN_EXPORT bool ZnBrowserDictionaryGetList(ZnBrowserDictionaryRef dictionary, const char* key, ZnBrowserListRef* r_value);
ZN_EXPORT bool ZnBrowserDictionaryGetDictionary(ZnBrowserDictionaryRef dictionary, const char* key,
                                      ZnBrowserDictionaryRef* r_value);
ZN_EXPORT bool ZnBrowserDictionarySetBoolean(ZnBrowserDictionaryRef dictionary, const char* key, bool value);
ZN_EXPORT bool ZnBrowserDictionarySetInteger(ZnBrowserDictionaryRef dictionary, const char* key, int32_t value);
ZN_EXPORT bool ZnBrowserDictionarySetDouble(ZnBrowserDictionaryRef dictionary, const char* key, double value);
ZN_EXPORT bool ZnBrowserDictionarySetUTF8String(ZnBrowserDictionaryRef dictionary, const char* key, const char* value);
ZN_EXPORT bool ZnBrowserDictionarySetList(ZnBrowserDictionaryRef dictionary, const char* key, ZnBrowserListRef value);
ZN_EXPORT bool ZnBrowserDictionarySetDictionary(ZnBrowserDictionaryRef dictionary, const char* key,
                                      ZnBrowserDictionaryRef value);
}
