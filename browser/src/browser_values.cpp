// Lists and dictionaries of typed values.
#include <cstring>

#include "browser_values_private.h"
#include "engine/cstring_utilities.h"
#include "foundation/value.h"

void ZnBrowserValueClear(ZnBrowserValue* value) {
  switch (value->type) {
    case kZnBrowserValueTypeUTF8String:
      ZnMemoryDeallocate(value->string);
      break;
    case kZnBrowserValueTypeList:
      ZnBrowserListRelease(value->list);
      break;
    case kZnBrowserValueTypeDictionary:
      ZnBrowserDictionaryRelease(value->dictionary);
      break;
    default:
      break;
  }
  std::memset(value, 0, sizeof *value);
}

bool ZnBrowserValueAssign(ZnBrowserValue* target, const ZnBrowserValue& source) {
  ZnBrowserValue taken = source;
  switch (source.type) {
    case kZnBrowserValueTypeUTF8String:
      if (!ZnCStringClone(source.string != nullptr ? source.string : "", &taken.string)) return false;
      break;
    case kZnBrowserValueTypeList:
      if (source.list == nullptr) return false;
      source.list->Retain();
      break;
    case kZnBrowserValueTypeDictionary:
      if (source.dictionary == nullptr) return false;
      source.dictionary->Retain();
      break;
    case kZnBrowserValueTypeNone:
      std::memset(&taken, 0, sizeof taken);
      break;
    default:
      break;
  }
  ZnBrowserValueClear(target);
  *target = taken;
  return true;
}

// ---------------------------------------------------------------------------
// Lists

ZnBrowserList::~ZnBrowserList() {
  for (uint32_t i = 0; i < count_; ++i) ZnBrowserValueClear(&items_[i]);
  ZnBrowserMemoryDeallocate(items_);
}

bool ZnBrowserList::Resize(uint32_t n) {
  if (n <= count_) return true;
  void* block = nullptr;
  if (!ZnBrowserMemoryReallocate(items_, sizeof(ZnBrowserValue) * n, &block)) return false;
  items_ = static_cast<ZnBrowserValue*>(block);
  std::memset(items_ + count_, 0, sizeof(ZnBrowserValue) * (n - count_));
  count_ = n;
  return true;
}

namespace {

ZnBrowserValue* ListItem(ZnBrowserListRef list, uint32_t index) {
  if (list == nullptr || index >= list->count_) return nullptr;
  return &list->items_[index];
}

const ZnBrowserValue* TypedItem(ZnBrowserValue* item, uint32_t type) {
  return item != nullptr && item->type == type ? item : nullptr;
}

bool ListSet(ZnBrowserListRef list, uint32_t index, const ZnBrowserValue& value) {
  ZnBrowserValue* item = ListItem(list, index);
  return item != nullptr && ZnBrowserValueAssign(item, value);
}

bool ListAppend(ZnBrowserListRef list, const ZnBrowserValue& value) {
  if (list == nullptr || list->count_ == UINT32_MAX || !list->Resize(list->count_ + 1)) return false;
  return ZnBrowserValueAssign(&list->items_[list->count_ - 1], value);
}

ZnBrowserValue Boolean(bool v) {
  ZnBrowserValue value{};
  value.type = kZnBrowserValueTypeBoolean;
  value.boolean = v;
  return value;
}
ZnBrowserValue Integer(int32_t v) {
  ZnBrowserValue value{};
  value.type = kZnBrowserValueTypeInteger;
  value.integer = v;
  return value;
}
ZnBrowserValue Real(double v) {
  ZnBrowserValue value{};
  value.type = kZnBrowserValueTypeDouble;
  value.real = v;
  return value;
}
ZnBrowserValue String(const char* v) {
  ZnBrowserValue value{};
  value.type = kZnBrowserValueTypeUTF8String;
  value.string = const_cast<char*>(v);
  return value;
}
ZnBrowserValue List(ZnBrowserListRef v) {
  ZnBrowserValue value{};
  value.type = kZnBrowserValueTypeList;
  value.list = v;
  return value;
}
ZnBrowserValue Dictionary(ZnBrowserDictionaryRef v) {
  ZnBrowserValue value{};
  value.type = kZnBrowserValueTypeDictionary;
  value.dictionary = v;
  return value;
}

bool CopyString(const ZnBrowserValue* item, char** r_value) {
  return item != nullptr && r_value != nullptr && ZnCStringClone(item->string, r_value);
}

}  // namespace

