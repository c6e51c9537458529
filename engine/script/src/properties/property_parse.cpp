// Parsing property references: the property word (or a custom name), the
// adjectives before it, and the form that follows it (global, indexed
// global, of an object, "the number of").
#include <new>

#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/expression_parser.h"
#include "script/keyword_tables.h"
#include "script/object_reference.h"
#include "script/property.h"
#include "script/variable_ref.h"

namespace {

// Inclusive ranges of property ids.
struct IdRange {
  uint16_t first;
  uint16_t last;
};

// Properties that exist only as global properties; some of them have no
// row in the global table and fail when read or set.
constexpr IdRange kGlobalOnly[] = {
    {9, 16},    {18, 24},   {26, 26},   {28, 34},   {37, 40},   {43, 47},   {49, 56},   {58, 117},
    {119, 122}, {124, 143}, {145, 146}, {149, 150}, {153, 158}, {160, 162}, {164, 165}, {167, 169},
    {171, 173}, {178, 215}, {276, 276}, {280, 281}, {283, 284}, {286, 287}, {293, 294}, {311, 311},
    {317, 317}, {367, 367}, {584, 584}, {609, 609}, {612, 613}, {615, 616}, {618, 620}, {622, 626},
    {628, 630}, {635, 640}, {731, 731},
};

// Properties that are global or of an object: "of" decides.
constexpr uint16_t kGlobalOrObject[] = {
    17,  25,  27,  35,  41,  42,  57,  147, 148, 151, 152, 159, 163, 166, 170, 174, 175, 176,
    177, 240, 277, 278, 279, 282, 285, 288, 289, 290, 292, 295, 296, 297, 298, 299, 329, 330,
    368, 470, 521, 522, 523, 529, 658,
};

// Global properties that take an index in brackets.
constexpr uint16_t kIndexedGlobal[] = {118, 123, 610, 614, 732, 733, 734, 735};

// From this id on, a following word always leads to the object form.
constexpr uint32_t kFirstObjectOnlyAfterWord = 648;

// The special folders, which "folder" must follow.
constexpr uint32_t kFirstSpecialFolder = 622;
constexpr uint32_t kLastSpecialFolder = 626;
constexpr uint32_t kPropertyFolder = 43;
constexpr uint32_t kPropertyTool = 147;

// Function words that take adjectives.
enum : uint32_t {
  kFunctionDate = 50,
  kFunctionDateFormat = 51,
  kFunctionFolders = 54,
  kFunctionFiles = 70,
  kFunctionMilliseconds = 129,
  kFunctionMonthNames = 131,
  kFunctionOwner = 159,
  kFunctionScreenRect = 186,
  kFunctionScreenRects = 187,
  kFunctionSeconds = 191,
  kFunctionTicks = 236,
  kFunctionTime = 237,
  kFunctionWeekdayNames = 255,
  kFunctionMe = 124,
};

// Chunk and plural ids that "the number of" treats apart.
enum : uint32_t {
  kChunkBackground = 45,
  kChunkCard = 46,
  kChunkMarked = 47,
  kChunkFirstControl = 48,
  kChunkLastControl = 60,
  kChunkLastObject = 60,
  kChunkUrl = 30,
};

bool InRanges(uint32_t id) {
  for (const IdRange& range : kGlobalOnly)
    if (id >= range.first && id <= range.last) return true;
  return false;
}

template <size_t kCount>
bool InList(const uint16_t (&list)[kCount], uint32_t id) {
  for (uint16_t entry : list)
    if (entry == id) return true;
  return false;
}

bool IsAdjective(uint32_t id) { return id >= kZnPropertyShort && id <= kZnPropertyWorking && id != kZnPropertyEffective; }

uint32_t IdOf(const ZnKeywordEntry* entry) { return entry->id & 0xFFFF; }

bool IsCustom(uint32_t id) { return id == kZnPropertyCustom || id == kZnPropertyCustomByVariable; }

void Raise(uint16_t code, ZnScriptCursor& cursor) { Znparseerrors->AddAtScriptCursor(code, cursor); }

// The next token's row of the factor table: 1 with the row; 4 with the
// token not a factor keyword (left read, *r_entry null); 2 or 3 at the end
// of the line or text; 0 after a lexical error.
ZnParseStatus NextEntry(ZnScriptCursor& cursor, const ZnKeywordEntry** r_entry) {
  *r_entry = nullptr;
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status != kZnParseNormal) return status;
  if (type != kZnTokenWord || cursor.LookupKeyword(kZnKeywordTableFactor, r_entry) != kZnParseNormal) {
    *r_entry = nullptr;
    return kZnParseNoMatch;
  }
  return kZnParseNormal;
}

