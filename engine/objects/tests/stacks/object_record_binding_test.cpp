// The common object record as objects write and read it: every field of
// the record through an object and back at every version, text attributes
// by logical font and in the older form, the parent's Unicode font, the
// save offset, the script bit, themes, behaviors and copied property sets.
#include <gtest/gtest.h>

#include <string>

#include "objects/property_sets.h"
#include "stacks_test_support.h"

namespace {

const uint32_t kVersions[] = {2400, 2700, 5500, 7000, 8000, 8100};

class ObjectRecordBindingTest : public stacks_test::StacksTest {
 protected:
  static Bytes Saved(ZnObject& object, uint32_t version) {
    WriteHandle out;
    EXPECT_EQ(object.Save(out.get(), false, false, version), kZnIOStatusOk) << version;
    return out.Take();
  }
  static void Load(ZnObject& object, const Bytes& bytes, uint32_t version) {
    ReadHandle in(bytes);
    ASSERT_EQ(object.Load(in.get(), version), kZnIOStatusOk) << version;
    EXPECT_TRUE(in.AtEnd()) << version;
  }
  // The record as an object of the base form writes it: its extension
  // block holds the base part alone.
  static Bytes RecordBytes(const ZnObjectRecord& record, uint32_t version, bool force_extension = false) {
    struct BaseForm : ZnObjectRecordExtensions {
      int32_t Save(ZnObjectOutputStream& stream, const ZnObjectRecord& saved, bool, uint32_t at) override {
        return ZnObjectRecordSaveExtensions(stream, saved, at);
      }
    } base_form;
    WriteHandle out;
    EXPECT_EQ(ZnObjectRecordSave(out.get(), record, false, force_extension, version, &base_form), kZnIOStatusOk);
    return out.Take();
  }
};

// A record with every field an object keeps set away from its default.
void FillRecord(ZnObjectRecord& record) {
  record.id = 7;
  record.SetName(ZnNAME("B"));
  record.flags = 0x1960;
  Held script(MakeString("on mouseUp\nend mouseUp"));
  record.SetScript(script.get());
  record.text_height = 0;
  record.color_pattern_bits = 0x0402;
  ASSERT_TRUE(record.SetColorCount(1));
  record.colors[0].color = {0x1111, 0x2222, 0x3333, 0};
  record.colors[0].name = ZnValueRetain(ZnSTR("teal"));
  ASSERT_TRUE(record.SetPatternCount(1));
  record.pattern_ids[0] = 140;
  record.rect = {10, 20, 30, 40};
  record.extra_flags = kZnObjectExtraCantSelect | kZnObjectExtraNoFocusBorder;
  record.border_width = 3;
  record.shadow_offset = -2;
  record.ink = 20;
  record.opacity = 50;
  record.alt_id = 12;
  Held tip(MakeString("tip"));
  record.SetTooltip(tip.get());
  record.has_behavior = true;
  record.behavior_button_id = 1004;
  record.SetBehaviorStackName(ZnSTR("Main"));
  record.SetTheme(ZnSTR("legacy"), ZnSTR("button"));
}

TEST_F(ObjectRecordBindingTest, EveryFieldTravelsThroughTheObjectAtEveryVersion) {
  Znbehaviorreferenced = false;
  ZnObjectRecord record;
  FillRecord(record);
  for (uint32_t version : kVersions) {
    Bytes bytes = RecordBytes(record, version);
    fixture::Control object;
    Load(object, bytes, version);
    EXPECT_EQ(Saved(object, version), bytes) << version;
    EXPECT_EQ(object.GetId(), 7u);
    EXPECT_EQ(object.GetRect().height, 40);
    EXPECT_EQ(object.GetBorderWidth(), 3);
    EXPECT_EQ(object.GetShadowOffset(), -2);
    EXPECT_EQ(object.GetInk(), 20);
    EXPECT_EQ(object.GetOpacity(), version < 2700 ? 100 : 50);
    EXPECT_EQ(object.GetAltId(), 12);
    EXPECT_EQ(AsciiText(object.GetTooltip()), "tip");
    EXPECT_FALSE(object.CanSelect(false));
    ZnColor color;
    ASSERT_TRUE(object.GetColor(1, &color));
    EXPECT_EQ(color.green, 0x2222);
    uint32_t pattern = 0;
    ASSERT_TRUE(object.GetPatternId(2, &pattern));
    EXPECT_EQ(pattern, 140u);
    ASSERT_NE(object.GetParentScript(), nullptr);
    EXPECT_EQ(object.GetParentScript()->GetId(), 1004u);
    EXPECT_TRUE(ZnNameIsEqualToCaseless(object.GetParentScript()->GetStackName(), ZnNAME("Main")));
    EXPECT_EQ(object.GetThemeSetting(), 2u);
    EXPECT_EQ(object.GetTheme(), 1u);
  }
  EXPECT_TRUE(Znbehaviorreferenced);
}

TEST_F(ObjectRecordBindingTest, SavingKeepsTheScriptBitAndAddsTheSaveOffset) {
  fixture::Control object;
  object.SetRect({10, 20, 30, 40});
  fixture::SetScript(&object, "on x\nend x");
  object.SetFlagBits(false, kZnObjectFlagHasScript);
  Znsaveoffset = {5, -5};
  WriteHandle out;
  ASSERT_EQ(object.Save(out.get(), false, false, 7000), kZnIOStatusOk);
  Znsaveoffset = {0, 0};
  EXPECT_NE(object.GetFlags() & kZnObjectFlagHasScript, 0u);
  fixture::Control back;
  Load(back, out.Take(), 7000);
  EXPECT_EQ(back.GetRect().x, 15);
  EXPECT_EQ(back.GetRect().y, 15);
  EXPECT_EQ(AsciiText(back.GetScript()), "on x\nend x");
  // Without an id.
  WriteHandle clip;
  ASSERT_EQ(object.Save(clip.get(), true, false, 7000), kZnIOStatusOk);
  EXPECT_EQ(clip.Take()[3], 0);
}

TEST_F(ObjectRecordBindingTest, AScriptWithANulInTheOlderExtensionBlockEndsThere) {
  fixture::Control object;
  Held script(MakeString(std::string_view("on x\0end x", 10)));
  object.SetScriptText(script.get());
  ASSERT_TRUE(object.SetBehaviorReference(1004, ZnNAME("Main")));
  fixture::Control back;
  Load(back, Saved(object, 5500), 5500);
  EXPECT_EQ(AsciiText(back.GetScript()), "on x");
  ASSERT_NE(back.GetParentScript(), nullptr);
  EXPECT_EQ(back.GetParentScript()->GetId(), 1004u);
}

TEST_F(ObjectRecordBindingTest, TextAttributesGoByLogicalFontAndPartlySetOnesSayWhichAreSet) {
  fixture::Control object;
  ASSERT_TRUE(object.SetTextAttributes(nullptr, 0, 10, kZnObjectTextSizeSet));
  EXPECT_EQ(ZnLogicalFontTableLookup(ZnNAME("Times"), 0, 20, false, true), 0u);
  EXPECT_EQ(ZnLogicalFontTableLookup(ZnNAME("Helvetica"), 0, 10, false, true), 1u);
  EXPECT_EQ(object.GetLogicalFontIndex(), 1u);
  for (uint32_t version : kVersions) {
    Bytes bytes = Saved(object, version);
    fixture::Control back;
    Load(back, bytes, version);
    EXPECT_EQ(back.GetTextAttributeFlags() & kZnObjectTextAttributesSet, kZnObjectTextSizeSet) << version;
    ASSERT_NE(back.GetTextAttributes(), nullptr);
    EXPECT_EQ(back.GetTextAttributes()->size, 10);
    EXPECT_EQ(back.GetFlags() & kZnObjectFlagTextAttributesSaved, 0u);
    EXPECT_EQ(Saved(back, version), bytes) << version;
  }
  // All three set need no extension part for them.
  fixture::Control all;
  ASSERT_TRUE(all.SetTextAttributes(ZnNAME("Times"), 0, 20, kZnObjectTextAttributesSet));
  ZnObjectRecord record;
  ReadHandle in(Saved(all, 7000));
  ASSERT_EQ(ZnObjectRecordLoad(in.get(), record, 7000, nullptr), kZnIOStatusOk);
  EXPECT_EQ(record.logical_font_index, 0u);
  EXPECT_EQ(record.text_attr_flags, kZnObjectTextAttributesSet);
}

TEST_F(ObjectRecordBindingTest, FilesBeforeLogicalFontsNameTheFontItself) {
  const Bytes bytes =
      Hex("00 00 00 07  00 02 'B' 00  00 00 09 68  00 08 'Courier' 00  00 00  00 0c  00 01"
          "  00 00  00 00  00 00  00 0a 00 14 00 1e 00 28");
  fixture::Control object;
  Load(object, bytes, 1300);
  ASSERT_NE(object.GetTextAttributes(), nullptr);
  EXPECT_EQ(AsciiText(ZnNameGetString(object.GetTextAttributes()->font_name)), "Courier");
  EXPECT_EQ(object.GetTextAttributes()->size, 12);
  EXPECT_EQ(object.GetTextAttributes()->style, 1);
  EXPECT_EQ(object.GetFlags() & kZnObjectFlagTextAttributesSaved, 0u);
}

TEST_F(ObjectRecordBindingTest, AnObjectWithoutAttributesTakesItsParentsUnicodeFontMark) {
  fixture::Control parent;
  parent.SetTextAttributeFlagBits(true, kZnObjectTextUnicodeFont);
  fixture::Control plain;
  Bytes bytes = Saved(plain, 7000);
  fixture::Control child;
  child.SetParent(&parent);
  Load(child, bytes, 7000);
  EXPECT_EQ(child.GetTextAttributeFlags(), kZnObjectTextUnicodeFont);
  // Unicode text in the parent makes the child write text attributes.
  parent.SetTextAttributeFlagBits(true, kZnObjectTextUnicode);
  EXPECT_TRUE(child.HasTextAttributesToSave());
}

TEST_F(ObjectRecordBindingTest, ThemeNamesOutsideTheirEnumerationReadAsNone) {
  ZnObjectRecord record;
  record.SetTheme(ZnSTR("fancy"), ZnSTR("tooltip"));
  fixture::Control object;
  // A theme alone asks for no extension block: the writer is asked for one.
  Load(object, RecordBytes(record, 7000, true), 7000);
  EXPECT_EQ(object.GetThemeSetting(), 0u);
  EXPECT_EQ(object.GetTheme(), 20u);
}

TEST_F(ObjectRecordBindingTest, ANestedArrayMayNameOnlySetsThatTheDataCanStillHold) {
  ZnObjectRecord record;
  record.has_property_sets = true;
  Held nested;
  ASSERT_TRUE(ZnArrayCreateMutable(nested.out()));
  Held inner;
  ASSERT_TRUE(ZnArrayCreateMutable(inner.out()));
  ASSERT_TRUE(ZnArrayStoreValue(nested.get(), false, ZnNAME("x"), inner.get()));
  ASSERT_TRUE(record.AddNestedPropertySet(1000000, nested.get()));
  fixture::Control object;
  ReadHandle in(RecordBytes(record, 5500));
  EXPECT_EQ(object.Load(in.get(), 5500), kZnIOStatusError);
  EXPECT_EQ(object.GetPropertySets(), nullptr);
}

TEST_F(ObjectRecordBindingTest, CopiesHaveTheirOwnPropertySets) {
  fixture::Control source;
  ZnPropertySet* set = nullptr;
  Held tools(MakeName("Tools"));
  ASSERT_TRUE(source.EnsurePropertySet(tools.get(), false, &set));
  // The list starts with the default set; a new set comes second.
  ASSERT_NE(source.GetPropertySets(), nullptr);
  EXPECT_TRUE(ZnNameIsEmpty(source.GetCurrentPropertySetName()));
  EXPECT_EQ(source.GetPropertySets()->next, set);
  Held one(MakeString("1"));
  ASSERT_TRUE(ZnArrayStoreValue(set->values, false, ZnNAME("k"), one.get()));
  fixture::Control copy(source);
  ZnPropertySet* copied = copy.FindPropertySet(tools.get(), false);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, set);
  Held two(MakeString("2"));
  ASSERT_TRUE(ZnArrayStoreValue(set->values, false, ZnNAME("k"), two.get()));
  ZnValueRef value = nullptr;
  ASSERT_TRUE(ZnArrayFetchValue(copied->values, false, ZnNAME("k"), &value));
  EXPECT_EQ(AsciiText(value), "1");
}

