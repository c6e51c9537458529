// The words after "is" and the forms they make: "is a number" and the other
// type tests, "is strictly a string", "is among the items of", "is among
// the keys of the clipboardData", "is within"; and the evaluation of those
// forms through their runtime operations.
#include <cstring>
#include <string>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/keyword_tables.h"
#include "script/operators.h"
#include "script/runtime_binding.h"

namespace {

// Words of the type table (31), the modifier table (27) and the sort
// table (24) that these forms read.
enum : uint32_t {
  // These values are compared with IdOf of a matched row, so they must stay equal to the ids in
  // the keyword tables.
  kTypeWordA = 0,
  kTypeWordAmong = 1,
  kTypeWordAscii = 10,
  kModifierNothing = 1,
  kModifierString = 19,
  kModifierStrictly = 38,
  kModifierReal = 39,
  kSortBinary = 8,
};

// Ids of the factor table.
enum : uint32_t {
  // An id tells words apart only together with the row's type: the parser checks the two function
  // ids along with the function type, and the plural ids on rows of the plural type.
  kFunctionWithin = 257,
  kFunctionKeys = 103,
  kPluralChars = 68,
  kPluralElements = 72,
};

// Strictly kinds.
enum : uint32_t {
  // Integer, boolean and array (4, 5 and 9) equal the ids of their type words, which lets
  // ParseStrictly store the word's id unchanged. The other kinds are picked by words from the
  // modifier and sort tables.
  kStrictlyNothing = 0,
  kStrictlyInteger = 4,
  kStrictlyBoolean = 5,
  kStrictlyArray = 9,
  kStrictlyString = 11,
  kStrictlyBinaryString = 12,
  kStrictlyReal = 13,
};

// Records the error but does not stop the parse; the caller still has to return kZnParseError.
void Raise(uint16_t code, ZnScriptCursor& cursor) { Znparseerrors->AddAtScriptCursor(code, cursor); }

// The next token's row of a table (consumed), or null when the token is no
// word of it. *r_status is what reading the token gave.
const ZnKeywordEntry* NextWord(ZnScriptCursor& cursor, uint32_t table, ZnParseStatus* r_status) {
  uint32_t type = 0;
  *r_status = cursor.NextToken(&type);
  const ZnKeywordEntry* entry = nullptr;
  // A null result with a normal status means that there was a token but not a word of this table.
  // ParseTypeWord relies on that difference to choose between its two errors.
  if (*r_status != kZnParseNormal || type != kZnTokenWord || cursor.LookupKeyword(table, &entry) != kZnParseNormal)
    return nullptr;
  return entry;
}

// The current token as a row of another table (null when it is none).
const ZnKeywordEntry* TokenIn(ZnScriptCursor& cursor, uint32_t table) {
  // Does not advance the cursor, so the same token can be tried against several tables in turn.
  const ZnKeywordEntry* entry = nullptr;
  if (cursor.TokenType() != kZnTokenWord || cursor.LookupKeyword(table, &entry) != kZnParseNormal) return nullptr;
  return entry;
}

// The word's id is the low 16 bits of the field: 0x10040 gives 0x40, that is 64. Comparing the
// whole field would miss rows that have higher bits set.
uint32_t IdOf(const ZnKeywordEntry* entry) { return entry->id & 0xFFFF; }

bool IsModifier(ZnScriptCursor& cursor, uint32_t id) {
  const ZnKeywordEntry* entry = TokenIn(cursor, kZnKeywordTableModifier);
  return entry != nullptr && IdOf(entry) == id;
}

// The keyed data whose keys "is among the keys of the ..." tests, with the
// first of its two forms.
struct PasteboardRow {
  // Id of the property word in the factor table that must follow "keys of the".
  uint32_t property;
  // The positive form; the negated one is this number plus 1.
  uint32_t form;
  const char* among;
  const char* not_among;
};

// The forms go up in steps of two, from 9 to 19, because the number after each belongs to its
// negation: 11 is "is among" for the clipboard data and 12 is "is not among". EvalTest works out
// negation from this odd and even pattern, so a new row has to keep the step and stay inside the
// range from kZnIsFormAmongPasteboardFirst to kZnIsFormAmongPasteboardLast.
constexpr PasteboardRow kPasteboardRows[] = {
    {118, 9, "Pasteboard.IsAmongTheKeysOfTheDragData", "Pasteboard.IsNotAmongTheKeysOfTheDragData"},
    {123, 11, "Pasteboard.IsAmongTheKeysOfTheClipboardData", "Pasteboard.IsNotAmongTheKeysOfTheClipboardData"},
    {732, 13, "Pasteboard.IsAmongTheKeysOfTheRawClipboardData",
     "Pasteboard.IsNotAmongTheKeysOfTheRawClipboardData"},
    {733, 15, "Pasteboard.IsAmongTheKeysOfTheRawDragData", "Pasteboard.IsNotAmongTheKeysOfTheRawDragData"},
    {734, 17, "Pasteboard.IsAmongTheKeysOfTheFullClipboardData",
     "Pasteboard.IsNotAmongTheKeysOfTheFullClipboardData"},
    {735, 19, "Pasteboard.IsAmongTheKeysOfTheFullDragData", "Pasteboard.IsNotAmongTheKeysOfTheFullDragData"},
};

// A test on one value, by its type word (or strictly kind).
struct TestRow {
  // Matched against type_test or chunk_type, depending on which table is searched.
  uint32_t id;
  const char* test;
  const char* negated;
  const char* words;
};

// Searched by the id of the type word. ParseTypeWord does not consult this table, so a type word
// without a row here still parses and fails later, when it is evaluated.
constexpr TestRow kTypeTests[] = {
    {2, "Graphics.IsAColor", "Graphics.IsNotAColor", "is a color"},
    {3, "DateTime.IsADate", "DateTime.IsNotADate", "is a date"},
    {4, "Math.IsAnInteger", "Math.IsNotAnInteger", "is an integer"},
    {5, "Logic.IsABoolean", "Logic.IsNotABoolean", "is a boolean"},
    {6, "Math.IsANumber", "Math.IsNotANumber", "is a number"},
    {7, "Graphics.IsAPoint", "Graphics.IsNotAPoint", "is a point"},
    {8, "Graphics.IsARectangle", "Graphics.IsNotARectangle", "is a rectangle"},
    {9, "Arrays.IsAnArray", "Arrays.IsNotAnArray", "is an array"},
    {10, "Strings.IsAscii", "Strings.IsNotAscii", "is an ascii string"},
};

constexpr TestRow kStrictlyTests[] = {
    {kStrictlyNothing, "Engine.IsStrictlyNothing", "Engine.IsNotStrictlyNothing", "is strictly nothing"},
    {kStrictlyInteger, "Engine.IsStrictlyAnInteger", "Engine.IsNotStrictlyAnInteger", "is strictly an integer"},
    {kStrictlyBoolean, "Engine.IsStrictlyABoolean", "Engine.IsNotStrictlyABoolean", "is strictly a boolean"},
    {kStrictlyArray, "Engine.IsStrictlyAnArray", "Engine.IsNotStrictlyAnArray", "is strictly an array"},
    {kStrictlyString, "Engine.IsStrictlyAString", "Engine.IsNotStrictlyAString", "is strictly a string"},
    {kStrictlyBinaryString, "Engine.IsStrictlyABinaryString", "Engine.IsNotStrictlyABinaryString",
     "is strictly a binary string"},
    {kStrictlyReal, "Engine.IsStrictlyAReal", "Engine.IsNotStrictlyAReal", "is strictly a real"},
};

// "Is among" by chunk type: the text chunk tests take two strings, the byte
// test two data values.
constexpr TestRow kAmongTests[] = {
    {61, "Strings.IsAmongTheLinesOf", "Strings.IsNotAmongTheLinesOf", "is among the lines of"},
    {62, "Strings.IsAmongTheParagraphsOf", "Strings.IsNotAmongTheParagraphsOf", "is among the paragraphs of"},
    {63, "Strings.IsAmongTheSentencesOf", "Strings.IsNotAmongTheSentencesOf", "is among the sentences of"},
    {64, "Strings.IsAmongTheItemsOf", "Strings.IsNotAmongTheItemsOf", "is among the items of"},
    {65, "Strings.IsAmongTheWordsOf", "Strings.IsNotAmongTheWordsOf", "is among the words of"},
    {66, "Strings.IsAmongTheTrueWordsOf", "Strings.IsNotAmongTheTrueWordsOf", "is among the truewords of"},
    {67, "Strings.IsAmongTheTokensOf", "Strings.IsNotAmongTheTokensOf", "is among the tokens of"},
    {69, "Strings.IsAmongTheCodepointsOf", "Strings.IsNotAmongTheCodepointsOf", "is among the codepoints of"},
    {70, "Strings.IsAmongTheCodeunitsOf", "Strings.IsNotAmongTheCodeunitsOf", "is among the codeunits of"},
    {71, "Strings.IsAmongTheBytesOf", "Strings.IsNotAmongTheBytesOf", "is among the bytes of"},
    {kZnIsChunkTypeKeys, "Arrays.IsAmongTheKeysOf", "Arrays.IsNotAmongTheKeysOf", "is among the keys of"},
};
// Must equal the id of the bytes row above, since EvalAmong uses it to evaluate both operands as
// data before calling that row's test.
constexpr uint32_t kAmongBytes = 71;

// The row count is deduced from the array, so tables of different lengths share this search. Null
// is an expected answer, which the callers turn into ThrowNoTest.
template <size_t kCount>
const TestRow* FindTest(const TestRow (&rows)[kCount], uint32_t id) {
  for (const TestRow& row : rows)
    if (row.id == id) return &row;
  return nullptr;
}

void StoreBool(ZnExecValue& r_value, bool result) {
  r_value.bits = 0;
  r_value.bool_value = result ? 1 : 0;
  r_value.type = kZnExecTypeBool;
}

// Calls the test named by the record with the inputs and stores its
// answer; the clear error naming the words when it is not bound.
template <typename... Inputs>
void RunTest(ZnExecContext& context, const char* words, const char* method, ZnExecValue& r_value,
             Inputs... inputs) {
  using Operation = void (*)(ZnExecContext&, Inputs..., bool*);
  // The function type is built from the types of the inputs: one ZnStringRef gives void
  // (*)(ZnExecContext&, ZnStringRef, bool*). The method is found by name alone, so the arguments
  // passed by a caller must have exactly the parameter types of the bound method.
  Operation operation = ZnRuntimeMethodCode<Operation>(method);
  if (operation == nullptr) {
    ZnExecContextThrowNotAvailable(context, words, method);
    return;
  }
  bool result = false;
  operation(context, inputs..., &result);
  // After a failed operation r_value is left as it was, and the failure stays in the context. The
  // inputs still belong to the caller, which releases them in either case.
  if (!context.IsFailedStatus()) StoreBool(r_value, result);
}

// A form that parses but has no test: error 1 with the words as hint.
void ThrowNoTest(ZnExecContext& context, const std::string& words) {
  std::string hint = words + ": no such test";
  ZnStringRef text = nullptr;
  // If the hint cannot be created, the error pending from that attempt is dropped so that the one
  // thrown below is reported, just without a hint.
  if (!ZnStringCreateWithCString(hint.c_str(), &text)) {
    ZnExecDropPendingError();
    text = nullptr;
  }
  ZnExecContextThrow(context, kZnExecErrorNotAvailable, text);
  if (text != nullptr) ZnValueReleaseInline(text);
}

// The longest word of the table with that type and id (the full form
// rather than an abbreviation).
const char* WordOf(uint32_t table, uint32_t type, uint32_t id) {
  const ZnKeywordEntry* rows = kZnKeywordTables[table];
  // The placeholder is also the length to beat: an id without a row gives "?", and a one-letter
  // word would not replace it. Given "int" and "integer" under one id, the answer is "integer";
  // between equal lengths the first row wins.
  const char* word = "?";
  for (uint32_t i = 0; i < kZnKeywordTableSizes[table]; ++i)
    if (rows[i].type == type && IdOf(&rows[i]) == id && std::strlen(rows[i].name) > std::strlen(word))
      word = rows[i].name;
  return word;
}

}  // namespace