// Whether the next token is the factor keyword of that type (consumed when
// it is).
bool SkipEntry(ZnScriptCursor& cursor, uint32_t type) {
  return cursor.SkipKeyword(kZnKeywordTableFactor, type, 0) == kZnParseNormal;
}

// An optional "[" expression "]"; the expression goes into *r_index.
// missing_close is the error for a missing "]", bad_expression the one for
// an expression that does not parse (0: that expression's own errors).
ZnParseStatus ParseBracketIndex(ZnScriptCursor& cursor, uint16_t bad_expression, uint16_t missing_close,
                                ZnExpression** r_index) {
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  if (status != kZnParseNormal) return kZnParseNormal;
  if (type != kZnTokenOpenBracket) {
    cursor.StepBack();
    return kZnParseNormal;
  }
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, false, r_index)) {
    if (bad_expression != 0) Raise(bad_expression, cursor);
    return kZnParseError;
  }
  if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenCloseBracket) {
    Raise(missing_close, cursor);
    return kZnParseError;
  }
  return kZnParseNormal;
}

}  // namespace

ZnParseStatus ZnProperty::Parse(ZnScriptCursor& cursor, bool after_the) {
  object = cursor.Object();
  ZnScriptCursor at_word(cursor);
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  if (status != kZnParseNormal) {
    Raise(kZnParseErrorPropertyNothing, cursor);
    return kZnParseError;
  }
  SetPosition(cursor);
  const ZnKeywordEntry* entry = nullptr;
  if (type == kZnTokenWord && cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal &&
      entry->type == kZnKeywordTypeProperty && IdOf(entry) == kZnPropertyEffective) {
    effective = 1;
    at_word = cursor;
    status = cursor.NextToken(&type);
    if (status == kZnParseError) return kZnParseError;
    if (status != kZnParseNormal) {
      Raise(kZnParseErrorPropertyNothing, cursor);
      return kZnParseError;
    }
  }
  return ParseWord(cursor, at_word, after_the);
}

// The property word that was just read: a property keyword, "marked", a
// keyword-named property, or a custom property's name.
ZnParseStatus ZnProperty::ParseWord(ZnScriptCursor& cursor, const ZnScriptCursor& at_word, bool after_the) {
  uint32_t type = cursor.TokenType();
  const ZnKeywordEntry* entry = nullptr;
  if (type == kZnTokenWord && cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal) {
    uint32_t named = 0;
    if (entry->type == kZnKeywordTypeProperty) {
      property = IdOf(entry);
    } else if (entry->type == kZnKeywordTypePlural && IdOf(entry) == kChunkMarked) {
      property = kZnPropertyMarked;
    } else if (after_the && ZnPropertyIsPropertyEntry(entry, &named)) {
      property = named;
    } else {
      Raise(kZnParseErrorPropertyNotAProperty, cursor);
      return kZnParseError;
    }
    return ParseForm(cursor, at_word, after_the);
  }
  if (type != kZnTokenWord) return kZnParseError;

  // A custom property: named by a variable's value when a variable of that
  // name exists, else by the word itself.
  ZnNameRef name = static_cast<ZnNameRef>(ZnValueRetainInline(cursor.GetTokenName()));
  ZnExpression* found = nullptr;
  if (ZnScriptCursorFindVariable(cursor, name, &found) == kZnParseNormal && found != nullptr &&
      found->GetRootVariableRef() == found) {
    ZnValueReleaseInline(name);
    variable = static_cast<ZnVariableRef*>(found);
    if (variable->Parse(cursor, false) != kZnParseNormal) return kZnParseError;
    property = kZnPropertyCustomByVariable;
  } else {
    delete found;
    custom_name = name;
    property = kZnPropertyCustom;
    if (ParseBracketIndex(cursor, 0, kZnParseErrorPropertyIndex, &index) != kZnParseNormal) return kZnParseError;
  }
  // Only "the ... of" makes a custom property.
  ZnScriptCursor before_of(cursor);
  if (!after_the || !SkipEntry(cursor, kZnKeywordTypeOf)) return kZnParseError;
  cursor = before_of;
  return ParseForm(cursor, at_word, after_the);
}