extern "C" {

bool ZnBrowserListCreate(ZnBrowserListRef* r_list, uint32_t initial_size) {
  if (r_list == nullptr) return false;
  auto* list = new (std::nothrow) ZnBrowserList();
  if (list == nullptr) return false;
  if (!list->Resize(initial_size)) {
    list->Release();
    return false;
  }
  *r_list = list;
  return true;
}

ZnBrowserListRef ZnBrowserListRetain(ZnBrowserListRef list) {
  if (list != nullptr) list->Retain();
  return list;
}

void ZnBrowserListRelease(ZnBrowserListRef list) {
  if (list != nullptr) list->Release();
}

bool ZnBrowserListGetSize(ZnBrowserListRef list, uint32_t* r_size) {
  if (list == nullptr || r_size == nullptr) return false;
  *r_size = list->count_;
  return true;
}

bool ZnBrowserListGetType(ZnBrowserListRef list, uint32_t index, ZnBrowserValueType* r_type) {
  const ZnBrowserValue* item = ListItem(list, index);
  if (item == nullptr || r_type == nullptr) return false;
  *r_type = static_cast<ZnBrowserValueType>(item->type);
  return true;
}

bool ZnBrowserListGetBoolean(ZnBrowserListRef list, uint32_t index, bool* r_value) {
  const ZnBrowserValue* item = TypedItem(ListItem(list, index), kZnBrowserValueTypeBoolean);
  if (item == nullptr || r_value == nullptr) return false;
  *r_value = item->boolean;
  return true;
}

bool ZnBrowserListGetInteger(ZnBrowserListRef list, uint32_t index, int32_t* r_value) {
  const ZnBrowserValue* item = TypedItem(ListItem(list, index), kZnBrowserValueTypeInteger);
  if (item == nullptr || r_value == nullptr) return false;
  *r_value = item->integer;
  return true;
}

bool ZnBrowserListGetDouble(ZnBrowserListRef list, uint32_t index, double* r_value) {
  const ZnBrowserValue* item = TypedItem(ListItem(list, index), kZnBrowserValueTypeDouble);
  if (item == nullptr || r_value == nullptr) return false;
  *r_value = item->real;
  return true;
}

bool ZnBrowserListGetUTF8String(ZnBrowserListRef list, uint32_t index, char** r_value) {
  return CopyString(TypedItem(ListItem(list, index), kZnBrowserValueTypeUTF8String), r_value);
}

bool ZnBrowserListGetList(ZnBrowserListRef list, uint32_t index, ZnBrowserListRef* r_value) {
  const ZnBrowserValue* item = TypedItem(ListItem(list, index), kZnBrowserValueTypeList);
  if (item == nullptr || r_value == nullptr) return false;
  *r_value = item->list;
  return true;
}

bool ZnBrowserListGetDictionary(ZnBrowserListRef list, uint32_t index, ZnBrowserDictionaryRef* r_value) {
  const ZnBrowserValue* item = TypedItem(ListItem(list, index), kZnBrowserValueTypeDictionary);
  if (item == nullptr || r_value == nullptr) return false;
  *r_value = item->dictionary;
  return true;
}

bool ZnBrowserListSetBoolean(ZnBrowserListRef list, uint32_t index, bool value) {
  return ListSet(list, index, Boolean(value));
}
bool ZnBrowserListSetInteger(ZnBrowserListRef list, uint32_t index, int32_t value) {
  return ListSet(list, index, Integer(value));
}
bool ZnBrowserListSetDouble(ZnBrowserListRef list, uint32_t index, double value) {
  return ListSet(list, index, Real(value));
}
bool ZnBrowserListSetUTF8String(ZnBrowserListRef list, uint32_t index, const char* value) {
  return ListSet(list, index, String(value));
}
bool ZnBrowserListSetList(ZnBrowserListRef list, uint32_t index, ZnBrowserListRef value) {
  return ListSet(list, index, List(value));
}
bool ZnBrowserListSetDictionary(ZnBrowserListRef list, uint32_t index, ZnBrowserDictionaryRef value) {
  return ListSet(list, index, Dictionary(value));
}
bool ZnBrowserListAppendBoolean(ZnBrowserListRef list, bool value) { return ListAppend(list, Boolean(value)); }
bool ZnBrowserListAppendInteger(ZnBrowserListRef list, int32_t value) { return ListAppend(list, Integer(value)); }
bool ZnBrowserListAppendDouble(ZnBrowserListRef list, double value) { return ListAppend(list, Real(value)); }
bool ZnBrowserListAppendUTF8String(ZnBrowserListRef list, const char* value) {
  return ListAppend(list, String(value));
}
bool ZnBrowserListAppendList(ZnBrowserListRef list, ZnBrowserListRef value) { return ListAppend(list, List(value)); }
bool ZnBrowserListAppendDictionary(ZnBrowserListRef list, ZnBrowserDictionaryRef value) {
  return ListAppend(list, Dictionary(value));
}

}  // extern "C"