// Reads the words after "is" and leaves the outcome in form, type_test and chunk_type for the
// evaluation. kZnParseNodeComplete means that the words finish the form, as in "is a number";
// kZnParseNormal means that another operand is still to come, as in "is within" or a plain
// comparison.
ZnParseStatus ZnOpIsNode::Parse(ZnScriptCursor& cursor, bool after_the) {
  ZnExpression::Parse(cursor, after_the);
  const bool negated =
      cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeUnaryOperator, kZnOperatorNot) == kZnParseNormal;
  // Starts as a plain comparison; the words that follow may replace it with a more specific form.
  // The negation is kept apart because the helpers choose their own pair of forms from it.
  form = negated ? kZnIsFormIsNot : kZnIsFormIs;
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  // A reading error has already been passed up unchanged, so what is left here is an "is" with no
  // word after it.
  if (status != kZnParseNormal) {
    Raise(kZnParseErrorIsNothing, cursor);
    return kZnParseError;
  }
  if (IsModifier(cursor, kModifierStrictly)) return ParseStrictly(cursor, negated);
  if (const ZnKeywordEntry* entry = TokenIn(cursor, kZnKeywordTableFactor)) {
    if (entry->type == kZnKeywordTypeIn) {
      // "is in" and "is not in" bind like "contains".
      rank = 8;
      form = negated ? kZnIsFormNotIn : kZnIsFormIn;
      return kZnParseNormal;
    }
    if (entry->type == kZnKeywordTypeFunction && IdOf(entry) == kFunctionWithin) {
      form = negated ? kZnIsFormNotWithin : kZnIsFormWithin;
      return kZnParseNormal;
    }
    // The word begins the right operand, like the "the" in "x is the y", so it is given back and
    // the form stays a comparison.
    cursor.StepBack();
    return kZnParseNormal;
  }
  if (const ZnKeywordEntry* entry = TokenIn(cursor, kZnKeywordTableType)) {
    if (IdOf(entry) == kTypeWordA) return ParseTypeWord(cursor);
    if (IdOf(entry) == kTypeWordAmong) return ParseAmong(cursor, negated);
    // A type word needs "a" or "an" before it.
    Raise(kZnParseErrorIsWord, cursor);
    return kZnParseError;
  }
  // A word from none of these tables also belongs to the right operand and has to be read again as
  // part of it.
  cursor.StepBack();
  return kZnParseNormal;
}

