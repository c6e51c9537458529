// The flat and the nested array forms of custom property sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/value_utilities.h"
#include "objects/array_forms.h"
#include "objects/object_streams.h"
#include "stack_file_test_support.h"
#include "test_values.h"

namespace {

// Takes over the values.
ZnArrayRef ArrayOf(std::initializer_list<std::pair<const char*, ZnValueRef>> entries) {
  ZnArrayRef array = nullptr;
  EXPECT_TRUE(ZnArrayCreateMutable(&array));
  for (const auto& [key, value] : entries) {
    Held name(MakeName(key));
    EXPECT_TRUE(ZnArrayStoreValue(array, true, name.get(), value));
    ZnValueRelease(value);
  }
  return array;
}

Bytes SavedFlat(ZnArrayRef array) {
  WriteHandle out;
  EXPECT_EQ(ZnArraySaveLegacy(array, out.get()), kZnIOStatusOk);
  return out.Take();
}

Bytes SavedNested(ZnArrayRef array, bool nested_only) {
  WriteHandle out;
  ZnObjectOutputStream stream(out.get());
  EXPECT_EQ(ZnArraySave(array, nested_only, stream), kZnIOStatusOk);
  EXPECT_EQ(stream.Flush(), kZnIOStatusOk);
  return out.Take();
}

int32_t LoadNested(const Bytes& bytes, Held* r_array) {
  ZnArrayCreateMutable(r_array->out());
  ReadHandle in(bytes);
  ZnObjectInputStream stream(in.get(), static_cast<uint32_t>(bytes.size()), false);
  return ZnArrayLoad(r_array->get(), stream);
}

std::string TextAt(ZnArrayRef array, const char* key) {
  ZnValueRef value = nullptr;
  Held name(MakeName(key));
  if (!ZnArrayFetchValue(array, true, name.get(), &value)) return "<absent>";
  return AsciiText(value);
}

// A string under a and a nested array under b: the flat form holds a, the
// nested form written nested-only holds b and counts both.
TEST(ArrayFormsTest, ScalarsFlatAndNestedArraysNested) {
  Held inner(ArrayOf({{"c", MakeString("2")}}));
  Held array(ArrayOf({{"a", MakeString("x")}, {"b", ZnValueRetain(inner.get())}}));
  EXPECT_EQ(SavedFlat(array.get()), Hex("00 00 00 01  02 'a' 00  00 01 'x'"));
  Bytes nested = SavedNested(array.get(), true);
  EXPECT_EQ(nested, Hex("00 00 00 02"
                        "05 00 00 00 17 'b' 00"
                        "  00 00 00 01  02 00 00 00 0b 'c' 00 00 00 00 01 '2'  00"
                        "00"));
  EXPECT_EQ(ZnArrayMeasure(array.get(), true), nested.size());

  Held flat_back;
  ASSERT_TRUE(ZnArrayCreateMutable(flat_back.out()));
  ReadHandle in(SavedFlat(array.get()));
  ASSERT_EQ(ZnArrayLoadLegacy(flat_back.get(), in.get()), kZnIOStatusOk);
  EXPECT_EQ(ZnArrayGetCount(flat_back.get()), 1u);
  EXPECT_EQ(TextAt(flat_back.get(), "a"), "x");

  Held nested_back;
  ASSERT_EQ(LoadNested(nested, &nested_back), kZnIOStatusOk);
  ASSERT_EQ(ZnArrayGetCount(nested_back.get()), 1u);
  Held b(MakeName("b"));
  ZnValueRef b_value = nullptr;
  ASSERT_TRUE(ZnArrayFetchValue(nested_back.get(), true, b.get(), &b_value));
  EXPECT_EQ(TextAt(b_value, "c"), "2");
}

TEST(ArrayFormsTest, FlatFormEdges) {
  // An empty key keeps its NUL; values become text.
  Held number;
  ZnNumberCreateWithInteger(12, number.out());
  Held array(ArrayOf({{"", ZnValueRetain(number.get())}}));
  EXPECT_EQ(SavedFlat(array.get()), Hex("00 00 00 01  01 00  00 02 '12'"));
  // A value longer than 65535 characters switches every length to 4 bytes.
  Held long_value(ArrayOf({{"k", MakeString(std::string(70000, 'v'))}}));
  Bytes saved = SavedFlat(long_value.get());
  EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 12), Hex("40 00 00 01  02 'k' 00  00 01 11 70 'v'"));
  Held back;
  ASSERT_TRUE(ZnArrayCreateMutable(back.out()));
  ReadHandle in(saved);
  ASSERT_EQ(ZnArrayLoadLegacy(back.get(), in.get()), kZnIOStatusOk);
  EXPECT_EQ(TextAt(back.get(), "k").size(), 70000u);
  // Bit 31 of the header is ignored; keys are read with conversion.
  SwitchGuard foreign(Znforeigncharset, true);
  Held mac;
  ASSERT_TRUE(ZnArrayCreateMutable(mac.out()));
  ReadHandle mac_in(Hex("80 00 00 01  02 80 00  00 01 80"));
  ASSERT_EQ(ZnArrayLoadLegacy(mac.get(), mac_in.get()), kZnIOStatusOk);
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  ASSERT_TRUE(ZnArrayIterate(mac.get(), &position, &key, &value));
  EXPECT_EQ(static_cast<uint8_t>(ZnStringGetNativeCharAtIndex(ZnNameGetString(key), 0)), 0xC4);
  EXPECT_EQ(static_cast<uint8_t>(ZnStringGetNativeCharAtIndex(value, 0)), 0x80);
}

