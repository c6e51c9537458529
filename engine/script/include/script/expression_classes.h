// The expression classes that the function and operator factories build
// whose construction sets more than the expression base: the operator
// classes with their precedence ranks, and the function classes with their
// own parameter fields and flags. Every parameter field is an owned
// expression, none until parsed; destroying a node destroys each once.
#pragma once

#include <array>
#include <cstdint>

#include "script/expression.h"

class ZnParameter;
struct ZnFunctionRow;

// ---- Operators ----

class ZnOpGroup : public ZnExpression {
 public:
  ZnOpGroup() { rank = kZnExpressionRankGroup; }
};

// The list comma that the expression parser makes itself: its operands
// joined with a comma.
class ZnOpComma : public ZnExpression {
 public:
  ZnOpComma() { rank = kZnExpressionRankComma; }
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};

class ZnOpConcat : public ZnExpression {
 public:
  ZnOpConcat() { rank = 9; }
};

class ZnOpAnd : public ZnExpression {
 public:
  ZnOpAnd() { rank = 3; }
};

class ZnOpOr : public ZnExpression {
 public:
  ZnOpOr() { rank = 2; }
};

// "there is": its polarity (3 "is", 5 "is not"), the object it asks about
// and, for files, folders, processes and urls, the kind of the word that
// names them (1 directory or folder, 2 file, 3 process, 4 url).
class ZnOpThereIs : public ZnExpression {
 public:
  ZnOpThereIs() { rank = kZnExpressionRankUnary; }
  ~ZnOpThereIs() override { delete object; }
  uint32_t form = 3;
  ZnExpression* object = nullptr;
  uint32_t kind = 0;
};

// "is": its form (3 until parsed), the type word of the "is a" and
// "strictly" forms, and the plural chunk word of "among".
class ZnOpIs : public ZnExpression {
 public:
  ZnOpIs() { rank = 7; }
  uint32_t form = 3;
  uint32_t type_test = 0;
  uint32_t chunk_type = 0;
};

// ---- Functions ----

// Built-in function nodes add the row of their id (function_table.h) to
// the expression: the factory sets it, and messages name the function by it.
class ZnFunction : public ZnExpression {
 public:
  const ZnFunctionRow* row = nullptr;
};

// What a function class does until its own forms are built: parse the
// forms that most functions share ("the f", "the f of factor", "f(...)"
// with at most `count` parameters) into the fields, and fail evaluation
// with the error that names the function.
ZnParseStatus ZnFunctionParseGeneric(ZnFunction& node, ZnScriptCursor& cursor, bool after_the,
                                     ZnExpression** r_parameters, uint32_t count);
void ZnFunctionEvalNotAvailable(ZnExecContext& context, const ZnFunction& node);

// A function node with a fixed number of parameter fields.
template <uint32_t kCount>
class ZnFunctionWithParameters : public ZnFunction {
 public:
  ZnFunctionWithParameters() { parameters.fill(nullptr); }
  ~ZnFunctionWithParameters() override {
    for (ZnExpression* parameter : parameters) delete parameter;
  }
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override {
    return ZnFunctionParseGeneric(*this, cursor, after_the, parameters.data(), kCount);
  }
  void Eval(ZnExecContext& context, ZnExecValue&) override { ZnFunctionEvalNotAvailable(context, *this); }
  static constexpr uint32_t kParameterCount = kCount;
  std::array<ZnExpression*, kCount> parameters;
};

// Chunk types that the offset functions count in.
enum : uint8_t {
  kZnChunkOffsetLine = 61,
  kZnChunkOffsetParagraph = 62,
  kZnChunkOffsetSentence = 63,
  kZnChunkOffsetItem = 64,
  kZnChunkOffsetWord = 65,
  kZnChunkOffsetTrueWord = 66,
  kZnChunkOffsetToken = 67,
  kZnChunkOffsetChar = 68,
  kZnChunkOffsetCodepoint = 69,
  kZnChunkOffsetCodeunit = 70,
  kZnChunkOffsetByte = 71,
};

// The offset function words and their chunk types, sorted by word.
struct ZnChunkOffsetWord {
  const char* word;
  uint8_t chunk_type;
};
constexpr uint32_t kZnChunkOffsetWordCount = 12;
extern const ZnChunkOffsetWord kZnChunkOffsetWords[kZnChunkOffsetWordCount];
// The chunk type of an offset function word (lower case), or 0.
uint8_t ZnChunkOffsetTypeForWord(const char* word);

// The offset functions: needle, haystack and an optional skip.
class ZnFuncChunkOffset : public ZnFunctionWithParameters<3> {
 public:
  explicit ZnFuncChunkOffset(uint8_t type) : chunk_type(type) {}
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  uint8_t chunk_type;
};

// "frontscripts" sets the flag; the back form leaves it clear.
class ZnFuncScripts : public ZnFunctionWithParameters<0> {
 public:
  explicit ZnFuncScripts(bool front_flag) : front(front_flag) {}
  // The list's objects by long id, one a line.
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  bool front;
};

// "matchchunk" sets the flag, "matchtext" leaves it clear. The text, the
// pattern and the variables that receive the captures, as a parameter list.
class ZnFuncMatch : public ZnFunction {
 public:
  explicit ZnFuncMatch(bool chunk_flag) : chunk(chunk_flag) {}
  ~ZnFuncMatch() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  bool chunk;
  ZnParameter* parameters = nullptr;
};

// "format(f, v1, v2, ...)": the format and its values as a parameter list.
class ZnFuncFormat : public ZnFunction {
 public:
  ~ZnFuncFormat() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  ZnParameter* parameters = nullptr;
};