// What follows the property word, by property.
ZnParseStatus ZnProperty::ParseForm(ZnScriptCursor& cursor, const ZnScriptCursor& at_word, bool after_the) {
  if (property >= kFirstSpecialFolder && property <= kLastSpecialFolder) {
    const ZnKeywordEntry* entry = nullptr;
    ZnParseStatus status = NextEntry(cursor, &entry);
    if (status == kZnParseError) return kZnParseError;
    if (status != kZnParseNormal && status != kZnParseNoMatch) {
      Raise(kZnParseErrorPropertyNoToken, cursor);
      return kZnParseError;
    }
    if (entry == nullptr || entry->type != kZnKeywordTypeProperty || IdOf(entry) != kPropertyFolder) {
      Raise(kZnParseErrorPropertyNotAKeyword, cursor);
      return kZnParseError;
    }
    return kZnParseNormal;
  }
  if (IsAdjective(property)) return ParseAdjective(cursor);

  if (!IsCustom(property) && InRanges(property)) return kZnParseNormal;

  if (InList(kIndexedGlobal, property)) {
    return ParseBracketIndex(cursor, kZnParseErrorPropertyGlobalIndex, kZnParseErrorPropertyGlobalIndexBracket,
                             &index);
  }

  if (property == kPropertyTool) {
    uint32_t type = 0;
    ZnParseStatus status = cursor.NextToken(&type);
    if (status == kZnParseError) return kZnParseError;
    if (status == kZnParseNormal && type == kZnTokenOpenParenthesis) {
      if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenCloseParenthesis) {
        Raise(kZnParseErrorPropertyParenthesis, cursor);
        return kZnParseError;
      }
      return kZnParseNormal;
    }
    if (status == kZnParseNormal) cursor.StepBack();
  }

  if (InList(kGlobalOrObject, property)) {
    uint32_t type = 0;
    ZnParseStatus status = cursor.NextToken(&type);
    if (status == kZnParseError) return kZnParseError;
    if (status != kZnParseNormal) return kZnParseNormal;
    const ZnKeywordEntry* entry = nullptr;
    bool of = type == kZnTokenWord && cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal &&
              entry->type == kZnKeywordTypeOf;
    cursor.StepBack();
    if (!of && property < kFirstObjectOnlyAfterWord) return kZnParseNormal;
  }
  return ParseObjectForm(cursor, &at_word, after_the);
}

