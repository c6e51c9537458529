// Names: the global table of uniqued strings. Each distinct text exists once
// as a name; names whose texts differ only in case or normalisation form share
// a caseless search key (the first of them that was made), so caseless
// comparison of names is one pointer comparison.
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "name_private.h"
#include "string/string_private.h"

ZnNameRef kZnEmptyName = nullptr;
ZnNameRef kZnTrueName = nullptr;
ZnNameRef kZnFalseName = nullptr;

namespace {

// Chains of names by hash; the names of one caseless group lie next to each
// other, key first. The capacity is a power of two, never below 1024.
ZnNameCell** s_buckets = nullptr;
uint32_t s_capacity = 0;
// Keys made since start-up finished (the built-in names are not counted).
uint32_t s_group_count = 0;

// Names handed out by ZnNAME: found again by the literal's address, and held
// (one reference each) until the names are finalised.
struct ZnLiteralNames {
  std::unordered_map<const char*, ZnNameRef> by_address;
  std::unordered_set<ZnNameRef> held;
};
ZnLiteralNames* s_literal_names = nullptr;

inline bool ZnNameCellIsKey(const ZnNameCell* name) { return name->key == name; }

inline ZnNameCell** ZnNameBucketFor(uint32_t hash) { return &s_buckets[hash & (s_capacity - 1)]; }

// The key of the caseless group of the text, or null. Only keys are compared;
// the names that follow a key in the chain belong to its group and are skipped.
ZnNameCell* ZnNameFindGroup(ZnStringRef string, uint32_t hash) {
  for (ZnNameCell* name = *ZnNameBucketFor(hash); name != nullptr; name = name->next) {
    if (!ZnNameCellIsKey(name) || name->hash != hash) continue;
    if (ZnStringIsEqualTo(name->string, string, kZnStringOptionCaselessNormalized)) return name;
  }
  return nullptr;
}

// Doubles the bucket array. Each run of names in a lower bucket whose hash
// now selects the upper twin moves, in order, to the head of that twin; the
// names of a group share their hash and so move together. A failure to grow
// is not reported: the names stay where they are.
void ZnNameTableGrow() {
  uint32_t old_capacity = s_capacity;
  uint32_t new_capacity = old_capacity * 2;
  // The plain allocator: this failure must leave no pending error.
  auto* buckets = static_cast<ZnNameCell**>(std::realloc(s_buckets, sizeof(ZnNameCell*) * new_capacity));
  if (buckets == nullptr) return;
  std::memset(buckets + old_capacity, 0, sizeof(ZnNameCell*) * old_capacity);
  for (uint32_t index = 0; index < old_capacity; ++index) {
    ZnNameCell** link = &buckets[index];
    while (*link != nullptr) {
      ZnNameCell* first = *link;
      if ((first->hash & (new_capacity - 1)) == index) {
        link = &first->next;
        continue;
      }
      ZnNameCell* last = first;
      while (last->next != nullptr && (last->next->hash & (new_capacity - 1)) != index) last = last->next;
      *link = last->next;
      ZnNameCell** twin = &buckets[index + old_capacity];
      last->next = *twin;
      *twin = first;
    }
  }
  s_buckets = buckets;
  s_capacity = new_capacity;
}

// Halves the bucket array: the chain of each upper bucket goes, in order, to
// the head of the lower bucket that its hashes select under half the capacity.
void ZnNameTableShrink() {
  uint32_t half = s_capacity / 2;
  for (uint32_t index = half; index < s_capacity; ++index) {
    ZnNameCell* first = s_buckets[index];
    if (first == nullptr) continue;
    ZnNameCell* last = first;
    while (last->next != nullptr) last = last->next;
    last->next = s_buckets[index - half];
    s_buckets[index - half] = first;
    s_buckets[index] = nullptr;
  }
  // When the smaller block cannot be had, the larger one simply stays.
  if (auto* buckets = static_cast<ZnNameCell**>(std::realloc(s_buckets, sizeof(ZnNameCell*) * half)))
    s_buckets = buckets;
  s_capacity = half;
}

void ZnNameUnlink(ZnNameCell* name) {
  for (ZnNameCell** link = ZnNameBucketFor(name->hash); *link != nullptr; link = &(*link)->next) {
    if (*link == name) {
      *link = name->next;
      name->next = nullptr;
      return;
    }
  }
}

void ZnNameDestroy(ZnValueRef value) {
  ZnNameCell* name = ZnNameCellOf(value);
  // A half-made name was never linked and has no key.
  if (name->key != nullptr && s_buckets != nullptr) ZnNameUnlink(name);
  if (name->key == name) {
    if (s_group_count > 0) s_group_count -= 1;
    if (s_buckets != nullptr && s_capacity > kZnNameTableMinimumCapacity &&
        (static_cast<uint64_t>(s_group_count) * 16) / s_capacity < 5)
      ZnNameTableShrink();
  } else if (name->key != nullptr) {
    ZnValueRelease(name->key);
  }
  ZnValueRelease(name->string);
}

uint32_t ZnNameHashOp(ZnValueRef value) { return ZnNameCellOf(value)->hash; }

// Names are unique: two different names are never equal.
bool ZnNameEqualOp(ZnValueRef left, ZnValueRef right) { return left == right; }

bool ZnNameDescribeOp(ZnValueRef value, ZnStringRef* r_description) {
  return ZnStringCopy(ZnNameCellOf(value)->string, r_description);
}

bool ZnNameIsEmptyOp(ZnValueRef value) { return value == kZnEmptyName; }

constexpr ZnValueTypeOps kZnNameTypeOps = {
    ZnNameDestroy, ZnNameHashOp, ZnNameEqualOp, ZnNameDescribeOp, nullptr, ZnNameIsEmptyOp, nullptr,
};

}  // namespace

