// The common object record at every version: golden bytes written out field
// by field, and what a load makes of them.
#include <gtest/gtest.h>

#include <string>

#include "objects/object_record.h"
#include "objects/object_streams.h"
#include "stack_file_test_support.h"
#include "test_values.h"

namespace {

const uint32_t kVersions[] = {2400, 2700, 5500, 7000, 8000, 8100};

Bytes Saved(const ZnObjectRecord& record, uint32_t version, bool without_id = false, bool force = false,
            ZnObjectRecordExtensions* extensions = nullptr) {
  WriteHandle out;
  EXPECT_EQ(ZnObjectRecordSave(out.get(), record, without_id, force, version, extensions), kZnIOStatusOk) << version;
  return out.Take();
}

// Loads the bytes, which must be used up exactly.
void Load(const Bytes& bytes, uint32_t version, ZnObjectRecord& record, ZnObjectRecordExtensions* extensions = nullptr) {
  ReadHandle in(bytes);
  ASSERT_EQ(ZnObjectRecordLoad(in.get(), record, version, extensions), kZnIOStatusOk) << version;
  EXPECT_TRUE(in.AtEnd()) << version;
}

Bytes CheckByte(uint32_t id, uint32_t flags) { return Bytes{ZnObjectRecordCheckByte(id, flags)}; }

// An object with every field at its default: id, name, flags, no colours or
// patterns, an empty word, the rect, and from 2700 the check byte.
TEST(ObjectRecordTest, DefaultsAtEveryVersion) {
  ZnObjectRecord record;
  record.id = 1002;
  record.SetName(ZnNAME("Card"));
  record.rect = {10, 20, 300, 200};
  const Bytes head = Hex("00 00 03 ea");
  const Bytes native_name = Hex("00 05 'Card' 00");
  const Bytes unicode_name = Hex("00 04 'Card'");
  const Bytes rest = Hex("00 00 09 60  00 00  00 00  00 00  00 0a 00 14 01 2c 00 c8");
  // The check byte of id 1002 and flags 0x960.
  EXPECT_EQ(ZnObjectRecordCheckByte(1002, 0x960), 0x82);
  for (uint32_t version : kVersions) {
    Bytes expected;
    if (version < 2700) {
      expected = Concat({head, native_name, rest});
    } else if (version < 7000) {
      expected = Concat({head, native_name, rest, Hex("82")});
    } else {
      expected = Concat({head, unicode_name, rest, Hex("82")});
    }
    Bytes bytes = Saved(record, version);
    EXPECT_EQ(bytes, expected) << version;
    ZnObjectRecord back;
    back.flags = 0;
    Load(bytes, version, back);
    EXPECT_EQ(back.id, 1002u);
    EXPECT_EQ(back.name, ZnNAME("Card"));
    EXPECT_EQ(back.flags, 0x960u);
    EXPECT_EQ(back.rect.width, 300);
  }
  // Clipboard copies write no id; the save offset moves x and y.
  record.save_offset_x = 5;
  record.save_offset_y = -5;
  EXPECT_EQ(Saved(record, 7000, true),
            Concat({Hex("00 00 00 00"), unicode_name, Hex("00 00 09 60 00 00 00 00 00 00 00 0f 00 0f 01 2c 00 c8"),
                    CheckByte(0, 0x960)}));
}

// Every optional field, in the forms of each version.
void FillEveryField(ZnObjectRecord& record) {
  record.id = 7;
  record.SetName(ZnNAME("B"));
  record.flags = 0x1960;
  Held script(MakeString("on x"));
  record.SetScript(script.get());
  record.color_pattern_bits = 0x0101;
  ASSERT_TRUE(record.SetColorCount(1));
  record.colors[0].color = {0xFFFF, 0, 0, 0};
  record.colors[0].name = MakeString("red");
  ASSERT_TRUE(record.SetPatternCount(1));
  record.pattern_ids[0] = 1234;
  record.rect = {0, 0, 16, 16};
  record.extra_flags = kZnObjectExtraCantSelect | kZnObjectExtraNoFocusBorder;
  record.border_width = 3;
  record.shadow_offset = -2;
  Held tooltip(MakeString("T\xefp"));
  record.SetTooltip(tooltip.get());
  record.alt_id = 9;
  record.ink = 30;
  record.opacity = 50;
}

TEST(ObjectRecordTest, EveryOptionalField) {
  ZnObjectRecord record;
  FillEveryField(record);
  const Bytes id = Hex("00 00 00 07");
  const Bytes flags = Hex("00 00 19 70");
  const Bytes colours_head = Hex("01 01  00 01  ff ff 00 00 00 00");
  const Bytes pattern_and_rect = Hex("00 00 04 d2  00 00 00 00 00 10 00 10  03 fe");
  // Below 2700 an ink of 25 or more is written as 3, and there is no
  // opacity and no check byte.
  const Bytes v2400 = Concat({id, Hex("00 02 'B' 00"), flags, Hex("00 05 'on x' 00"), colours_head,
                              Hex("00 04 'red' 00  7e 41"), pattern_and_rect, Hex("00 04 'T' ef 'p' 00  00 09  03")});
  const Bytes v2700 =
      Concat({id, Hex("00 02 'B' 00"), flags, Hex("00 05 'on x' 00"), colours_head, Hex("00 04 'red' 00  7e 61"),
              pattern_and_rect, Hex("00 04 'T' ef 'p' 00  00 09  1e  32"), CheckByte(7, 0x1970)});
  // From 5500 the tooltip is UTF-8 with its NUL.
  const Bytes v5500 =
      Concat({id, Hex("00 02 'B' 00"), flags, Hex("00 05 'on x' 00"), colours_head, Hex("00 04 'red' 00  7e 61"),
              pattern_and_rect, Hex("00 05 'T' c3 af 'p' 00  00 09  1e  32"), CheckByte(7, 0x1970)});
  // From 7000 every string is a compact length and UTF-8.
  const Bytes v7000 =
      Concat({id, Hex("00 01 'B'"), flags, Hex("00 04 'on x'"), colours_head, Hex("00 03 'red'  7e 61"),
              pattern_and_rect, Hex("00 04 'T' c3 af 'p'  00 09  1e  32"), CheckByte(7, 0x1970)});
  // A save asked for 6000 writes "QUOR5500" and its records at 6000.
  const std::pair<uint32_t, const Bytes*> goldens[] = {{2400, &v2400}, {2700, &v2700}, {5500, &v5500}, {6000, &v5500},
                                                       {7000, &v7000}, {8000, &v7000}, {8100, &v7000}};
  for (const auto& [version, golden] : goldens) {
    Bytes bytes = Saved(record, version);
    EXPECT_EQ(bytes, *golden) << version;
    ZnObjectRecord back;
    Load(bytes, version, back);
    EXPECT_EQ(back.flags, 0x1970u) << version;
    EXPECT_EQ(AsciiText(back.script), "on x");
    ASSERT_EQ(back.color_count, 1);
    EXPECT_EQ(back.colors[0].color.red, 0xFFFF);
    EXPECT_EQ(AsciiText(back.colors[0].name), "red");
    ASSERT_EQ(back.pattern_count, 1);
    EXPECT_EQ(back.pattern_ids[0], 1234u);
    EXPECT_EQ(back.extra_flags, kZnObjectExtraCantSelect | kZnObjectExtraNoFocusBorder);
    EXPECT_EQ(back.border_width, 3);
    EXPECT_EQ(back.shadow_offset, -2);
    EXPECT_EQ(ZnStringGetLength(back.tooltip), 3u);
    EXPECT_EQ(static_cast<uint8_t>(ZnStringGetNativeCharAtIndex(back.tooltip, 1)), 0xEF) << version;
    EXPECT_EQ(back.alt_id, 9);
    EXPECT_EQ(back.ink, version < 2700 ? 3 : 30);
    EXPECT_EQ(back.opacity, version < 2700 ? 100 : 50);
  }
}

// Below 7000 a script too long for the 2-byte length goes after the ink
// with a 4-byte length, and the written flags lack its bit.
TEST(ObjectRecordTest, LongScripts) {
  ZnObjectRecord record;
  record.id = 1;
  std::string text(65535, 's');
  Held script(MakeString(text));
  record.SetScript(script.get());
  const Bytes common = Hex("00 00 09 60  00 00 00 00");
  for (uint32_t version : {2700u, 7000u}) {
    Bytes bytes = Saved(record, version);
    Bytes expected;
    if (version < 7000) {
      expected = Concat({Hex("00 00 00 01  00 00"), common, Hex("01 00"), Repeat(0, 8), Hex("00 01 00 00"),
                         Repeat('s', 65535), Hex("00"), CheckByte(1, 0x960)});
    } else {
      expected = Concat({Hex("00 00 00 01  00 00  00 00 09 70  ff ff 00 01"), Repeat('s', 65535),
                         Hex("00 00 00 00 00 00"), Repeat(0, 8), CheckByte(1, 0x970)});
    }
    EXPECT_EQ(bytes, expected) << version;
    ZnObjectRecord back;
    Load(bytes, version, back);
    EXPECT_EQ(ZnStringGetLength(back.script), 65535u) << version;
  }
}

// The behavior reference travels in the extension block: after the ink, a
// length word, then (below 7000) the script, an empty record of the class,
// the base record, and (below 7000) a terminating 0.
TEST(ObjectRecordTest, ExtensionBlock) {
  ZnObjectRecord record;
  record.id = 1;
  record.has_behavior = true;
  record.behavior_button_id = 1234;
  Held lib(MakeString("Lib"));
  record.SetBehaviorStackName(lib.get());
  const Bytes behavior_7000 = Hex("00 00 11 02  01 80 00 00 04 d2  00 00 00 03 'Lib'  00 00 00 00");
  const Bytes v7000 = Concat({Hex("00 00 00 01  00 00  00 00 09 60  00 00 00 00 00 10"), Repeat(0, 8),
                              Hex("00 00 00 19  00 00 00 00"), behavior_7000, CheckByte(1, 0x960)});
  Held script(MakeString("on x"));
  const Bytes legacy_block = Hex("00 00 00 19  'on x' 00  00 00 00 00  00 00 0b 02  01 80 00 00 04 d2 'Lib' 00 00  00");
  const Bytes v5500 = Concat(
      {Hex("00 00 00 01  00 00  00 00 09 60  00 00 00 00 01 10"), Repeat(0, 8), legacy_block, CheckByte(1, 0x960)});
  const Bytes v2400 = Concat({Hex("00 00 00 01  00 00  00 00 09 60  00 00 00 00 01 10"), Repeat(0, 8), legacy_block});
  for (uint32_t version : kVersions) {
    record.SetScript(version < 7000 ? script.get() : kZnEmptyString);
    Bytes bytes = Saved(record, version);
    const Bytes& golden = version >= 7000 ? v7000 : version >= 2700 ? v5500 : v2400;
    EXPECT_EQ(bytes, golden) << version;
    ZnObjectRecord back;
    Load(bytes, version, back);
    EXPECT_TRUE(back.has_behavior) << version;
    EXPECT_EQ(back.behavior_button_id, 1234u);
    EXPECT_EQ(AsciiText(back.behavior_stack_name), "Lib");
    EXPECT_EQ(AsciiText(back.script), version < 7000 ? "on x" : "");
  }
  // A broken terminator fails the load.
  Bytes broken = v5500;
  broken[broken.size() - 2] = 1;
  ZnObjectRecord back;
  ReadHandle in(broken);
  EXPECT_EQ(ZnObjectRecordLoad(in.get(), back, 5500, nullptr), kZnIOStatusError);
  // Asked for, the block is written from 2700 on even with nothing in it.
  ZnObjectRecord plain;
  EXPECT_EQ(Saved(plain, 7000, false, true),
            Concat({Hex("00 00 00 00  00 00  00 00 09 60  00 00 00 00 00 10"), Repeat(0, 8),
                    Hex("00 00 00 04  00 00 00 00"), CheckByte(0, 0x960)}));
  EXPECT_EQ(Saved(plain, 2400, false, true), Concat({Hex("00 00 00 00  00 00  00 00 09 60  00 00 00 00 00 00"),
                                                     Repeat(0, 8)}));
}

// A newer writer's class record and trailing parts are passed over.
TEST(ObjectRecordTest, UnknownPartsArePassedOver) {
  const Bytes bytes = Concat({Hex("00 00 00 01  00 00  00 00 09 60  00 00 00 00 00 10"), Repeat(0, 8),
                              Hex("00 00 00 1e  00 00 02 07 'zz'  00 00 14 82"
                                  "  01 80 00 00 04 d2  00 00 00 03 'Lib'  00 00 00 00  aa bb cc"),
                              CheckByte(1, 0x960), Hex("5a")});
  ReadHandle in(bytes);
  ZnObjectRecord record;
  ASSERT_EQ(ZnObjectRecordLoad(in.get(), record, 7000, nullptr), kZnIOStatusOk);
  EXPECT_TRUE(record.has_behavior);
  EXPECT_EQ(AsciiText(record.behavior_stack_name), "Lib");
  uint8_t marker = 0;
  ASSERT_EQ(ZnIOReadUInt8(&marker, in.get()), kZnIOStatusOk);
  EXPECT_EQ(marker, 0x5A);
}

TEST(ObjectRecordTest, TextAttributes) {
  ZnObjectRecord record;
  record.has_text_attributes = true;
  record.logical_font_index = 2;
  record.text_height = 18;
  // All three explicit: the index alone.
  record.text_attr_flags = kZnObjectTextAttributesExplicit;
  EXPECT_EQ(Saved(record, 7000), Concat({Hex("00 00 00 00  00 00  00 00 09 68  00 02 00 12  00 00 00 00 00 00"),
                                         Repeat(0, 8), CheckByte(0, 0x968)}));
  // Font and style only: the extension block says which.
  record.text_attr_flags = 0x03;
  Bytes bytes = Saved(record, 7000);
  EXPECT_EQ(bytes, Concat({Hex("00 00 00 00  00 00  00 00 09 68  00 02 00 12  00 00 00 00 00 10"), Repeat(0, 8),
                           Hex("00 00 00 09  00 00 00 00  00 00 01 10 03"), CheckByte(0, 0x968)}));
  ZnObjectRecord back;
  Load(bytes, 7000, back);
  EXPECT_TRUE(back.has_logical_font_index);
  EXPECT_EQ(back.logical_font_index, 2);
  EXPECT_EQ(back.text_height, 18);
  EXPECT_EQ(back.text_attr_flags, 0x03);
  EXPECT_EQ(back.flags & kZnObjectFlagHasTextAttributes, kZnObjectFlagHasTextAttributes);
  // Before 1301 the attributes are a font name, height, size and style.
  ZnObjectRecord old;
  Load(Concat({Hex("00 00 00 00  00 00  00 00 09 68  00 06 'Arial' 00  00 10 00 0c 00 01  00 00 00 00 00 00"),
               Repeat(0, 8)}),
       1300, old);
  EXPECT_EQ(AsciiText(old.legacy_font_name), "Arial");
  EXPECT_EQ(old.legacy_text_size, 12);
  EXPECT_EQ(old.legacy_text_style, 1);
  EXPECT_FALSE(old.has_logical_font_index);
  EXPECT_EQ(old.flags & kZnObjectFlagHasTextAttributes, 0u);
}

// Below 7000 the default set's scalars are in the record; sets holding
// nested arrays are in the extension block.
TEST(ObjectRecordTest, LegacyPropertySets) {
  Held inner;
  ASSERT_TRUE(ZnArrayCreateMutable(inner.out()));
  Held c(MakeName("c"));
  Held two(MakeString("2"));
  ZnArrayStoreValue(inner.get(), true, c.get(), two.get());
  Held values;
  ASSERT_TRUE(ZnArrayCreateMutable(values.out()));
  Held a(MakeName("a"));
  Held one(MakeString("1"));
  Held b(MakeName("b"));
  ZnArrayStoreValue(values.get(), true, a.get(), one.get());
  ZnArrayStoreValue(values.get(), true, b.get(), inner.get());

  ZnObjectRecord record;
  record.has_property_sets = true;
  record.SetDefaultPropertySet(values.get());
  ASSERT_TRUE(record.AddNestedPropertySet(1, values.get()));
  Bytes bytes = Saved(record, 5500);
  EXPECT_EQ(bytes, Concat({Hex("00 00 00 00  00 00  00 00 09 60  00 00 00 00 81 10"), Repeat(0, 8),
                           Hex("00 00 00 01  02 'a' 00  00 01 '1'"),
                           Hex("00 00 00 2f  00  00 00 00 00  00 00 25 01  00 00 00 01"
                               "  00 00 00 02  05 00 00 00 17 'b' 00  00 00 00 01  02 00 00 00 0b 'c' 00"
                               "  00 00 00 01 '2' 00 00  00 00 00 00  00"),
                           CheckByte(0, 0x960)}));
  ZnObjectRecord back;
  Load(bytes, 5500, back);
  EXPECT_TRUE(back.has_property_sets);
  ASSERT_NE(back.default_property_set, nullptr);
  EXPECT_EQ(ZnArrayGetCount(back.default_property_set), 1u);
  ASSERT_EQ(back.nested_property_set_count, 1u);
  EXPECT_EQ(back.nested_property_sets[0].position, 1u);
  ZnValueRef nested = nullptr;
  ASSERT_TRUE(ZnArrayFetchValue(back.nested_property_sets[0].values, true, b.get(), &nested));
  EXPECT_TRUE(SameValue(nested, inner.get()));
  // From 7000 the sets live after the record: only the bit remains.
  EXPECT_EQ(Saved(record, 7000), Concat({Hex("00 00 00 00  00 00  00 00 09 60  00 00 00 00 80 00"), Repeat(0, 8),
                                         CheckByte(0, 0x960)}));
}

// Bitmap effects are written by their own code; a reader without it passes
// over the rest of the base record.
class TwoByteEffects : public ZnObjectRecordEffects {
 public:
  uint32_t Measure(uint32_t) override { return 2; }
  int32_t Write(ZnObjectOutputStream& stream, uint32_t) override { return stream.WriteUInt16(0xEFEF); }
  int32_t Read(ZnObjectInputStream& stream, uint32_t) override { return stream.ReadUInt16(&read); }
  uint16_t read = 0;
};

TEST(ObjectRecordTest, ControlPartsAndTheme) {
  TwoByteEffects effects;
  ZnObjectRecord record;
  record.is_control = true;
  record.effects = &effects;
  record.layer_mode = 0x0B;
  Held theme(MakeString("native"));
  Held theme_class(MakeString("button"));
  record.SetTheme(theme.get(), theme_class.get());
  Bytes bytes = Saved(record, 8100);
  EXPECT_EQ(bytes, Concat({Hex("00 00 00 00  00 00  00 00 09 60  00 00 00 00 00 10"), Repeat(0, 8),
                           Hex("00 00 00 1f  00 00 00 00  00 00 17 2c  ef ef  03"
                               "  00 00 00 06 'native'  00 00 00 06 'button'"),
                           CheckByte(0, 0x960)}));
  TwoByteEffects reader;
  ZnObjectRecord back;
  back.is_control = true;
  back.effects = &reader;
  Load(bytes, 8100, back);
  EXPECT_EQ(reader.read, 0xEFEF);
  EXPECT_TRUE(back.layer_mode_read);
  EXPECT_EQ(back.layer_mode, 3);
  EXPECT_EQ(AsciiText(back.theme_name), "native");
  EXPECT_EQ(AsciiText(back.theme_class_name), "button");

  ZnObjectRecord without_reader;
  Load(bytes, 8100, without_reader);
  EXPECT_FALSE(without_reader.layer_mode_read);
  EXPECT_EQ(without_reader.theme_name, nullptr);
}

// A class with extension data of its own writes its record before the base
// part and reads it back.
class ClassExtensions : public ZnObjectRecordExtensions {
 public:
  int32_t Save(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool, uint32_t version) override {
    int32_t status = stream.WriteTag(1, 1);
    if (status == kZnIOStatusOk) status = stream.WriteUInt8(0x42);
    if (status == kZnIOStatusOk) status = ZnObjectRecordSaveExtensions(stream, record, version);
    return status;
  }
  int32_t Load(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version, uint32_t length) override {
    uint32_t tag;
    uint32_t body;
    uint32_t header;
    int32_t status = stream.ReadTag(&tag, &body, &header);
    stream.Mark();
    if (status == kZnIOStatusOk) status = stream.ReadUInt8(&value);
    if (status == kZnIOStatusOk) status = stream.Skip(body);
    if (status == kZnIOStatusOk) status = ZnObjectRecordLoadExtensions(stream, record, version, length - header - body);
    return status;
  }
  uint8_t value = 0;
};

TEST(ObjectRecordTest, ClassExtensionRecords) {
  ClassExtensions writer;
  ZnObjectRecord record;
  record.has_behavior = true;
  Bytes bytes = Saved(record, 7000, false, false, &writer);
  ClassExtensions reader;
  ZnObjectRecord back;
  Load(bytes, 7000, back, &reader);
  EXPECT_EQ(reader.value, 0x42);
  EXPECT_TRUE(back.has_behavior);
}

}  // namespace