// Each kind of value, its size field and its bytes.
TEST(ArrayFormsTest, NestedFormKinds) {
  Held number;
  ZnNumberCreateWithReal(2.5, number.out());
  Held data;
  ZnDataCreateWithBytes("dd", 2, data.out());
  struct {
    const char* label;
    ZnValueRef value;
    Bytes entry;
  } cases[] = {
      {"null", kZnNull, Hex("01 00 00 00 06 'k' 00")},
      {"true", kZnTrue, Hex("02 00 00 00 0e 'k' 00 00 00 00 04 'true'")},
      {"false", kZnFalse, Hex("02 00 00 00 0f 'k' 00 00 00 00 05 'false'")},
      {"number", number.get(), Hex("03 00 00 00 0e 'k' 00 40 04 00 00 00 00 00 00")},
      {"name", ZnNAME("nm"), Hex("02 00 00 00 0c 'k' 00 00 00 00 02 'nm'")},
      {"data", data.get(), Hex("02 00 00 00 0c 'k' 00 00 00 00 02 'dd'")},
      // An empty array is an empty text; its size field counts one byte
      // more than follows, as stored files have it.
      {"empty array", kZnEmptyArray, Hex("02 00 00 00 0b 'k' 00 00 00 00 00")},
      {"empty proper list", kZnEmptyProperList, Hex("02 00 00 00 0b 'k' 00 00 00 00 00")},
  };
  for (const auto& c : cases) {
    Held array(ArrayOf({{"k", ZnValueRetain(c.value)}}));
    Bytes bytes = SavedNested(array.get(), false);
    EXPECT_EQ(bytes, Concat({Hex("00 00 00 01"), c.entry, Hex("00")})) << c.label;
    EXPECT_EQ(ZnArrayMeasure(array.get(), false), bytes.size()) << c.label;
    Held back;
    EXPECT_EQ(LoadNested(bytes, &back), kZnIOStatusOk) << c.label;
    EXPECT_EQ(ZnArrayGetCount(back.get()), 1u) << c.label;
  }
  // A nested array that holds an empty one counts the extra byte too.
  Held holder(ArrayOf({{"e", ZnValueRetain(kZnEmptyArray)}}));
  Held outer(ArrayOf({{"o", ZnValueRetain(holder.get())}}));
  Bytes bytes = SavedNested(outer.get(), false);
  // o: k 1 + 10 + (e's size 11 + 1).
  EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 9), Hex("05 00 00 00 17"));
  EXPECT_EQ(ZnArrayMeasure(outer.get(), false), bytes.size());
  // Values the form cannot hold fail the write.
  Held set;
  ZnSetCreateSingleton(1, set.out());
  Held bad(ArrayOf({{"s", ZnValueRetain(set.get())}}));
  WriteHandle out;
  ZnObjectOutputStream stream(out.get());
  EXPECT_EQ(ZnArraySave(bad.get(), false, stream), kZnIOStatusError);
}