bool ZnNameCreate(ZnStringRef string, ZnNameRef* r_name) {
  if (kZnEmptyName != nullptr && (string == nullptr || ZnStringResolved(string)->length == 0)) {
    *r_name = ZnValueRetain(kZnEmptyName);
    return true;
  }
  // The text is read in its cell: an immutable string is always direct.
  ZnStringCell* text = ZnStringResolved(string);
  const uint32_t length = text->length;
  const bool native = ZnStringCellIsNative(text);
  uint32_t hash = native ? ZnStringHashNativeChars(text->native_chars, length, kZnStringOptionCaselessNormalized)
                         : ZnStringHash(string, kZnStringOptionCaselessNormalized);
  // A short native text finds a name of exactly its spelling by the copy in
  // the name: no two names have the same text, so that is its name.
  const ZnNativeChar* chars = nullptr;
  if (length <= kZnNameShortTextMaximum && native && !ZnStringCellIsMutable(ZnStringCellOf(string)))
    chars = text->native_chars;
  if (chars != nullptr) {
    for (ZnNameCell* name = *ZnNameBucketFor(hash); name != nullptr; name = name->next) {
      if (name->hash == hash && name->short_length == length + 1 && std::memcmp(name->short_text, chars, length) == 0) {
        *r_name = ZnValueRetain(name);
        return true;
      }
    }
  }
  ZnNameCell* key = ZnNameFindGroup(string, hash);
  if (key != nullptr) {
    for (ZnNameCell* name = key; name != nullptr && name->key == key; name = name->next) {
      if (ZnStringIsEqualTo(name->string, string, kZnStringOptionExact)) {
        *r_name = ZnValueRetain(name);
        return true;
      }
    }
  }

  ZnValueRef cell;
  if (!ZnValueAllocateCell(kZnValueTypeCodeName, sizeof(ZnNameCell), &cell)) return false;
  ZnNameCell* name = ZnNameCellOf(cell);
  if (!ZnStringCopy(string, &name->string)) {
    ZnValueRelease(cell);
    return false;
  }
  name->hash = hash;
  if (chars != nullptr) {
    name->short_length = static_cast<uint8_t>(length + 1);
    std::memcpy(name->short_text, chars, length);
  }
  // The short native text is at hand: its digits need not be read again one
  // unit at a time.
  bool is_index = chars != nullptr ? ZnArrayIndexOfNativeChars(chars, length, &name->index)
                                   : ZnArrayIndexOfText(string, &name->index);
  if (is_index) name->flags |= kZnNameFlagIndex;
  if (key != nullptr) {
    name->key = static_cast<ZnNameCell*>(ZnValueRetain(key));
    name->next = key->next;
    key->next = name;
  } else {
    if (s_group_count == s_capacity) ZnNameTableGrow();
    name->key = name;
    ZnNameCell** bucket = ZnNameBucketFor(hash);
    name->next = *bucket;
    *bucket = name;
    s_group_count += 1;
  }
  *r_name = name;
  return true;
}

bool ZnNameCreateAndRelease(ZnStringRef string, ZnNameRef* r_name) {
  if (!ZnNameCreate(string, r_name)) return false;
  ZnValueRelease(string);
  return true;
}

bool ZnNameCreateWithNativeChars(const ZnNativeChar* chars, uint32_t count, ZnNameRef* r_name) {
  ZnStringRef string;
  if (!ZnStringCreateWithNativeChars(chars, count, &string)) return false;
  if (ZnNameCreateAndRelease(string, r_name)) return true;
  ZnValueRelease(string);
  return false;
}

bool ZnNameCreateWithChars(const ZnChar* chars, uint32_t count, ZnNameRef* r_name) {
  ZnStringRef string;
  if (!ZnStringCreateWithChars(chars, count, &string)) return false;
  if (ZnNameCreateAndRelease(string, r_name)) return true;
  ZnValueRelease(string);
  return false;
}