// The tagged values of newer files hold proper lists, which the array
// forms of older files have no kind for: there a list is written as the
// array it stands for (element i under the key i) and comes back as that
// array, in the default set and in a named one, at the top or nested.
TEST_F(ObjectRecordBindingTest, ProperListsInPropertySetsGoAsArraysBefore7000) {
  Held a(MakeString("a"));
  Held b(MakeString("b"));
  const ZnValueRef pair[] = {a.get(), b.get()};
  Held list;
  ASSERT_TRUE(ZnProperListCreate(pair, 2, list.out()));
  Held holder;
  ASSERT_TRUE(ZnArrayCreateMutable(holder.out()));
  ASSERT_TRUE(ZnArrayStoreValue(holder.get(), false, ZnNAME("x"), list.get()));
  for (uint32_t version : kVersions) {
    stacks_test::Child object(kZnStackFileTagButton, kZnObjectTypeButton);
    ZnPropertySet* sets = stacks_test::NewPropertySet("", {{"plain", "p"}});
    ASSERT_TRUE(ZnArrayStoreValue(sets->values, false, ZnNAME("l"), list.get()));
    sets->next = stacks_test::NewPropertySet("named", {{"k", "v"}});
    ASSERT_TRUE(ZnArrayStoreValue(sets->next->values, false, ZnNAME("holder"), holder.get()));
    object.ReplacePropertySets(sets);

    Bytes first = Saved(object, version);
    ASSERT_FALSE(first.empty()) << version;
    stacks_test::Child again(kZnStackFileTagButton, kZnObjectTypeButton);
    Bytes record(first.begin() + 1, first.end());
    record.push_back(kZnStackFileTagEnd);
    ReadHandle in(record);
    ASSERT_EQ(again.Load(in.get(), version), kZnIOStatusOk) << version;
    ASSERT_NE(again.GetPropertySets(), nullptr) << version;
    ASSERT_NE(again.GetPropertySets()->next, nullptr) << version;
    const uint32_t kind = version >= 7000 ? kZnValueTypeCodeProperList : kZnValueTypeCodeArray;
    ZnValueRef l = nullptr;
    ASSERT_TRUE(ZnArrayFetchValue(again.GetPropertySets()->values, false, ZnNAME("l"), &l)) << version;
    EXPECT_EQ(ZnValueGetTypeCode(l), kind) << version;
    if (kind == kZnValueTypeCodeArray) {
      EXPECT_EQ(stacks_test::PropertySetsText(again), "(: l=[1;2;] plain=p)(named: holder=[x;] k=v)") << version;
      ZnValueRef first_element = nullptr;
      ASSERT_TRUE(ZnArrayFetchValue(l, false, ZnNAME("1"), &first_element)) << version;
      EXPECT_EQ(AsciiText(first_element), "a") << version;
    } else {
      EXPECT_TRUE(ZnValueIsEqualTo(l, list.get())) << version;
    }
    ZnValueRef held = nullptr;
    ASSERT_TRUE(ZnArrayFetchValue(again.GetPropertySets()->next->values, false, ZnNAME("holder"), &held)) << version;
    ZnValueRef x = nullptr;
    ASSERT_TRUE(ZnArrayFetchValue(held, false, ZnNAME("x"), &x)) << version;
    EXPECT_EQ(ZnValueGetTypeCode(x), kind) << version;
    // What came back is written as it was.
    EXPECT_EQ(Saved(again, version), first) << version;
  }
}