// A proper list has no kind of its own: it is written as the array it
// stands for (element i under the key i), in the nested part with the
// arrays, and comes back as that array.
TEST(ArrayFormsTest, ProperListsGoAsTheArraysTheyStandFor) {
  Held a(MakeString("a"));
  Held b(MakeString("b"));
  const ZnValueRef pair[] = {a.get(), b.get()};
  Held list;
  ASSERT_TRUE(ZnProperListCreate(pair, 2, list.out()));
  Held array(ArrayOf({{"s", MakeString("x")}, {"l", ZnValueRetain(list.get())}}));
  EXPECT_EQ(SavedFlat(array.get()), Hex("00 00 00 01  02 's' 00  00 01 'x'"));
  Bytes nested = SavedNested(array.get(), true);
  EXPECT_EQ(nested, Hex("00 00 00 02"
                        "05 00 00 00 23 'l' 00  00 00 00 02"
                        "  02 00 00 00 0b '1' 00 00 00 00 01 'a'"
                        "  02 00 00 00 0b '2' 00 00 00 00 01 'b'  00"
                        "00"));
  EXPECT_EQ(ZnArrayMeasure(array.get(), true), nested.size());
  Held back;
  ASSERT_EQ(LoadNested(nested, &back), kZnIOStatusOk);
  Held l(MakeName("l"));
  ZnValueRef l_value = nullptr;
  ASSERT_TRUE(ZnArrayFetchValue(back.get(), true, l.get(), &l_value));
  ASSERT_EQ(ZnValueGetTypeCode(l_value), kZnValueTypeCodeArray);
  EXPECT_EQ(ZnArrayGetCount(l_value), 2u);
  EXPECT_EQ(TextAt(l_value, "1"), "a");
  EXPECT_EQ(TextAt(l_value, "2"), "b");

  // Keys of two digits, a list in a list, and an empty list inside: the
  // size fields and the measure follow the keys' lengths.
  Held inner;
  ASSERT_TRUE(ZnProperListCreate(&kZnEmptyProperList, 1, inner.out()));
  std::vector<ZnValueRef> elements(10, kZnTrue);
  elements[9] = inner.get();
  Held ten;
  ASSERT_TRUE(ZnProperListCreate(elements.data(), 10, ten.out()));
  Held outer(ArrayOf({{"t", ZnValueRetain(ten.get())}}));
  Bytes saved = SavedNested(outer.get(), false);
  EXPECT_EQ(ZnArrayMeasure(outer.get(), false), saved.size());
  // t: key 1 + 5 + (5 + nine times 1 + 14 (true under a key of 1) + 1 + 24
  // (the key "10" 2 + 5 + (5 + 1 + 11 for the empty list under "1"))).
  EXPECT_EQ(Bytes(saved.begin() + 4, saved.begin() + 9), Hex("05 00 00 00 ab"));
  Held ten_back;
  ASSERT_EQ(LoadNested(saved, &ten_back), kZnIOStatusOk);
  Held t(MakeName("t"));
  ZnValueRef t_value = nullptr;
  ASSERT_TRUE(ZnArrayFetchValue(ten_back.get(), true, t.get(), &t_value));
  EXPECT_EQ(ZnArrayGetCount(t_value), 10u);
  EXPECT_EQ(TextAt(t_value, "9"), "true");
  Held key_10(MakeName("10"));
  ZnValueRef last = nullptr;
  ASSERT_TRUE(ZnArrayFetchValue(t_value, true, key_10.get(), &last));
  EXPECT_EQ(TextAt(last, "1"), "");
}

TEST(ArrayFormsTest, NestedFormReading) {
  struct {
    const char* label;
    Bytes bytes;
    int32_t status;
    std::string value;
  } cases[] = {
      {"kind 4 is a number", Hex("00 00 00 01 04 00 00 00 00 'k' 00 40 04 00 00 00 00 00 00 00"), 0, "2.5"},
      {"kind 1 is empty", Hex("00 00 00 01 01 00 00 00 00 'k' 00 00"), 0, ""},
      {"size fields are not trusted", Hex("00 00 00 01 02 ff ff ff ff 'k' 00 00 00 00 01 'v' 00"), 0, "v"},
      {"unknown kind", Hex("00 00 00 01 06 00 00 00 00 'k' 00 00"), 2, ""},
      {"text beyond the record", Hex("00 00 00 01 02 00 00 00 00 'k' 00 7f ff ff ff 'v' 00"), 3, ""},
      {"no end byte", Hex("00 00 00 01 01 00 00 00 00 'k' 00"), 3, ""},
  };
  for (const auto& c : cases) {
    Held back;
    EXPECT_EQ(LoadNested(c.bytes, &back), c.status) << c.label;
    if (c.status == 0) {
      ZnValueRef value = nullptr;
      Held key(MakeName("k"));
      ASSERT_TRUE(ZnArrayFetchValue(back.get(), true, key.get(), &value)) << c.label;
      Held text;
      ASSERT_TRUE(ZnValueConvertToString(value, text.out()));
      EXPECT_EQ(AsciiText(text.get()), c.value) << c.label;
    }
  }
  // Nesting is capped at the byte layer's depth limit.
  auto nested = [](uint32_t depth) {
    Bytes bytes;
    for (uint32_t i = 1; i < depth; ++i) {
      Bytes head = Hex("00 00 00 01 05 00 00 00 00 00");
      bytes.insert(bytes.end(), head.begin(), head.end());
    }
    Bytes innermost = Hex("00 00 00 00 00");
    bytes.insert(bytes.end(), innermost.begin(), innermost.end());
    bytes.insert(bytes.end(), depth - 1, 0);
    return bytes;
  };
  Held deepest;
  EXPECT_EQ(LoadNested(nested(kZnIOValueDepthLimit), &deepest), kZnIOStatusOk);
  Held too_deep;
  EXPECT_EQ(LoadNested(nested(kZnIOValueDepthLimit + 1), &too_deep), kZnIOStatusError);
}

}  // namespace