// After "strictly": "nothing", or "a"/"an" and a kind.
ZnParseStatus ZnOpIsNode::ParseStrictly(ZnScriptCursor& cursor, bool negated) {
  // From here type_test holds a strictly kind instead of the id of a type word. The form tells
  // EvalTest which table to search, so the two must be set together.
  form = negated ? kZnIsFormNotStrictly : kZnIsFormStrictly;
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  if (status == kZnParseNormal && IsModifier(cursor, kModifierNothing)) {
    type_test = kStrictlyNothing;
    return kZnParseNodeComplete;
  }
  if (status != kZnParseNormal || TokenIn(cursor, kZnKeywordTableType) == nullptr) {
    Raise(kZnParseErrorStrictlyNoType, cursor);
    return kZnParseError;
  }
  status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  // "binary" is in the sort table, while the other kinds are in the type and modifier tables. The
  // same token is therefore tried against up to three tables before it is refused.
  const ZnKeywordEntry* sort_word = status == kZnParseNormal ? TokenIn(cursor, kZnKeywordTableSort) : nullptr;
  if (sort_word != nullptr && IdOf(sort_word) == kSortBinary) {
    ZnParseStatus string_status = cursor.NextToken(&type);
    if (string_status == kZnParseError) return kZnParseError;
    if (string_status != kZnParseNormal || !IsModifier(cursor, kModifierString)) {
      Raise(kZnParseErrorStrictlyBinary, cursor);
      return kZnParseError;
    }
    type_test = kStrictlyBinaryString;
    return kZnParseNodeComplete;
  }
  // If no word could be read, type_word is null and the other conditions fail on the status, so
  // the chain ends in kZnParseErrorStrictlyKind.
  const ZnKeywordEntry* type_word = status == kZnParseNormal ? TokenIn(cursor, kZnKeywordTableType) : nullptr;
  if (status == kZnParseNormal && IsModifier(cursor, kModifierNothing)) {
    type_test = kStrictlyNothing;
  } else if (type_word != nullptr &&
             (IdOf(type_word) == kStrictlyBoolean || IdOf(type_word) == kStrictlyArray ||
              IdOf(type_word) == kStrictlyInteger)) {
    type_test = IdOf(type_word);
  } else if (status == kZnParseNormal && IsModifier(cursor, kModifierString)) {
    type_test = kStrictlyString;
  } else if (status == kZnParseNormal && IsModifier(cursor, kModifierReal)) {
    type_test = kStrictlyReal;
  } else {
    Raise(kZnParseErrorStrictlyKind, cursor);
    return kZnParseError;
  }
  return kZnParseNodeComplete;
}

