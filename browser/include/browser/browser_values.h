// Typed, reference-counted lists (items by index) and dictionaries (items
// by caseless key) that carry structured values across the browser
// library's C interface. All functions answer a success flag; a null
// container answers false.
#pragma once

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
bool ZnBrowserListCreate(ZnBrowserListRef* r_list, uint32_t initial_size);
ZnBrowserListRef ZnBrowserListRetain(ZnBrowserListRef list);
void ZnBrowserListRelease(ZnBrowserListRef list);
bool ZnBrowserListGetSize(ZnBrowserListRef list, uint32_t* r_size);
bool ZnBrowserListGetType(ZnBrowserListRef list, uint32_t index, ZnBrowserValueType* r_type);
bool ZnBrowserListGetBoolean(ZnBrowserListRef list, uint32_t index, bool* r_value);
bool ZnBrowserListGetInteger(ZnBrowserListRef list, uint32_t index, int32_t* r_value);
bool ZnBrowserListGetDouble(ZnBrowserListRef list, uint32_t index, double* r_value);
bool ZnBrowserListGetUTF8String(ZnBrowserListRef list, uint32_t index, char** r_value);
bool ZnBrowserListGetList(ZnBrowserListRef list, uint32_t index, ZnBrowserListRef* r_value);
bool ZnBrowserListGetDictionary(ZnBrowserListRef list, uint32_t index, ZnBrowserDictionaryRef* r_value);
bool ZnBrowserListSetBoolean(ZnBrowserListRef list, uint32_t index, bool value);
bool ZnBrowserListSetInteger(ZnBrowserListRef list, uint32_t index, int32_t value);
bool ZnBrowserListSetDouble(ZnBrowserListRef list, uint32_t index, double value);
bool ZnBrowserListSetUTF8String(ZnBrowserListRef list, uint32_t index, const char* value);
bool ZnBrowserListSetList(ZnBrowserListRef list, uint32_t index, ZnBrowserListRef value);
bool ZnBrowserListSetDictionary(ZnBrowserListRef list, uint32_t index, ZnBrowserDictionaryRef value);
bool ZnBrowserListAppendBoolean(ZnBrowserListRef list, bool value);
bool ZnBrowserListAppendInteger(ZnBrowserListRef list, int32_t value);
bool ZnBrowserListAppendDouble(ZnBrowserListRef list, double value);
bool ZnBrowserListAppendUTF8String(ZnBrowserListRef list, const char* value);
bool ZnBrowserListAppendList(ZnBrowserListRef list, ZnBrowserListRef value);
bool ZnBrowserListAppendDictionary(ZnBrowserListRef list, ZnBrowserDictionaryRef value);

bool ZnBrowserDictionaryCreate(ZnBrowserDictionaryRef* r_dictionary, uint32_t initial_capacity);
ZnBrowserDictionaryRef ZnBrowserDictionaryRetain(ZnBrowserDictionaryRef dictionary);
void ZnBrowserDictionaryRelease(ZnBrowserDictionaryRef dictionary);
bool ZnBrowserDictionaryGetKeys(ZnBrowserDictionaryRef dictionary, char*** r_keys, uint32_t* r_count);
bool ZnBrowserDictionaryGetKeyCount(ZnBrowserDictionaryRef dictionary, uint32_t* r_count);
bool ZnBrowserDictionaryGetKey(ZnBrowserDictionaryRef dictionary, uint32_t index, char** r_key);
bool ZnBrowserDictionaryGetType(ZnBrowserDictionaryRef dictionary, const char* key, ZnBrowserValueType* r_type);
bool ZnBrowserDictionaryGetBoolean(ZnBrowserDictionaryRef dictionary, const char* key, bool* r_value);
bool ZnBrowserDictionaryGetInteger(ZnBrowserDictionaryRef dictionary, const char* key, int32_t* r_value);
bool ZnBrowserDictionaryGetDouble(ZnBrowserDictionaryRef dictionary, const char* key, double* r_value);
bool ZnBrowserDictionaryGetUTF8String(ZnBrowserDictionaryRef dictionary, const char* key, char** r_value);
bool ZnBrowserDictionaryGetList(ZnBrowserDictionaryRef dictionary, const char* key, ZnBrowserListRef* r_value);
bool ZnBrowserDictionaryGetDictionary(ZnBrowserDictionaryRef dictionary, const char* key,
                                      ZnBrowserDictionaryRef* r_value);
bool ZnBrowserDictionarySetBoolean(ZnBrowserDictionaryRef dictionary, const char* key, bool value);
bool ZnBrowserDictionarySetInteger(ZnBrowserDictionaryRef dictionary, const char* key, int32_t value);
bool ZnBrowserDictionarySetDouble(ZnBrowserDictionaryRef dictionary, const char* key, double value);
bool ZnBrowserDictionarySetUTF8String(ZnBrowserDictionaryRef dictionary, const char* key, const char* value);
bool ZnBrowserDictionarySetList(ZnBrowserDictionaryRef dictionary, const char* key, ZnBrowserListRef value);
bool ZnBrowserDictionarySetDictionary(ZnBrowserDictionaryRef dictionary, const char* key,
                                      ZnBrowserDictionaryRef value);
}
