// What the fuzz targets of controls' stack-file records share: a record read
// from bytes into a fresh object, and written back to bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/stream_handle.h"
#include "engine/value_utilities.h"
#include "fuzz_support.h"
#include "objects/byte_layer.h"
#include "objects/object.h"
#include "objects/property_sets.h"
#include "objects/stack_file.h"

// Reads a record of TAG in VERSION into OBJECT, after its tag byte when
// WITH_TAG: OBJECT, or null (OBJECT deleted) when it does not read. The
// reader must stay inside the data.
template <typename Object>
Object* FuzzReadRecord(Object* object, uint8_t tag, const void* bytes, uint32_t length, uint32_t version,
                       bool with_tag) {
  ZnIOHandle* handle = nullptr;
  FuzzCheck(ZnSHandleCreateForData(bytes, length, &handle), "a read handle");
  uint8_t read_tag = tag;
  int32_t status = with_tag ? ZnIOReadUInt8(&read_tag, handle) : kZnIOStatusOk;
  if (status == kZnIOStatusOk && read_tag == tag)
    status = object->Load(handle, version);
  else
    status = kZnIOStatusError;
  FuzzCheck(ZnSHandleTell(handle) <= length, "the reader stays inside the data");
  ZnSHandleClose(handle);
  if (status == kZnIOStatusOk) return object;
  delete object;
  return nullptr;
}

// Writes OBJECT's record in VERSION into new bytes, with one byte after it
// when TRAILER (property sets end where the next record's tag begins);
// whether the write succeeded.
template <typename Object>
bool FuzzWriteRecord(Object* object, uint32_t version, bool trailer, void** r_bytes, uint32_t* r_length) {
  ZnIOHandle* out = nullptr;
  FuzzCheck(ZnSHandleCreateForMemory(&out), "a memory handle");
  Znsaveoffset = {0, 0};
  const bool written = object->Save(out, false, false, version) == kZnIOStatusOk &&
                       (!trailer || ZnIOWriteUInt8(0, out) == kZnIOStatusOk);
  FuzzCheck(ZnSHandleTakeBufferAndClose(out, r_bytes, r_length) == kZnIOStatusOk, "the bytes written");
  return written;
}

// Below 2700 an ink of 25 or more is written as the default ink 3 with the
// ink's bit still set, and a record read back with ink 3 no longer sets it.
// The object is given the ink that such a file holds before its first
// write, so that the bytes written first are the ones that come back.
inline void FuzzKeepInkOfVersion(ZnObject* object, uint32_t version) {
  if (version < kZnStackFileVersion2700 && object->GetInk() >= 25) object->SetInkRaw(3);
}

// Below 7000 a file holds an empty array among a set's values as the empty
// text (the nested form has no empty array; the flat form no arrays). The
// object's sets are given the value such a file holds before the first
// write, so that the bytes written first are the ones that come back.
inline void FuzzKeepEmptyArraysOfVersion(ZnObject* object, uint32_t version) {
  if (version >= kZnStackFileVersionUnicode) return;
  for (ZnPropertySet* set = object->GetPropertySets(); set != nullptr; set = set->next) {
    std::vector<ZnNameRef> keys;
    uint32_t position = 0;
    ZnNameRef key;
    ZnValueRef element;
    while (ZnArrayIterate(set->values, &position, &key, &element)) {
      if (ZnValueGetTypeCode(element) != kZnValueTypeCodeArray) continue;
      if (ZnArrayGetCount(static_cast<ZnArrayRef>(element)) == 0)
        keys.push_back(static_cast<ZnNameRef>(ZnValueRetain(key)));
    }
    for (ZnNameRef empty_key : keys) {
      FuzzCheck(ZnArrayStoreValue(set->values, true, empty_key, kZnEmptyString), "an element is replaced");
      ZnValueRelease(empty_key);
    }
  }
}

// A value as text, an array's elements sorted by key (nested arrays the
// same way), so that two arrays of the same elements give the same text
// whatever order their tables hold them in.
inline std::u16string FuzzValueText(ZnValueRef value) {
  if (value == nullptr) return u"(none)";
  // A nested array's empty array comes back from a file before 7000 as the
  // empty text: the two are the same value there.
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeArray && ZnArrayGetCount(static_cast<ZnArrayRef>(value)) == 0)
    return u"";
  if (ZnValueGetTypeCode(value) != kZnValueTypeCodeArray) {
    ZnStringRef string = nullptr;
    if (!ZnValueConvertToString(value, &string)) {
      // A value without a text (a pickled custom value) stands by its type.
      FuzzDropPendingError();
      return u"(type " + std::u16string(1, char16_t(u'0' + ZnValueGetTypeCode(value) % 64)) + u")";
    }
    std::u16string text = FuzzUnitsOf(string);
    ZnValueRelease(string);
    return text;
  }
  std::vector<std::pair<std::u16string, std::u16string>> entries;
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef element;
  while (ZnArrayIterate(static_cast<ZnArrayRef>(value), &position, &key, &element))
    entries.emplace_back(FuzzUnitsOf(ZnNameGetString(key)), FuzzValueText(element));
  std::sort(entries.begin(), entries.end());
  std::u16string text = u"[";
  for (const auto& [name, element_text] : entries) text += name + u"=" + element_text + u";";
  return text + u"]";
}

// The object's custom property sets in list order, each with its elements
// as FuzzValueText gives them. A set after the first with the empty name
// and no elements (which a reader makes for a position it fills in) holds
// nothing that a record could keep, and is left out.
inline std::u16string FuzzPropertySetsText(const ZnObject* object) {
  std::u16string text;
  for (const ZnPropertySet* set = object->GetPropertySets(); set != nullptr; set = set->next) {
    if (set != object->GetPropertySets() && ZnNameIsEmpty(set->name) && ZnArrayGetCount(set->values) == 0) continue;
    text += FuzzUnitsOf(ZnNameGetString(set->name)) + FuzzValueText(set->values);
  }
  return text;
}

// Whether a record written from READ (FIRST) and one written from AGAIN,
// the object read back from FIRST (SECOND), are the same. The two objects
// must hold the same sets (a set the first write left out is lost even
// when both writes agree). A property set's elements are written in the
// order of its table, which need not be the order they were read in; when
// the bytes differ, the two objects must without their sets write the same
// bytes. The sets of both objects are dropped then.
template <typename Object>
bool FuzzSameRecords(Object* read, const void* first, uint32_t first_length, Object* again, const void* second,
                     uint32_t second_length, uint32_t version) {
  if (FuzzPropertySetsText(read) != FuzzPropertySetsText(again)) return false;
  if (first_length == second_length && std::memcmp(first, second, first_length) == 0) return true;
  read->ReplacePropertySets(nullptr);
  again->ReplacePropertySets(nullptr);
  void* bytes[2] = {nullptr, nullptr};
  uint32_t lengths[2] = {0, 0};
  FuzzCheck(FuzzWriteRecord(read, version, true, &bytes[0], &lengths[0]), "a record without its sets is written");
  FuzzCheck(FuzzWriteRecord(again, version, true, &bytes[1], &lengths[1]), "a record without its sets is written");
  const bool same = lengths[0] == lengths[1] && std::memcmp(bytes[0], bytes[1], lengths[0]) == 0;
  ZnMemoryDeallocate(bytes[0]);
  ZnMemoryDeallocate(bytes[1]);
  return same;
}