// "short", "long", "english", "system", "working", "internet" and their
// kin: they adjust the id and must be followed by a function that takes
// them or by "name", "id" or "owner".
ZnParseStatus ZnProperty::ParseAdjective(ZnScriptCursor& cursor) {
  const uint32_t first = property;
  const ZnKeywordEntry* entry = nullptr;
  ZnParseStatus status = NextEntry(cursor, &entry);
  if (status == kZnParseError) return kZnParseError;
  // A second adjective may follow the first ("the long english date").
  uint32_t second = 0;
  if (status == kZnParseNormal && entry->type == kZnKeywordTypeProperty && IsAdjective(IdOf(entry))) {
    second = IdOf(entry);
    status = NextEntry(cursor, &entry);
    if (status == kZnParseError) return kZnParseError;
  }
  auto involves = [&](uint32_t id) { return first == id || second == id; };
  // The base form is the first of the pair that is short, abbreviated,
  // long or internet, else the first adjective.
  uint32_t base = first;
  if (second != 0 && !(first >= kZnPropertyShort && first <= kZnPropertyInternet) &&
      second >= kZnPropertyShort && second <= kZnPropertyInternet)
    base = second;
  if (involves(kZnPropertySystem)) {
    property = base + kZnPropertySystemForm;
  } else if (involves(kZnPropertyEnglish) || involves(kZnPropertyWorking)) {
    property = base + kZnPropertyEnglishForm;
  } else if (second == kZnPropertyInternet) {
    property = kZnPropertyInternet;
  } else {
    property = base;
  }

  if (status != kZnParseNormal && status != kZnParseNoMatch) {
    Raise(kZnParseErrorPropertyNoToken, cursor);
    return kZnParseError;
  }
  if (entry == nullptr) {
    Raise(kZnParseErrorPropertyNotAKeyword, cursor);
    return kZnParseError;
  }
  const uint32_t id = IdOf(entry);
  const bool name_form = base >= kZnPropertyShort && base <= kZnPropertyLong && property == base;
  if (entry->type == kZnKeywordTypeFunction) {
    switch (id) {
      case kFunctionDate:
      case kFunctionDateFormat:
      case kFunctionFolders:
      case kFunctionFiles:
      case kFunctionMilliseconds:
      case kFunctionMonthNames:
      case kFunctionSeconds:
      case kFunctionTicks:
      case kFunctionTime:
      case kFunctionWeekdayNames:
        if (property == kZnPropertyInternet && id != kFunctionDate) {
          Raise(kZnParseErrorPropertyAdjective, cursor);
          return kZnParseError;
        }
        function = id;
        return kZnParseNormal;
      case kFunctionOwner:
        if (!name_form) {
          Raise(kZnParseErrorPropertyAdjective, cursor);
          return kZnParseError;
        }
        property = kZnPropertyOwner + base;
        return ParseObjectForm(cursor, nullptr, false);
      case kFunctionScreenRect:
      case kFunctionScreenRects:
        if (property != kZnPropertyWorking + kZnPropertyEnglishForm) {
          Raise(kZnParseErrorPropertyAdjective, cursor);
          return kZnParseError;
        }
        function = kFunctionScreenRect;
        if (id == kFunctionScreenRects) property = kZnPropertyWorkingScreenRects;
        return kZnParseNormal;
      default:
        Raise(kZnParseErrorPropertyFunctionAdjective, cursor);
        return kZnParseError;
    }
  }
  if (entry->type == kZnKeywordTypeProperty) {
    if ((id != kZnPropertyName && id != kZnPropertyId && id != kZnPropertyOwner) || !name_form) {
      Raise(kZnParseErrorPropertyNoAdjective, cursor);
      return kZnParseError;
    }
    property = id + base;
    return ParseObjectForm(cursor, nullptr, false);
  }
  Raise(kZnParseErrorPropertyNotAKeyword, cursor);
  return kZnParseError;
}

// The object form: an optional index, then "of" (or "(") and the target.
// Without either, and without "the", the property word (at_word, the
// cursor before it) stands for a variable of that name.
ZnParseStatus ZnProperty::ParseObjectForm(ZnScriptCursor& cursor, const ZnScriptCursor* at_word, bool after_the) {
  if (index == nullptr && property != kZnPropertyCustomByVariable &&
      ParseBracketIndex(cursor, 0, kZnParseErrorPropertyIndex, &index) != kZnParseNormal)
    return kZnParseError;
  ZnScriptCursor before(cursor);
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  const bool parenthesis = status == kZnParseNormal && type == kZnTokenOpenParenthesis;
  const ZnKeywordEntry* entry = nullptr;
  const bool of = status == kZnParseNormal && type == kZnTokenWord &&
                  cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal &&
                  entry->type == kZnKeywordTypeOf;
  if (!parenthesis && !of) {
    cursor = before;
    if (after_the || at_word == nullptr || index != nullptr || IsCustom(property)) return kZnParseError;
    return ParseAsVariable(cursor, *at_word);
  }
  // Something must follow.
  ZnScriptCursor after(cursor);
  status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  if (status != kZnParseNormal) {
    Raise(kZnParseErrorPropertyNothingAfterOf, cursor);
    return kZnParseError;
  }
  cursor = after;
  status = property == kZnPropertyNumber ? ParseCount(cursor) : ParseTarget(cursor, false);
  if (status != kZnParseNormal) return status;
  if (parenthesis && (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenCloseParenthesis)) {
    Raise(kZnParseErrorPropertyParenthesis, cursor);
    return kZnParseError;
  }
  return kZnParseNormal;
}

// The property word as a variable: found, or added as a new local whose
// value is its own name (unless variables must be declared).
ZnParseStatus ZnProperty::ParseAsVariable(ZnScriptCursor& cursor, const ZnScriptCursor& at_word) {
  ZnScriptCursor word(at_word);
  uint32_t type = 0;
  if (word.NextToken(&type) != kZnParseNormal) return kZnParseError;
  ZnNameRef name = word.GetTokenName();
  ZnExpression* node = nullptr;
  ZnParseStatus found = ZnScriptCursorFindVariable(word, name, &node);
  if ((found != kZnParseNormal || node == nullptr) && !Znexplicitvariables) {
    delete node;
    node = nullptr;
    found = ZnScriptCursorFindOrAddVariable(word, name, nullptr, &node);
  }
  if (found != kZnParseNormal || node == nullptr || node->GetRootVariableRef() != node) {
    delete node;
    return kZnParseError;
  }
  variable = static_cast<ZnVariableRef*>(node);
  cursor = word;
  return variable->Parse(cursor, false);
}