// The text functions of two or three fixed parameters.
class ZnFuncReplaceText : public ZnFunctionWithParameters<3> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncTextDecode : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncTextEncode : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncNormalizeText : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncCodepointProperty : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};

// "binaryencode(format, v1, ...)" and "binarydecode(format, data, var1,
// ...)": their parameter lists.
class ZnFuncBinaryEncode : public ZnFunction {
 public:
  ~ZnFuncBinaryEncode() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  ZnParameter* parameters = nullptr;
};
class ZnFuncBinaryDecode : public ZnFunction {
 public:
  ~ZnFuncBinaryDecode() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  ZnParameter* parameters = nullptr;
};
// The value or data, and an optional language.
class ZnFuncUniDecode : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncUniEncode : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};

// "selectedButton of" ["background" or "card"] "family" number ["of"
// object]: the flag is set for background buttons.
class ZnFuncSelectedButton : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  bool flag = false;
};

// "screenrects" sets the flag, "screenrect" leaves it clear.
class ZnFuncScreenRects : public ZnFunctionWithParameters<0> {
 public:
  explicit ZnFuncScreenRects(bool plural_flag) : plural(plural_flag) {}
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  bool plural;
};

// "controlatscreenloc" sets the flag, "controlatloc" leaves it clear.
class ZnFuncControlAtLoc : public ZnFunctionWithParameters<1> {
 public:
  explicit ZnFuncControlAtLoc(bool screen_flag) : screen(screen_flag) {}
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  bool screen;
};

// "measureunicodetext" sets the flag, "measuretext" leaves it clear.
class ZnFuncMeasureText : public ZnFunctionWithParameters<3> {
 public:
  explicit ZnFuncMeasureText(bool unicode_flag) : unicode(unicode_flag) {}
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  bool unicode;
};

class ZnFuncBaseConvert : public ZnFunctionWithParameters<3> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
// "the folders" or "folders(folder)", and "the files" or "files(folder)":
// the listing of the current folder or of the one given.
class ZnFuncFolders : public ZnFunctionWithParameters<1> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncExists : public ZnFunctionWithParameters<1> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncFiles : public ZnFuncFolders {};
class ZnFuncFontStyles : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
// "hostnametoaddress(host[, message])".
class ZnFuncHostNameToAddress : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncIntersect : public ZnFunctionWithParameters<3> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
// "keys(x)" or "the keys of x", or the keys of a clipboard or drag-data
// property ("the keys of the clipboardData").
class ZnFuncKeys : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  // The property id of the data property, 0 for an array expression.
  uint32_t property = 0;
};
class ZnFuncMouse : public ZnFunctionWithParameters<1> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
// The selected family: "selectedChunk", "selectedLine", "selectedLoc" and
// "selectedText", each of the selection or of an optional field.
enum ZnSelectedKind : uint8_t {
  kZnSelectedChunk,
  kZnSelectedLine,
  kZnSelectedLoc,
  kZnSelectedText,
};
class ZnFuncSelected : public ZnFunctionWithParameters<1> {
 public:
  explicit ZnFuncSelected(ZnSelectedKind which) : kind(which) {}
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  ZnSelectedKind kind;
};
class ZnFuncOwner : public ZnFunctionWithParameters<1> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncTopStack : public ZnFunctionWithParameters<1> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
// "value(text)", "value(text, object)" or "the value of factor": the
// second parameter, when given, is the object chunk to evaluate in.
class ZnFuncValue : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncWithin : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
// "mciSendString(command)", in parentheses only.
class ZnFuncMciSendString : public ZnFunctionWithParameters<1> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
// "queryRegistry(key)" and "queryRegistry(key, container)", which also
// gets the value's type.
class ZnFuncQueryRegistry : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
// "setRegistry(key, value)" and "setRegistry(key, value, type)".
class ZnFuncSetRegistry : public ZnFunctionWithParameters<3> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
// The resource functions: "copyResource" with four parameters or five (a
// new id), "getResources" with one or two (a type), and the others with
// their fixed counts.
class ZnFuncCopyResource : public ZnFunctionWithParameters<5> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncDeleteResource : public ZnFunctionWithParameters<3> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncGetResource : public ZnFunctionWithParameters<3> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncGetResources : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncSetResource : public ZnFunctionWithParameters<6> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};

// The math and array functions have forms of their own.
class ZnFuncAnnuity : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncAtan2 : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncCompound : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncMatrixMultiply : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncVectorDotProduct : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncRound : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncStatRound : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncTextHeightSum : public ZnFunctionWithParameters<1> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
// "httpproxyforurl(url, host[, proxy script])".
class ZnFuncHttpProxyForUrl : public ZnFunctionWithParameters<3> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
// "uuid()", or the kind ("random", "md5", "sha1") with the namespace and
// the name of the name-based kinds.
class ZnFuncUuid : public ZnFunctionWithParameters<3> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncArrayEncode : public ZnFunctionWithParameters<2> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
// "the commandArguments" (an array) or "commandArguments(n)" (one).
class ZnFuncCommandArguments : public ZnFunctionWithParameters<1> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncCommandName : public ZnFunctionWithParameters<0> {
 public:
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};
class ZnFuncFontNames : public ZnFunctionWithParameters<1> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
};

// "target" alone (the contents form) or "the target" and "target()".
class ZnFuncTarget : public ZnFunctionWithParameters<0> {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  bool contents = false;
};