// Below 7000 the common record holds the default set (the first with the
// empty name) and every other set has a record of its own after the
// object's record, in list order. An older file may hold a set record with
// the empty name behind the default set: such a set keeps its values and
// its place, and the sets behind it keep theirs (their nested arrays name
// them by place).
TEST_F(ObjectRecordBindingTest, ASecondSetWithTheEmptyNameComesBackWholeInOlderFiles) {
  for (uint32_t version : {2400u, 2700u, 5500u}) {
    stacks_test::Child object(kZnStackFileTagButton, kZnObjectTypeButton);
    ZnPropertySet* list = stacks_test::NewPropertySet("", {{"", "a"}, {"plain", "p"}});
    list->next = stacks_test::NewPropertySet("", {{"", "second"}}, true);
    list->next->next = stacks_test::NewPropertySet("named", {{"k", "v"}}, true);
    list->next->next->next = stacks_test::NewPropertySet("", {});
    object.ReplacePropertySets(list);
    const std::string before = stacks_test::PropertySetsText(object);

    Bytes first = Saved(object, version);
    ASSERT_FALSE(first.empty());
    stacks_test::Child again(kZnStackFileTagButton, kZnObjectTypeButton);
    // The record after its tag, and the tag of the next record (the end).
    Bytes record(first.begin() + 1, first.end());
    record.push_back(kZnStackFileTagEnd);
    ReadHandle in(record);
    ASSERT_EQ(again.Load(in.get(), version), kZnIOStatusOk) << version;
    EXPECT_EQ(ZnIOGetRemaining(in.get()), 1u) << version;
    EXPECT_EQ(stacks_test::PropertySetsText(again), before) << version;
    EXPECT_EQ(Saved(again, version), first) << version;
  }
}

}  // namespace
