// What the stack tests share: the object tests' set-up, test doubles for the
// controls and clips a stack holds that are not built yet (registered for
// their tags while a test runs; their record is the common record and the
// property sets), a log of the order objects are destroyed in, and saving
// and loading a stack through memory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/stream_handle.h"
#include "objects/logical_font_table.h"
#include "objects/byte_layer.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/object_record.h"
#include "objects/object_visitor.h"
#include "objects/property_sets.h"
#include "objects/stack.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"
#include "objects_test_support.h"
#include "stack_file_test_support.h"

namespace stacks_test {

// An object's sets in list order: each set's name, then its keys in
// order with their values (a nested array as its keys).
inline std::string PropertySetsText(const ZnObject& object) {
  std::string text;
  for (const ZnPropertySet* set = object.GetPropertySets(); set != nullptr; set = set->next) {
    text += '(';
    text += AsciiText(ZnNameGetString(set->name));
    text += ':';
    std::vector<std::string> entries;
    uint32_t position = 0;
    ZnNameRef key = nullptr;
    ZnValueRef value = nullptr;
    while (ZnArrayIterate(set->values, &position, &key, &value)) {
      std::string entry = AsciiText(ZnNameGetString(key)) + "=";
      if (ZnValueGetTypeCode(value) == kZnValueTypeCodeArray) {
        uint32_t inner = 0;
        ZnNameRef inner_key = nullptr;
        ZnValueRef inner_value = nullptr;
        entry += "[";
        while (ZnArrayIterate(static_cast<ZnArrayRef>(value), &inner, &inner_key, &inner_value))
          entry += AsciiText(ZnNameGetString(inner_key)) + ";";
        entry += "]";
      } else {
        entry += objects_test::ValueText(value);
      }
      entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries) text += " " + entry;
    text += ")";
  }
  return text;
}

// A set with the given name holding the pairs of keys and texts, and a
// nested array under "deep" when asked.
inline ZnPropertySet* NewPropertySet(const char* name, std::initializer_list<std::pair<const char*, const char*>> pairs,
                                     bool nested = false) {
  Held set_name(MakeName(name));
  ZnPropertySet* set = nullptr;
  EXPECT_TRUE(ZnPropertySet::Create(static_cast<ZnNameRef>(set_name.get()), &set));
  for (const auto& [key, text] : pairs) {
    Held key_name(MakeName(key));
    Held value(MakeString(text));
    EXPECT_TRUE(ZnArrayStoreValue(set->values, false, static_cast<ZnNameRef>(key_name.get()), value.get()));
  }
  if (nested) {
    Held inner;
    EXPECT_TRUE(ZnArrayCreateMutable(inner.out()));
    EXPECT_TRUE(ZnArrayStoreValue(static_cast<ZnArrayRef>(inner.get()), false, ZnNAME("in"), ZnSTR("1")));
    EXPECT_TRUE(ZnArrayStoreValue(set->values, false, ZnNAME("deep"), inner.get()));
  }
  return set;
}

// The names of the objects destroyed since the last clear, in order.
inline std::vector<std::string> g_destroyed;

// A control or clip of a stack: its tag, then the common record and the
// custom property sets.
class Child : public ZnControl {
 public:
  Child(uint8_t tag, uint32_t type) : tag_(tag), type_(type) {}
  Child(const Child& source) : ZnControl(source), tag_(source.tag_), type_(source.type_) {}
  ~Child() override {
    char* name = nullptr;
    if (GetNameAsCString(&name)) {
      g_destroyed.push_back(name);
      ZnMemoryDeallocate(name);
    }
  }
  uint32_t GetType() const override { return type_; }
  const char* GetTypeName() const override { return "button"; }
  bool VisitSelf(ZnObjectVisitor& visitor) override { return visitor.OnControl(this); }
  ZnControl* Clone(bool, uint32_t, bool) override { return new Child(*this); }
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override {
    int32_t status = ZnIOWriteUInt8(tag_, handle);
    if (status == kZnIOStatusOk) status = ZnObject::Save(handle, without_id, force_extension, version);
    if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
    return status;
  }
  int32_t Load(ZnIOHandle* handle, uint32_t version) override {
    int32_t status = ZnObject::Load(handle, version);
    if (status == kZnIOStatusOk) status = LoadPropertySets(handle, version);
    return status;
  }
  // A load of this class fails (a broken record).
  static inline bool fail_loads = false;