// After "a" or "an": a type word (and "string" after "ascii").
ZnParseStatus ZnOpIsNode::ParseTypeWord(ZnScriptCursor& cursor) {
  ZnParseStatus status = kZnParseNormal;
  const ZnKeywordEntry* entry = NextWord(cursor, kZnKeywordTableType, &status);
  if (status == kZnParseError) return kZnParseError;
  if (status != kZnParseNormal) {
    Raise(kZnParseErrorIsWord, cursor);
    return kZnParseError;
  }
  if (entry == nullptr) {
    Raise(kZnParseErrorIsTypeWord, cursor);
    return kZnParseError;
  }
  // Stored without asking whether a test exists; EvalTest finds that out.
  type_test = IdOf(entry);
  // "ascii" alone is not a complete type: "is an ascii string" parses, while "is an ascii" raises
  // the type word error.
  if (type_test == kTypeWordAscii) {
    uint32_t type = 0;
    ZnParseStatus string_status = cursor.NextToken(&type);
    if (string_status == kZnParseError) return kZnParseError;
    if (string_status != kZnParseNormal || !IsModifier(cursor, kModifierString)) {
      Raise(kZnParseErrorIsTypeWord, cursor);
      return kZnParseError;
    }
  }
  return kZnParseNodeComplete;
}

