// The value types of object properties: the layer, text style, shadow and
// three-state records as their texts parse and format, and the enumerations
// of the root table.
#include <cstdlib>
#include <string>

#include "objects_test_support.h"
#include "properties/property_types.h"
#include "script/error_list.h"

namespace {

using objects_test::ErrorText;
using objects_test::ObjectsTest;
using objects_test::ValueText;

// Takes texts through the custom value types and enumeration tables that object properties use,
// mostly as rows of input and expected output. RoundTrip parses a text into a raw record, formats
// it and frees it, so that one string holds either the normalised text or the error number. Style
// words are also formatted straight from their bits, and enumerations are checked by count, by
// position and by parsing names.
class PropertyTypesTest : public ObjectsTest {
 protected:
  // The text parsed and formatted again, or the error the parse raised.
  static std::string RoundTrip(const ZnExecCustomTypeInfo& type, const char* text) {
    ZnExecContext context;
    // The error number is read from the start of the list's text, so entries from an earlier row
    // must be gone first.
    Znexecerrors->Clear();
    // One zeroed, aligned buffer of the maximum record size serves whichever type is passed in.
    alignas(8) unsigned char record[kZnExecCustomRecordMaximum] = {};
    Held string(MakeString(text));
    // A failed parse returns without calling free. strtol stops at the first character that is no
    // digit, so a line starting "349," becomes "error 349".
    if (!type.parse(context, static_cast<ZnStringRef>(string.get()), record)) {
      // The code of the error's line.
      return "error " + std::to_string(std::strtol(ErrorText(Znexecerrors).c_str(), nullptr, 10));
    }
    ZnValueRef formatted = nullptr;
    bool made = type.format(context, record, &formatted);
    // Frees the record whether or not formatting worked; the formatted text is used afterwards and
    // so must not depend on it.
    type.free(context, record);
    if (!made) return "<no text>";
    std::string result = ValueText(formatted);
    ZnValueRelease(formatted);
    return result;
  }
};

TEST_F(PropertyTypesTest, CustomTypesParseAndFormat) {
  struct Row {
    const ZnExecCustomTypeInfo* type;
    const char* text;
    const char* result;
  };
  // Several rows show rules of the style list: a later word replaces a conflicting earlier one
  // ("threedbox,box" gives "box"), the output has its own order ("condensed,demibold" gives
  // "demibold,condensed"), and an empty text is accepted while an empty item after a comma is
  // error 346.
  const Row rows[] = {
      {&kZnLayerType, "TOP", "32767"},
      {&kZnLayerType, "bottom", "1"},
      {&kZnLayerType, "0", "0"},
      {&kZnLayerType, "-3", "-3"},
      {&kZnLayerType, "middle", "error 349"},
      {&kZnTextStyleType, "bold, italic", "bold,italic"},
      {&kZnTextStyleType, "bold,", "error 346"},
      {&kZnTextStyleType, "underline,plain", "plain"},
      {&kZnTextStyleType, "box, threedbox", "threedbox"},
      {&kZnTextStyleType, "threedbox,box", "box"},
      {&kZnTextStyleType, "", ""},
      {&kZnTextStyleType, "Oblique,Strikeout,link", "oblique,strikeout,link"},
      {&kZnTextStyleType, "group", "link"},
      {&kZnTextStyleType, "condensed,demibold", "demibold,condensed"},
      {&kZnTextStyleType, "mixed", "plain"},
      {&kZnTextStyleType, "bold,shiny", "error 346"},
      {&kZnShadowType, "true", "true"},
      {&kZnShadowType, "FALSE", "false"},
      {&kZnShadowType, "-5", "-5"},
      {&kZnShadowType, "40000", "error 352"},
      {&kZnShadowType, "deep", "error 352"},
      {&kZnTriStateType, "Mixed", "mixed"},
      {&kZnTriStateType, "true", "true"},
      {&kZnTriStateType, "maybe", "error 352"},
      {&kZnNamedColorType, "red", "red"},
      {&kZnNamedColorType, "10,20,30", "10,20,30"},
      {&kZnNamedColorType, "", ""},
      {&kZnNamedColorType, "no such colour", "error 415"},
  };
  for (const Row& row : rows) EXPECT_EQ(RoundTrip(*row.type, row.text), row.result) << row.text;
}

TEST_F(PropertyTypesTest, StyleWordsFormatTheirParts) {
  struct Row {
    uint16_t style;
    const char* text;
  };
  // Style 0 formats as an empty text, unlike the plain style. 0x5C ends in the digit C, which is
  // 12, and 0xA5 is 165, so they reach the two undefined cases.
  const Row rows[] = {
      {kZnTextStylePlain, "plain"},
      {0, ""},
      {0x57, "bold"},
      {0x155, "italic"},
      {0x355, "italic"},
      {0x255, "oblique"},
      // A weight above 9 and a low byte of 160 or more name their part 0.
      {0x5C, "undefined"},
      {0xA5, "undefined"},
  };
  for (const Row& row : rows) {
    ZnStringRef text = nullptr;
    ASSERT_TRUE(ZnTextStyleFormat(row.style, &text));
    EXPECT_EQ(AsciiText(text), row.text) << row.style;
    // The format call hands over a reference, which is released for each row.
    ZnValueRelease(text);
  }
}

TEST_F(PropertyTypesTest, TheEnumerationsHoldTheirNamesInOrder) {
  // A name added to or dropped from a table changes its count; index 49 below is the last of the
  // 50 inks.
  EXPECT_EQ(kZnInkNamesType.count, 50u);
  EXPECT_EQ(kZnControlTypeType.count, 23u);
  EXPECT_EQ(kZnTextAlignType.count, 5u);
  ZnExecContext context;
  ZnExecValue value = ZnExecValueMakeNone();
  ZnExecFormatEnum(context, kZnInkNamesType, 49, value);
  EXPECT_EQ(ValueText(value.valueref), "blendExclusion");
  ZnExecValueRelease(value);
  struct Row {
    const ZnExecEnumTypeInfo* type;
    const char* text;
    // Wider than the uint32_t result, so that -1 can mean "refused" without matching a parsed
    // value.
    int64_t parsed;
  };
  // A parsed value need not be a position: the alignment table has 5 names, yet "justify" gives
  // 1536.
  const Row rows[] = {
      {&kZnInkNamesType, "BLEND", 18},
      {&kZnInkNamesType, "addpin", 19},
      {&kZnInkNamesType, "subpin", 21},
      {&kZnInkNamesType, "admin", 25},
      {&kZnInkNamesType, "addMin", -1},
      {&kZnTextAlignType, "", 0},
      {&kZnTextAlignType, "justify", 1536},
      {&kZnControlTypeType, "richtext", 16},
      // Output only.
      {&kZnEncodingType, "unicode", -1},
      {&kZnScriptStatusType, "warning", 2},
  };
  for (const Row& row : rows) {
    Held text(MakeString(row.text));
    ZnExecValue input = ZnExecValueMakeNone();
    // The input gets a reference of its own, besides the one text drops at the end of the row.
    input.stringref = static_cast<ZnStringRef>(ZnValueRetain(text.get()));
    input.type = kZnExecTypeStringRef;
    uint32_t parsed = 0;
    // The context is shared by all rows, so the status a refused name leaves behind is reset
    // before the next parse.
    context.status = kZnExecStatusNormal;
    bool ok = ZnExecParseEnum(context, *row.type, input, &parsed);
    EXPECT_EQ(ok ? int64_t{parsed} : -1, row.parsed) << row.text;
  }
}

}  // namespace