 private:
  uint8_t tag_;
  uint32_t type_;
};

template <uint8_t kTag, uint32_t kType>
struct ChildClass {
  static ZnObject* Create() {
    if (Child::fail_loads) return new FailingChild;
    return new Child(kTag, kType);
  }
  static ZnObject* Copy(const ZnObject& source) { return new Child(static_cast<const Child&>(source)); }
  struct FailingChild : Child {
    FailingChild() : Child(kTag, kType) {}
    int32_t Load(ZnIOHandle*, uint32_t) override { return kZnIOStatusError; }
  };
  static constexpr ZnStackChildClass kClass = {kTag, kType, Create, Copy};
};

using Button = ChildClass<kZnStackFileTagButton, kZnObjectTypeButton>;
using AudioClip = ChildClass<kZnStackFileTagAudioClip, kZnObjectTypeAudioClip>;
using VideoClip = ChildClass<kZnStackFileTagVideoClip, kZnObjectTypeVideoClip>;

inline Child* NewChild(uint8_t tag, uint32_t type, const char* name, uint32_t id) {
  auto* child = new Child(tag, type);
  child->SetNameFromCString(name);
  child->SetId(id);
  return child;
}

inline ZnGroup* NewGroup(const char* name, uint32_t id) {
  auto* group = new ZnGroup;
  group->SetNameFromCString(name);
  group->SetId(id);
  return group;
}

inline ZnCard* NewCard(const char* name, uint32_t id, std::initializer_list<uint32_t> control_ids = {}) {
  auto* card = new ZnCard;
  card->SetNameFromCString(name);
  card->SetId(id);
  for (uint32_t control : control_ids) card->AppendPointer(control);
  return card;
}

inline std::string Name(const ZnObject* object) {
  if (object == nullptr) return "<none>";
  char* name = nullptr;
  std::string text;
  if (object->GetNameAsCString(&name)) {
    text = name;
    ZnMemoryDeallocate(name);
  }
  return text;
}

// The names of a ring's objects in order.
inline std::vector<std::string> Names(ZnObject* ring) {
  std::vector<std::string> names;
  ZnObject* node = ring;
  if (node == nullptr) return names;
  do {
    names.push_back(Name(node));
    node = static_cast<ZnObject*>(node->Next());
  } while (node != ring);
  return names;
}

// The stack's record and everything after it, as a save writes it.
inline Bytes SaveStack(ZnStack& stack, uint32_t version) {
  WriteHandle out;
  Znsaveoffset = {0, 0};
  EXPECT_EQ(stack.Save(out.get(), false, false, version), kZnIOStatusOk) << version;
  return out.Take();
}

// A stack read as the file reader reads it: the tag, the record, then the
// substacks, then the end byte (added here to what a save wrote); the data
// must be used up exactly. Null when a read fails.
inline std::unique_ptr<ZnStack> LoadStack(const Bytes& bytes, uint32_t version, int32_t* r_status = nullptr) {
  ReadHandle in(Concat({bytes, Bytes{kZnStackFileTagEnd}}));
  uint8_t tag = 0;
  auto stack = std::make_unique<ZnStack>();
  int32_t status = ZnIOReadUInt8(&tag, in.get());
  if (status == kZnIOStatusOk) status = stack->LoadFromTag(in.get(), version, tag);
  if (status == kZnIOStatusOk) status = stack->LoadSubstacks(in.get(), version);
  if (status == kZnIOStatusOk) status = ZnStackFileReadEnd(in.get());
  if (r_status != nullptr) *r_status = status;
  if (status != kZnIOStatusOk) return nullptr;
  EXPECT_TRUE(in.AtEnd()) << version;
  return stack;
}

class StacksTest : public objects_test::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    for (const ZnStackChildClass* child_class : kClasses) ZnStackRegisterChildClass(child_class);
    g_destroyed.clear();
    Child::fail_loads = false;
  }
  void TearDown() override {
    for (const ZnStackChildClass* child_class : kClasses) ZnStackUnregisterChildClass(child_class);
    ObjectsTest::TearDown();
  }

  static constexpr const ZnStackChildClass* kClasses[] = {&Button::kClass, &AudioClip::kClass, &VideoClip::kClass};
};

}  // namespace stacks_test