// After "among": [the] a plural chunk word or "keys", [of]; after "keys of
// the" the pasteboard's keyed data make forms of their own.
ZnParseStatus ZnOpIsNode::ParseAmong(ZnScriptCursor& cursor, bool negated) {
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  const ZnKeywordEntry* entry = status == kZnParseNormal ? TokenIn(cursor, kZnKeywordTableFactor) : nullptr;
  if (entry != nullptr && entry->type == kZnKeywordTypeThe) {
    status = cursor.NextToken(&type);
    if (status == kZnParseError) return kZnParseError;
    // Looks the word up again after "the", so that "among the items" and "among items" go through
    // the same checks below.
    entry = status == kZnParseNormal ? TokenIn(cursor, kZnKeywordTableFactor) : nullptr;
  }
  // The status is that of the last token read, so this covers both a missing word after "among"
  // and one after "the".
  if (status != kZnParseNormal) {
    Raise(kZnParseErrorIsWord, cursor);
    return kZnParseError;
  }
  // "elements" is refused although it is a plural chunk word. Other plural words are accepted even
  // when kAmongTests has no row for them, and then fail in EvalAmong.
  if (entry != nullptr && entry->type == kZnKeywordTypePlural && IdOf(entry) != kPluralElements) {
    chunk_type = IdOf(entry);
  } else if (entry != nullptr && entry->type == kZnKeywordTypeFunction && IdOf(entry) == kFunctionKeys) {
    chunk_type = kZnIsChunkTypeKeys;
  } else {
    Raise(kZnParseErrorIsChunkWord, cursor);
    return kZnParseError;
  }
  // "is among the chars of" becomes the same form as "is in", so it does not go through EvalAmong
  // and needs no row in kAmongTests.
  if (chunk_type == kPluralChars) {
    form = negated ? kZnIsFormNotIn : kZnIsFormIn;
  } else {
    form = negated ? kZnIsFormNotAmong : kZnIsFormAmong;
  }
  // "of" is optional. The copy puts the cursor back in front of the next token when that token is
  // something else.
  ZnScriptCursor before_of(cursor);
  if (cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeOf, 0) != kZnParseNormal) cursor = before_of;
  if (chunk_type != kZnIsChunkTypeKeys) return kZnParseNormal;

  // Telling the pasteboard forms apart takes up to two tokens, "the" and a property word. The copy
  // allows both to be undone when "the" starts an ordinary expression that gives the array.
  ZnScriptCursor before_the(cursor);
  ZnParseStatus word_status = kZnParseNormal;
  const ZnKeywordEntry* the = NextWord(cursor, kZnKeywordTableFactor, &word_status);
  if (the != nullptr && the->type == kZnKeywordTypeThe) {
    const ZnKeywordEntry* data = NextWord(cursor, kZnKeywordTableFactor, &word_status);
    for (const PasteboardRow& row : kPasteboardRows) {
      if (data != nullptr && data->type == kZnKeywordTypeProperty && IdOf(data) == row.property) {
        // For the clipboard data, property 123, this gives form 11, or 12 after "is not". The
        // property word is consumed, so no right operand follows.
        form = row.form + (negated ? 1 : 0);
        return kZnParseNodeComplete;
      }
    }
  }
  // Checked before rewinding, so that an error in reading either token ends the parse. A token
  // that merely does not match is given back below.
  if (word_status == kZnParseError) return kZnParseError;
  cursor = before_the;
  return kZnParseNormal;
}