ZnNameRef ZnNAME(const char* literal) {
  if (s_literal_names == nullptr) return nullptr;
  auto found = s_literal_names->by_address.find(literal);
  if (found != s_literal_names->by_address.end()) {
    // The address is only a shortcut: make sure it still holds the same text.
    if (ZnStringIsEqualToNativeChars(ZnNameCellOf(found->second)->string, literal,
                                     static_cast<uint32_t>(std::strlen(literal)), kZnStringOptionExact))
      return found->second;
  }
  ZnStringRef string = ZnSTR(literal);
  if (string == nullptr) return nullptr;
  ZnNameRef name;
  if (!ZnNameCreate(string, &name)) return nullptr;
  try {
    if (!s_literal_names->held.insert(name).second) {
      // Already held once; this reference is not needed.
      ZnValueRelease(name);
    }
    s_literal_names->by_address[literal] = name;
  } catch (const std::bad_alloc&) {
    if (s_literal_names->held.count(name) == 0) ZnValueRelease(name);
    ZnErrorThrowOutOfMemory();
    return nullptr;
  }
  return name;
}

ZnNameRef ZnNameLookup(ZnStringRef string) {
  if (s_buckets == nullptr) return nullptr;
  return ZnNameFindGroup(string, ZnStringHash(string, kZnStringOptionCaselessNormalized));
}

ZnNameRef ZnNameGetCaselessSearchKey(ZnNameRef name) { return ZnNameCellOf(name)->key; }

ZnStringRef ZnNameGetString(ZnNameRef name) { return ZnNameCellOf(name)->string; }

bool ZnNameIsEmpty(ZnNameRef name) { return name == kZnEmptyName; }

bool ZnNameIsEqualToCaseless(ZnNameRef left, ZnNameRef right) {
  return left == right || ZnNameCellOf(left)->key == ZnNameCellOf(right)->key;
}

bool ZnNameIsEqualToWithSensitivity(ZnNameRef left, ZnNameRef right, bool case_sensitive, bool form_sensitive) {
  if (left == right) return true;
  // Texts equal under any option are equal ignoring case and form, so they
  // are in one group: names of different groups never match.
  if (ZnNameCellOf(left)->key != ZnNameCellOf(right)->key) return false;
  if (case_sensitive && form_sensitive) return false;
  if (case_sensitive)
    return ZnStringIsEqualTo(ZnNameCellOf(left)->string, ZnNameCellOf(right)->string, kZnStringOptionNormalized);
  if (form_sensitive)
    return ZnStringIsEqualTo(ZnNameCellOf(left)->string, ZnNameCellOf(right)->string, kZnStringOptionCaseless);
  return true;
}

uint32_t ZnNameTableCapacity() { return s_capacity; }

uint32_t ZnNameTableGroupCount() { return s_group_count; }

bool ZnNamesInitialize() {
  ZnValueRegisterTypeOps(kZnValueTypeCodeName, &kZnNameTypeOps);
  s_buckets = static_cast<ZnNameCell**>(std::calloc(kZnNameTableMinimumCapacity, sizeof(ZnNameCell*)));
  if (s_buckets == nullptr) return ZnErrorThrowOutOfMemory();
  s_capacity = kZnNameTableMinimumCapacity;
  s_group_count = 0;
  s_literal_names = new (std::nothrow) ZnLiteralNames;
  if (s_literal_names == nullptr || !ZnNameCreate(kZnEmptyString, &kZnEmptyName) ||
      !ZnNameCreate(kZnTrueString, &kZnTrueName) || !ZnNameCreate(kZnFalseString, &kZnFalseName)) {
    if (s_literal_names == nullptr) ZnErrorThrowOutOfMemory();
    ZnNamesFinalize();
    return false;
  }
  s_group_count = 0;
  return true;
}

void ZnNamesFinalize() {
  if (s_literal_names != nullptr) {
    ZnLiteralNames* literal_names = s_literal_names;
    s_literal_names = nullptr;
    for (ZnNameRef name : literal_names->held) ZnValueRelease(name);
    delete literal_names;
  }
  ZnValueRelease(kZnFalseName);
  ZnValueRelease(kZnTrueName);
  ZnValueRelease(kZnEmptyName);
  kZnFalseName = kZnTrueName = kZnEmptyName = nullptr;
  // Names still alive now are leaked by their holders; they are left out of
  // any table so that a late release does not touch freed buckets.
  for (uint32_t index = 0; index < s_capacity; ++index) {
    for (ZnNameCell* name = s_buckets[index]; name != nullptr;) {
      ZnNameCell* next = name->next;
      name->next = nullptr;
      name = next;
    }
  }
  std::free(s_buckets);
  s_buckets = nullptr;
  s_capacity = 0;
  s_group_count = 0;
}