// ---------------------------------------------------------------------------
// Dictionaries

ZnBrowserDictionary::~ZnBrowserDictionary() {
  for (uint32_t i = 0; i < count_; ++i) {
    ZnBrowserValueClear(&items_[i]);
    ZnMemoryDeallocate(keys_[i]);
  }
  ZnBrowserMemoryDeallocate(items_);
  ZnBrowserMemoryDeallocate(keys_);
}

bool ZnBrowserDictionary::Grow(uint32_t capacity) {
  if (capacity <= capacity_) return true;
  void* items = nullptr;
  if (!ZnBrowserMemoryReallocate(items_, sizeof(ZnBrowserValue) * capacity, &items)) return false;
  items_ = static_cast<ZnBrowserValue*>(items);
  std::memset(items_ + capacity_, 0, sizeof(ZnBrowserValue) * (capacity - capacity_));
  void* keys = nullptr;
  if (!ZnBrowserMemoryReallocate(keys_, sizeof(char*) * capacity, &keys)) return false;
  keys_ = static_cast<char**>(keys);
  std::memset(keys_ + capacity_, 0, sizeof(char*) * (capacity - capacity_));
  capacity_ = capacity;
  return true;
}

int64_t ZnBrowserDictionary::Find(const char* key) const {
  if (key == nullptr) return -1;
  for (uint32_t i = 0; i < count_; ++i)
    if (ZnCStringIsEqualCaseless(keys_[i], key)) return i;
  return -1;
}

namespace {

ZnBrowserValue* Entry(ZnBrowserDictionaryRef dictionary, const char* key, uint32_t type) {
  if (dictionary == nullptr) return nullptr;
  int64_t index = dictionary->Find(key);
  if (index < 0) return nullptr;
  ZnBrowserValue* item = &dictionary->items_[index];
  return type == UINT32_MAX || item->type == type ? item : nullptr;
}

bool DictionarySet(ZnBrowserDictionaryRef dictionary, const char* key, const ZnBrowserValue& value) {
  if (dictionary == nullptr || key == nullptr) return false;
  int64_t index = dictionary->Find(key);
  if (index < 0) {
    if (dictionary->count_ == UINT32_MAX || !dictionary->Grow(dictionary->count_ + 1)) return false;
    char* copy = nullptr;
    if (!ZnCStringClone(key, &copy)) return false;
    index = dictionary->count_;
    dictionary->keys_[index] = copy;
    dictionary->count_ += 1;
  }
  return ZnBrowserValueAssign(&dictionary->items_[index], value);
}

}  // namespace