// Evaluates the operands of the form, runs the matching runtime test and stores a boolean in
// r_value; when something fails, that is left to the context. The forms kZnIsFormIs and
// kZnIsFormIsNot are always taken as type tests here, although Parse gives them to plain
// comparisons too, so a comparison must be told apart before this is called.
void ZnOpIsNode::EvalTest(ZnExecContext& context, ZnExecValue& r_value) {
  // In the pasteboard range an odd distance from the first form means negated: with the first at
  // 9, form 12 gives 3 % 2 = 1, and form 11 gives 0. "is not in" is absent because it is left to
  // the base class below.
  const bool negated = form == kZnIsFormIsNot || form == kZnIsFormNotStrictly || form == kZnIsFormNotWithin ||
                       form == kZnIsFormNotAmong ||
                       (form >= kZnIsFormAmongPasteboardFirst && form <= kZnIsFormAmongPasteboardLast &&
                        (form - kZnIsFormAmongPasteboardFirst) % 2 == 1);
  switch (form) {
    case kZnIsFormIs:
    case kZnIsFormIsNot: {
      // The row is looked up before the operand is evaluated, so a form without a test fails
      // without running the script code in its operand.
      const TestRow* row = FindTest(kTypeTests, type_test);
      if (row == nullptr) {
        ThrowNoTest(context, std::string("is a ") + WordOf(kZnKeywordTableType, 0, type_test));
        return;
      }
      ZnValueRef subject = nullptr;
      // Tests on a single value find it in right; left is used by the forms with two operands.
      if (!ZnExecContextEvalExprAsValue(context, right, 198, &subject)) return;
      RunTest(context, row->words, negated ? row->negated : row->test, r_value, subject);
      // Reached whether or not the test succeeded, since RunTest reports failure through the
      // context and returns normally.
      ZnValueReleaseInline(subject);
      return;
    }
    case kZnIsFormStrictly:
    case kZnIsFormNotStrictly: {
      const TestRow* row = FindTest(kStrictlyTests, type_test);
      if (row == nullptr) {
        ThrowNoTest(context, "is strictly");
        return;
      }
      ZnValueRef subject = nullptr;
      if (!ZnExecContextEvalExprAsValue(context, right, 268, &subject)) return;
      RunTest(context, row->words, negated ? row->negated : row->test, r_value, subject);
      ZnValueReleaseInline(subject);
      return;
    }
    case kZnIsFormWithin:
    case kZnIsFormNotWithin: {
      ZnPoint point;
      ZnRectangle rectangle;
      // The rectangle is not evaluated once the point has failed. Both are held by value, so there
      // is nothing to release on any way out.
      if (!ZnExecContextEvalExprAsPoint(context, left, 268, &point) ||
          !ZnExecContextEvalExprAsRectangle(context, right, 269, &rectangle))
        return;
      RunTest(context, "is within", negated ? "Graphics.IsNotWithin" : "Graphics.IsWithin", r_value, point,
              rectangle);
      return;
    }
    case kZnIsFormAmong:
    case kZnIsFormNotAmong:
      EvalAmong(context, r_value);
      return;
    default:
      break;
  }
  // The pasteboard forms are matched through their table rather than by cases, and a row answers
  // for two forms: the last one for 19 and 20. The key tested is the single operand, again in
  // right.
  for (const PasteboardRow& row : kPasteboardRows) {
    if (form != row.form && form != row.form + 1) continue;
    ZnNameRef key = nullptr;
    if (!ZnExecContextEvalExprAsName(context, right, 268, &key)) return;
    RunTest(context, "is among the keys of", negated ? row.not_among : row.among, r_value, key);
    ZnValueReleaseInline(key);
    return;
  }
  // Forms with neither a case nor a row, such as "is in" and "is not in", are left to the base
  // class.
  ZnExpression::Eval(context, r_value);
}