// "the number of": a plural (with "card" or "background" before control
// plurals), then "of" or "in" and the chunk it counts in; without them an
// object plural counts in the default stack.
ZnParseStatus ZnProperty::ParseCount(ZnScriptCursor& cursor) {
  ZnScriptCursor start(cursor);
  const ZnKeywordEntry* entry = nullptr;
  ZnParseStatus status = NextEntry(cursor, &entry);
  if (status == kZnParseError) return kZnParseError;
  if (status == kZnParseNormal && entry->type == kZnKeywordTypeChunk &&
      (IdOf(entry) == kChunkCard || IdOf(entry) == kChunkBackground)) {
    const uint32_t layer = IdOf(entry);
    const ZnKeywordEntry* plural = nullptr;
    if (NextEntry(cursor, &plural) == kZnParseNormal && plural->type == kZnKeywordTypePlural &&
        IdOf(plural) >= kChunkFirstControl && IdOf(plural) <= kChunkLastControl) {
      count_layer = layer;
      entry = plural;
    } else {
      cursor = start;
      return ParseTarget(cursor, false);
    }
  } else if (status == kZnParseNormal && entry->type == kZnKeywordTypePlural) {
    if (IdOf(entry) == kChunkMarked) {
      // "marked" also takes "cards".
      ZnScriptCursor after_marked(cursor);
      const ZnKeywordEntry* cards = nullptr;
      if (NextEntry(cursor, &cards) != kZnParseNormal || cards->type != kZnKeywordTypePlural ||
          IdOf(cards) != kChunkCard)
        cursor = after_marked;
    }
  } else {
    cursor = start;
    return ParseTarget(cursor, false);
  }
  count_type = IdOf(entry);

  ZnScriptCursor after_plural(cursor);
  const ZnKeywordEntry* in = nullptr;
  status = NextEntry(cursor, &in);
  if (status == kZnParseError) return kZnParseError;
  if (status == kZnParseNormal && (in->type == kZnKeywordTypeOf || in->type == kZnKeywordTypeIn)) {
    ZnScriptCursor before_the(cursor);
    bool the = SkipEntry(cursor, kZnKeywordTypeThe);
    if (!the) cursor = before_the;
    return ParseTarget(cursor, the);
  }
  if (count_type > kChunkLastObject) {
    Raise(status == kZnParseNormal || status == kZnParseNoMatch ? kZnParseErrorPropertyCountWithoutOf
                                                                : kZnParseErrorPropertyCountAtEnd,
          cursor);
    return kZnParseError;
  }
  cursor = after_plural;
  // No target: the default stack.
  target = ZnNewObjectReference();
  if (target == nullptr) return kZnParseError;
  return kZnParseNormal;
}

// The chunk after "of".
ZnParseStatus ZnProperty::ParseTarget(ZnScriptCursor& cursor, bool after_the) {
  target = ZnNewObjectReference();
  if (target == nullptr || target->Parse(cursor, after_the) != kZnParseNormal) {
    Raise(kZnParseErrorPropertyTarget, cursor);
    return kZnParseError;
  }
  return kZnParseNormal;
}

bool ZnPropertyIsPropertyEntry(const ZnKeywordEntry* entry, uint32_t* r_property) {
  if (entry->type != kZnKeywordTypeChunk || IdOf(entry) != kChunkUrl) return false;
  *r_property = kZnPropertyUrl;
  return true;
}

bool ZnPropertyGetKeywordPropertyName(uint32_t property, const char** r_name) {
  if (property != kZnPropertyUrl) return false;
  *r_name = "url";
  return true;
}

const char* ZnPropertyGetName(uint32_t property) {
  const char* keyword_name = nullptr;
  if (ZnPropertyGetKeywordPropertyName(property, &keyword_name)) return keyword_name;
  if (property == kZnPropertyMarked) return "mark";
  for (const ZnKeywordEntry& entry : kZnFactorTable)
    if (entry.type == kZnKeywordTypeProperty && IdOf(&entry) == property) return entry.name;
  return nullptr;
}
