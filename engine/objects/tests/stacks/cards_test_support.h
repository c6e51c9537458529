// What the card and group tests share: test doubles for the two controls
// whose records cards and groups meet before those controls exist (a field
// that keeps a text per card, in the legacy form of per-card records, and a
// scrollbar), handlers that log the messages they receive, and reading a
// single record back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "objects/per_card_data.h"
#include "stacks_test_support.h"

namespace cards_test {

// A field: its tag, the common record, the property sets, then one record
// per card that has its own text (tag 11, the card id with its top bit set,
// the text with a one-byte length counting its NUL, and the NUL).
class Field : public stacks_test::Child {
 public:
  Field() : Child(kZnStackFileTagField, kZnObjectTypeField) {}
  Field(const Field& source) : Child(source) {
    if (!ZnPerCardDataCopyRing(source.texts_, texts_)) ZnExecDropPendingError();
  }
  ~Field() override { ZnPerCardDataDeleteRing(texts_); }
  const char* GetTypeName() const override { return "field"; }
  ZnControl* Clone(bool, uint32_t, bool) override { return new Field(*this); }

  void SetText(uint32_t card_id, const char* text) {
    ZnPerCardData* record = Find(card_id);
    if (record == nullptr) {
      record = new ZnPerCardData(card_id);
      record->AppendTo(texts_);
    }
    record->SetLegacyString(text, static_cast<uint32_t>(std::strlen(text)));
  }
  std::string Text(uint32_t card_id) const {
    ZnPerCardData* record = Find(card_id);
    return record == nullptr || record->GetLegacyString() == nullptr ? "<none>" : record->GetLegacyString();
  }

  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override {
    int32_t status = Child::Save(handle, without_id, force_extension, version);
    ZnPerCardData* record = texts_;
    if (record == nullptr) return status;
    do {
      const char* chars = record->GetLegacyString() != nullptr ? record->GetLegacyString() : "";
      if (status == kZnIOStatusOk) status = ZnIOWriteUInt8(kPerCardTag, handle);
      if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(record->GetIdWord(), handle);
      if (status == kZnIOStatusOk) status = ZnIOWriteCString(chars, std::strlen(chars), handle, 1, true);
      record = record->NextRecord();
    } while (record != texts_ && status == kZnIOStatusOk);
    return status;
  }
  int32_t Load(ZnIOHandle* handle, uint32_t version) override {
    int32_t status = Child::Load(handle, version);
    while (status == kZnIOStatusOk) {
      uint8_t tag = 0;
      status = ZnIOReadUInt8(&tag, handle);
      if (status != kZnIOStatusOk) break;
      if (tag != kPerCardTag) return ZnSHandlePutBack(tag, handle);
      uint32_t word = 0;
      char* chars = nullptr;
      status = ZnIOReadUInt32(&word, handle);
      if (status == kZnIOStatusOk) status = ZnIOReadCString(&chars, handle, 1);
      if (status == kZnIOStatusOk) {
        SetText(word & ~ZnPerCardData::kLegacyMark, chars == nullptr ? "" : chars);
      }
      ZnMemoryDeallocate(chars);
    }
    return status;
  }

  // A copy of the card's record, for a card being copied.
  ZnPerCardData* TakeCardData(uint32_t card_id, bool) override {
    ZnPerCardData* record = Find(card_id);
    return record == nullptr ? nullptr : new ZnPerCardData(*record);
  }
  // The first record of the list becomes the card's.
  void PutCardData(ZnPerCardData*& list, uint32_t card_id) override {
    ZnPerCardData* record = list;
    if (record == nullptr) return;
    record->RemoveFrom(list);
    ZnPerCardData* old = Find(card_id);
    if (old != nullptr) {
      old->RemoveFrom(texts_);
      delete old;
    }
    record->SetId(card_id);
    record->AppendTo(texts_);
  }
  void KeepCurrentCardData(uint32_t card_id) override { kept_for = card_id; }
  uint32_t kept_for = 0;

 private:
  static constexpr uint8_t kPerCardTag = 11;

  ZnPerCardData* Find(uint32_t card_id) const {
    ZnPerCardData* record = texts_;
    if (record == nullptr) return nullptr;
    do {
      if (record->GetId() == card_id) return record;
      record = record->NextRecord();
    } while (record != texts_);
    return nullptr;
  }

  ZnPerCardData* texts_ = nullptr;
};

inline ZnObject* CreateField() { return new Field; }
inline ZnObject* CopyField(const ZnObject& source) { return new Field(static_cast<const Field&>(source)); }
inline constexpr ZnStackChildClass kFieldClass = {kZnStackFileTagField, kZnObjectTypeField, CreateField, CopyField};

using Scrollbar = stacks_test::ChildClass<kZnStackFileTagScrollbar, kZnObjectTypeScrollbar>;

// A handler for each message that appends "<object>:<message> <param>|"
// to gLog.
inline std::string LoggingScript(const char* object, std::initializer_list<const char*> messages) {
  std::string script = "global gLog\n";
  for (const char* message : messages) {
    script += "on " + std::string(message) + " p\n  put \"" + object + ":" + message +
              "\" && p & \"|\" after gLog\nend " + message + "\n";
  }
  return script;
}

class CardsTest : public stacks_test::StacksTest {
 protected:
  void SetUp() override {
    StacksTest::SetUp();
    ZnStackRegisterChildClass(&kFieldClass);
    ZnStackRegisterChildClass(&Scrollbar::kClass);
  }
  void TearDown() override {
    ZnStackUnregisterChildClass(&Scrollbar::kClass);
    ZnStackUnregisterChildClass(&kFieldClass);
    StacksTest::TearDown();
  }

  // A field at the top of a card or group.
  static Field* AddField(ZnObject* owner, uint32_t id, const char* name = "") {
    auto* field = new Field;
    field->SetId(id);
    field->SetNameFromCString(name);
    fixture::Place(owner, field);
    return field;
  }
};

// The record written by the object's Save.
inline Bytes SaveRecord(ZnObject& object, uint32_t version) {
  WriteHandle out;
  Znsaveoffset = {0, 0};
  EXPECT_EQ(object.Save(out.get(), false, false, version), kZnIOStatusOk) << version;
  return out.Take();
}

}  // namespace cards_test