// Picks the operand types by chunk type: a name and an array for keys, two data values for bytes,
// two strings for the rest. They must agree with the parameters of the method named in
// kAmongTests, so a new row whose test takes other types needs a branch of its own here.
void ZnOpIsNode::EvalAmong(ZnExecContext& context, ZnExecValue& r_value) {
  const bool negated = form == kZnIsFormNotAmong;
  const TestRow* row = FindTest(kAmongTests, chunk_type);
  if (row == nullptr) {
    ThrowNoTest(context, std::string("is among the ") + WordOf(kZnKeywordTableFactor, kZnKeywordTypePlural, chunk_type));
    return;
  }
  const char* method = negated ? row->negated : row->test;
  if (chunk_type == kZnIsChunkTypeKeys) {
    // The keys of a value that is no array are none: no error.
    ZnNameRef key = nullptr;
    ZnArrayRef array = nullptr;
    if (!ZnExecContextEvalExprAsName(context, left, 268, &key)) return;
    ZnExecContextEvalExprAsArrayOrEmpty(context, right, 269, &array);
    RunTest(context, row->words, method, r_value, key, array);
    ZnValueReleaseInline(key);
    ZnValueReleaseInline(array);
    return;
  }
  if (chunk_type == kAmongBytes) {
    ZnDataRef needle = nullptr, data = nullptr;
    if (!ZnExecContextEvalExprAsData(context, left, 268, &needle)) return;
    if (!ZnExecContextEvalExprAsData(context, right, 269, &data)) {
      // The left operand is already held when the right one fails, so it has to be released before
      // leaving.
      ZnValueReleaseInline(needle);
      return;
    }
    RunTest(context, row->words, method, r_value, needle, data);
    ZnValueReleaseInline(needle);
    ZnValueReleaseInline(data);
    return;
  }
  ZnStringRef needle = nullptr, text = nullptr;
  // The remaining chunk types share this path. The left operand is evaluated first, so its side
  // effects come before those of the right one, and a failure there skips the right one
  // altogether.
  if (!ZnExecContextEvalExprAsString(context, left, 268, &needle)) return;
  if (!ZnExecContextEvalExprAsString(context, right, 269, &text)) {
    ZnValueReleaseInline(needle);
    return;
  }
  RunTest(context, row->words, method, r_value, needle, text);
  ZnValueReleaseInline(needle);
  ZnValueReleaseInline(text);
}
