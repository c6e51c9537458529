// The property reference node, in all its forms: a global property ("the
// itemDelimiter"), an indexed global property ("the clipboardData[tKey]"),
// a property of an object or of a text range ("the name of button 1"), the
// adjective forms ("the long date", "the short name of me", "the working
// screenRect"), a custom property ("the myProp of card 1", or one named by
// a variable's value, with an optional property-set key) and "the number
// of" chunks of a type. The expression parser tries it for every property
// keyword and for "the" followed by a word; a word that turns out to be an
// ordinary word without "of" makes the node a variable reference. The set
// statement writes through it.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "script/expression.h"

class ZnObjectBase;
class ZnVariableRef;

// Parse errors of property references.
enum : uint16_t {
  kZnParseErrorPropertyAdjective = 122,
  kZnParseErrorPropertyParenthesis = 125,
  kZnParseErrorPropertyFunctionAdjective = 144,
  kZnParseErrorPropertyNotAKeyword = 145,
  kZnParseErrorPropertyNoToken = 146,
  kZnParseErrorPropertyTarget = 290,
  kZnParseErrorPropertyIndex = 291,
  kZnParseErrorPropertyNoAdjective = 292,
  kZnParseErrorPropertyCountAtEnd = 293,
  kZnParseErrorPropertyNothingAfterOf = 294,
  kZnParseErrorPropertyNothing = 295,
  kZnParseErrorPropertyNotAProperty = 296,
  kZnParseErrorPropertyWord = 297,
  kZnParseErrorPropertyCountWithoutOf = 298,
  kZnParseErrorPropertyGlobalIndex = 442,
  kZnParseErrorPropertyGlobalIndexBracket = 443,
};

// Execution errors of property references.
enum : uint16_t {
  kZnExecErrorPropertyName = 422,
  kZnExecErrorPropertyCannotSet = 448,
  kZnExecErrorPropertyCannotSetOfObject = 449,
  kZnExecErrorPropertyCannotGet = 456,
};

// Property ids that the node derives or treats apart.
enum : uint32_t {
  kZnPropertyShort = 1,
  kZnPropertyAbbreviated = 2,
  kZnPropertyLong = 3,
  kZnPropertyInternet = 4,
  kZnPropertyEffective = 5,
  kZnPropertyEnglish = 6,
  kZnPropertySystem = 7,
  kZnPropertyWorking = 8,
  kZnPropertyName = 216,
  kZnPropertyId = 220,
  kZnPropertyNumber = 225,
  kZnPropertyOwner = 356,
  // A custom property named by the word itself, and by a variable's value.
  kZnPropertyCustom = 360,
  kZnPropertyCustomByVariable = 361,
  kZnPropertyMarked = 402,
  kZnPropertyUrl = 659,
  // The working form of "screenrects".
  kZnPropertyWorkingScreenRects = 1003,
  // Added to an adjective by "english" or "working", and by "system".
  kZnPropertyEnglishForm = 1000,
  kZnPropertySystemForm = 2000,
};

class ZnProperty : public ZnExpression {
 public:
  ZnProperty() = default;
  // Deletes the target, the variable reference and the index, and releases
  // the custom name.
  ~ZnProperty() override;

  // 1 on success; 0 with an error added, or without one when the words are
  // no property reference at all (so that the caller can try other forms).
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  // Stores the value (the caller keeps its record) into the property.
  void Set(ZnExecContext& context, const ZnExecValue& value);

  // The property id and names in effect at run time: the custom name (a
  // new reference, or null) and the index name (a new reference, or null).
  // False with error 422 raised when a name does not evaluate.
  bool ResolveName(ZnExecContext& context, uint32_t* r_property, ZnNameRef* r_custom_name, ZnNameRef* r_index_name);

  // The chunk type counted by "the number of" (0 otherwise) and the layer
  // (45 background, 46 card) that qualified the counted controls.
  uint32_t count_type = 0;
  uint32_t count_layer = 0;
  uint32_t property = 0;
  // The object or text after "of", or none.
  ZnExpression* target = nullptr;
  // The function keyword of the adjective forms ("the long date"), or 0.
  uint32_t function = 0;
  // The object whose script holds the node.
  ZnObjectBase* object = nullptr;
  // The variable holding a custom property name (361), or the variable that
  // the word became.
  ZnVariableRef* variable = nullptr;
  uint8_t effective = 0;
  // The custom property's name (360).
  ZnNameRef custom_name = nullptr;
  // The expression in brackets, or none.
  ZnExpression* index = nullptr;

 private:
  // Steps of the parse (property_parse.cpp).
  ZnParseStatus ParseWord(ZnScriptCursor& cursor, const ZnScriptCursor& at_word, bool after_the);
  ZnParseStatus ParseAdjective(ZnScriptCursor& cursor);
  ZnParseStatus ParseForm(ZnScriptCursor& cursor, const ZnScriptCursor& at_word, bool after_the);
  ZnParseStatus ParseObjectForm(ZnScriptCursor& cursor, const ZnScriptCursor* at_word, bool after_the);
  ZnParseStatus ParseAsVariable(ZnScriptCursor& cursor, const ZnScriptCursor& at_word);
  ZnParseStatus ParseCount(ZnScriptCursor& cursor);
  ZnParseStatus ParseTarget(ZnScriptCursor& cursor, bool after_the);

  // The evaluations (property.cpp).
  void EvalFunction(ZnExecContext& context, ZnExecValue& r_value);
  void EvalGlobal(ZnExecContext& context, ZnExecValue& r_value);
  void EvalOfTarget(ZnExecContext& context, ZnExecValue& r_value);
  bool EvalIndexName(ZnExecContext& context, ZnNameRef* r_index_name);
  // A read or write of the property of the object after "of", by its name:
  // `custom(name, key)` for a custom property, `built_in(property, key)`
  // for a built-in one; *r_done is what that answered. False (error
  // raised) when the name or key does not evaluate.
  template <typename Custom, typename BuiltIn>
  bool AccessByName(ZnExecContext& context, bool* r_done, const Custom& custom, const BuiltIn& built_in);
};

// True, with the property id, when the keyword entry is one of the
// keyword-named properties (after "the", the chunk word "url" is the
// property 659).
bool ZnPropertyIsPropertyEntry(const ZnKeywordEntry* entry, uint32_t* r_property);
// True, with the name, for a keyword-named property's id ("url" for 659).
bool ZnPropertyGetKeywordPropertyName(uint32_t property, const char** r_name);
// The name a property id is written with (its first keyword form), or null
// for an id that no keyword names.
const char* ZnPropertyGetName(uint32_t property);