extern "C" {

bool ZnBrowserDictionaryCreate(ZnBrowserDictionaryRef* r_dictionary, uint32_t initial_capacity) {
  if (r_dictionary == nullptr) return false;
  auto* dictionary = new (std::nothrow) ZnBrowserDictionary();
  if (dictionary == nullptr) return false;
  if (!dictionary->Grow(initial_capacity)) {
    dictionary->Release();
    return false;
  }
  *r_dictionary = dictionary;
  return true;
}

ZnBrowserDictionaryRef ZnBrowserDictionaryRetain(ZnBrowserDictionaryRef dictionary) {
  if (dictionary != nullptr) dictionary->Retain();
  return dictionary;
}

void ZnBrowserDictionaryRelease(ZnBrowserDictionaryRef dictionary) {
  if (dictionary != nullptr) dictionary->Release();
}

bool ZnBrowserDictionaryGetKeys(ZnBrowserDictionaryRef dictionary, char*** r_keys, uint32_t* r_count) {
  if (dictionary == nullptr || r_keys == nullptr || r_count == nullptr) return false;
  *r_keys = dictionary->keys_;
  *r_count = dictionary->count_;
  return true;
}

bool ZnBrowserDictionaryGetKeyCount(ZnBrowserDictionaryRef dictionary, uint32_t* r_count) {
  if (dictionary == nullptr || r_count == nullptr) return false;
  *r_count = dictionary->count_;
  return true;
}

bool ZnBrowserDictionaryGetKey(ZnBrowserDictionaryRef dictionary, uint32_t index, char** r_key) {
  if (dictionary == nullptr || r_key == nullptr || index >= dictionary->count_) return false;
  return ZnCStringClone(dictionary->keys_[index], r_key);
}

bool ZnBrowserDictionaryGetType(ZnBrowserDictionaryRef dictionary, const char* key, ZnBrowserValueType* r_type) {
  const ZnBrowserValue* item = Entry(dictionary, key, UINT32_MAX);
  if (item == nullptr || r_type == nullptr) return false;
  *r_type = static_cast<ZnBrowserValueType>(item->type);
  return true;
}

bool ZnBrowserDictionaryGetBoolean(ZnBrowserDictionaryRef dictionary, const char* key, bool* r_value) {
  const ZnBrowserValue* item = Entry(dictionary, key, kZnBrowserValueTypeBoolean);
  if (item == nullptr || r_value == nullptr) return false;
  *r_value = item->boolean;
  return true;
}

bool ZnBrowserDictionaryGetInteger(ZnBrowserDictionaryRef dictionary, const char* key, int32_t* r_value) {
  const ZnBrowserValue* item = Entry(dictionary, key, kZnBrowserValueTypeInteger);
  if (item == nullptr || r_value == nullptr) return false;
  *r_value = item->integer;
  return true;
}

bool ZnBrowserDictionaryGetDouble(ZnBrowserDictionaryRef dictionary, const char* key, double* r_value) {
  const ZnBrowserValue* item = Entry(dictionary, key, kZnBrowserValueTypeDouble);
  if (item == nullptr || r_value == nullptr) return false;
  *r_value = item->real;
  return true;
}

bool ZnBrowserDictionaryGetUTF8String(ZnBrowserDictionaryRef dictionary, const char* key, char** r_value) {
  return CopyString(Entry(dictionary, key, kZnBrowserValueTypeUTF8String), r_value);
}

bool ZnBrowserDictionaryGetList(ZnBrowserDictionaryRef dictionary, const char* key, ZnBrowserListRef* r_value) {
  const ZnBrowserValue* item = Entry(dictionary, key, kZnBrowserValueTypeList);
  if (item == nullptr || r_value == nullptr) return false;
  *r_value = item->list;
  return true;
}

bool ZnBrowserDictionaryGetDictionary(ZnBrowserDictionaryRef dictionary, const char* key,
                                      ZnBrowserDictionaryRef* r_value) {
  const ZnBrowserValue* item = Entry(dictionary, key, kZnBrowserValueTypeDictionary);
  if (item == nullptr || r_value == nullptr) return false;
  *r_value = item->dictionary;
  return true;
}

bool ZnBrowserDictionarySetBoolean(ZnBrowserDictionaryRef dictionary, const char* key, bool value) {
  return DictionarySet(dictionary, key, Boolean(value));
}
bool ZnBrowserDictionarySetInteger(ZnBrowserDictionaryRef dictionary, const char* key, int32_t value) {
  return DictionarySet(dictionary, key, Integer(value));
}
bool ZnBrowserDictionarySetDouble(ZnBrowserDictionaryRef dictionary, const char* key, double value) {
  return DictionarySet(dictionary, key, Real(value));
}
bool ZnBrowserDictionarySetUTF8String(ZnBrowserDictionaryRef dictionary, const char* key, const char* value) {
  return DictionarySet(dictionary, key, String(value));
}
bool ZnBrowserDictionarySetList(ZnBrowserDictionaryRef dictionary, const char* key, ZnBrowserListRef value) {
  return DictionarySet(dictionary, key, List(value));
}
bool ZnBrowserDictionarySetDictionary(ZnBrowserDictionaryRef dictionary, const char* key,
                                      ZnBrowserDictionaryRef value) {
  return DictionarySet(dictionary, key, Dictionary(value));
}

}  // extern "C"
