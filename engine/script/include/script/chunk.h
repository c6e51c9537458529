// The chunk node: every reference to an object or to a piece of text, such
// as "field 3", "word 2 to 4 of line 3 of tNotes", "char 1 of tVar", "the
// last item of it", "url tPath" or "owner of me". The expression parser
// builds one whenever a factor begins with a chunk or ordinal word, and the
// statements build one for their destinations.
//
// The text side evaluates, counts, puts into and deletes chunks of
// variables, elements, "it", values and url contents (read through the
// runtime library's URL fetch). Objects resolve through the object model
// (chunk_resolve.cpp) and their properties are read and written through it;
// url destinations are written through the runtime library's URL put.
#pragma once

#include <cstdint>

#include "script/expression.h"
#include "script/text_chunks.h"

class ZnObjectAccess;
class ZnObjectBase;
class ZnVariableRef;

// Source kinds of a chunk.
enum : int32_t {
  kZnChunkSourcePlain = 0,
  kZnChunkSourceDestination = 1,
  kZnChunkSourceVariable = 2,
  // An expression whose value is the text (or may name an object).
  kZnChunkSourceExpression = 3,
  kZnChunkSourceMe = 4,
  kZnChunkSourceMenuObject = 5,
  kZnChunkSourceTarget = 6,
  // 7 to 18: the template objects, kind = function id - 214.
  kZnChunkSourceFirstTemplate = 7,
  kZnChunkSourceLastTemplate = 18,
  kZnChunkSourceSelectedObject = 20,
  kZnChunkSourceTopStack = 22,
  kZnChunkSourceClickStack = 23,
  kZnChunkSourceMouseStack = 24,
  // A chunk function; its id is in `function`.
  kZnChunkSourceFunction = 25,
  kZnChunkSourceOwner = 26,
  kZnChunkSourceThisMe = 27,
};

// Selectors of a part besides the ordinals (9 to 25).
enum : uint32_t {
  kZnChunkSelectorById = 27,
  kZnChunkSelectorExpression = 28,
  kZnChunkSelectorRange = 29,
};

// Object part types the node keeps apart (the others are controls).
enum : uint32_t {
  kZnChunkTypeUrl = 30,
  kZnChunkTypeUrlHeader = 31,
  kZnChunkTypeStack = 41,
  kZnChunkTypeBackground = 45,
  kZnChunkTypeCard = 46,
  kZnChunkTypeMarkedCards = 47,
  kZnChunkTypeGroup = 48,
  kZnChunkTypeControl = 49,
};

// Parse errors of a chunk.
enum : uint16_t {
  kZnParseErrorChunkNotAType = 34,
  kZnParseErrorChunkSecondSource = 35,
  kZnParseErrorChunkSource = 36,
  kZnParseErrorChunkOrder = 37,
  kZnParseErrorChunkPreposition = 38,
  kZnParseErrorChunkRangeAfterOrdinal = 39,
  kZnParseErrorChunkIncomplete = 41,
  kZnParseErrorChunkRangeEnd = 42,
  kZnParseErrorChunkPosition = 43,
  kZnParseErrorChunkNotAVariable = 44,
  kZnParseErrorChunkOwner = 290,
  kZnParseErrorChunkOwnerOf = 297,
};

// Execution errors of a chunk.
enum : uint16_t {
  kZnExecErrorChunkCount = 66,
  kZnExecErrorChunkOwner = 69,
  kZnExecErrorChunkRangeEnd = 70,
  kZnExecErrorChunkRangeStart = 71,
  kZnExecErrorChunkNoObject = 77,
  kZnExecErrorChunkVariableSource = 79,
  kZnExecErrorChunkSource = 81,
  kZnExecErrorChunkMark = 83,
  kZnExecErrorChunkElements = 94,
  kZnExecErrorChunkPutElements = 97,
};

// How a url source is read: the runtime library's URL fetch, installed by
// its start-up (a new reference, empty when nothing was read). Without one
// a url source fails with error 79.
using ZnChunkUrlFetch = void (*)(ZnExecContext& context, ZnStringRef url, ZnValueRef* r_value);
void ZnChunkSetUrlFetch(ZnChunkUrlFetch fetch);

// One part of a chunk: which chunks of one type (an ordinal, an id, a
// position or a range of positions).
struct ZnChunkPart {
  ZnChunkPart() = default;
  ZnChunkPart(const ZnChunkPart&) = delete;
  ZnChunkPart& operator=(const ZnChunkPart&) = delete;
  // Deletes the two expressions, not the next part.
  ~ZnChunkPart();

  // 9 to 25 an ordinal, or kZnChunkSelector....
  uint32_t selector = 0;
  uint32_t type = 0;
  // 45 or 46 when "background" or "card" qualified a control type.
  uint32_t layer = 0;
  ZnExpression* start = nullptr;
  // Only for ranges.
  ZnExpression* end = nullptr;
  ZnChunkPart* next = nullptr;
};

// A variable with the marked range of its text.
struct ZnVariableTextMark {
  ZnVariableRef* variable = nullptr;
  uint32_t chunk_type = 0;
  ZnTextMark mark;
};

// An object with the marked range of its text; the whole object has no
// text, start 0 and end 2147483647.
struct ZnObjectTextMark {
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  uint32_t chunk_type = 0;
  ZnTextMark mark;
};

class ZnChunk : public ZnExpression {
 public:
  // Source kind 1 when the chunk is the destination of a put or set.
  explicit ZnChunk(bool destination);
  // Deletes the parts, the child and the variable reference.
  ~ZnChunk() override;

  // Reads the chunk grammar: parts from the finest to the coarsest joined
  // by "of", then the source (a variable for destinations, else a factor).
  // 1 on success, 0 after adding a parse error (destinations that name a
  // function fail without one, so that the caller's error stands).
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  // The text of the chunk (data for byte chunks), or the source's value
  // when there is no text part.
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  // The variable when set, else the root variable of the child.
  ZnVariableRef* GetRootVariableRef() override;

  // ---- What the chunk holds --------------------------------------------------
  bool HasNoTextParts() const;
  // No stack, background, card, group or control part.
  bool HasNoObjectParts() const;
  // Any text part except byte.
  bool HasTextParts() const;
  // A line part and no finer part, or a line-valued chunk function.
  bool IsLineOnly() const;
  // Denotes text rather than an object.
  bool DenotesText() const;
  // A variable, no child and no text part.
  bool IsPlainVariable() const;
  // A variable with a text or byte part of its own.
  bool IsVariableWithText() const;
  // The finest text part present (0 when none).
  uint32_t GetTextChunkType() const;

  // ---- Marking ------------------------------------------------------------------
  // Narrows the mark level by level for evaluation.
  bool MarkForEval(ZnExecContext& context, ZnTextMark& x_mark);
  // Narrows the mark for a change: pad fills missing lines and items,
  // include takes the chunk's delimiter in (delete).
  bool MarkText(ZnExecContext& context, bool pad, bool include, ZnTextMark& x_mark);
  // The variable's text marked; error 83 when marking fails.
  bool MarkVariable(ZnExecContext& context, bool include, bool pad, ZnVariableTextMark& r_mark);
  // The object's text marked (the whole object without text parts); error
  // 77 without an object, 94 for an object without text, 83 when marking
  // fails.
  bool MarkObjectText(ZnExecContext& context, bool include, bool pad, ZnObjectTextMark& r_mark);

  // ---- Changes --------------------------------------------------------------------
  // Puts the value into, after or before what the chunk names
  // (kZnChunkPreposition...). True unless the status is failed.
  bool Put(ZnExecContext& context, uint32_t preposition, ZnValueRef value, bool unicode);
  bool PutTyped(ZnExecContext& context, uint32_t preposition, const ZnExecValue& value, bool unicode);

  // "The number of" chunks of the type in this chunk: text types and
  // elements in its text, objects (types up to 60) in the stack, card or
  // group it names. False after raising the error.
  bool Count(ZnExecContext& context, uint32_t type, uint32_t layer, uint32_t* r_count);

  // ---- Objects (chunk_resolve.cpp) ------------------------------------------------
  // The object and part the chunk names: (none, 0) without error when it
  // names no object; false after raising the error of the step that failed.
  // The reparse flag lets a value source name an object by its text.
  bool ResolveObject(ZnExecContext& context, bool reparse, ZnObjectBase** r_object, uint32_t* r_part);
  // As ResolveObject; no object sets status 0 and answers false.
  bool GetObject(ZnExecContext& context, ZnObjectBase** r_object, bool reparse);
  bool GetObjectAndPart(ZnExecContext& context, ZnObjectBase** r_object, uint32_t* r_part, bool reparse);
  // Moves the other chunk's text parts into this one, in place of its own of
  // the same types until the chunk's value source is read again.
  void TakeTextParts(ZnChunk& other);
  // The chunk that a text describes ("button id 1003 of stack "x""), parsed
  // whole and resolved quietly (a value source in it is not read again):
  // the chunk, which the caller deletes, with its object and part; null
  // when the text is no object description or names no object. Nothing is
  // raised and the context's status is kept.
  static ZnChunk* ParseObjectText(ZnExecContext& context, ZnStringRef text, ZnObjectBase** r_object,
                                  uint32_t* r_part);

  // ---- Properties of the chunk's object (chunk_properties.cpp) --------------------
  // The object as the target of a property: error 77 without one, 90 for a
  // text range; errors at the node's position.
  bool GetObjectForProperty(ZnExecContext& context, ZnObjectBase** r_object, uint32_t* r_part);
  // A custom property: with a key the name is the set and the key the
  // property; without one, the current set's property of that name.
  bool GetCustomProperty(ZnExecContext& context, ZnNameRef name, ZnNameRef key, ZnExecValue& r_value);
  bool SetCustomProperty(ZnExecContext& context, ZnNameRef name, ZnNameRef key, const ZnExecValue& value);
  // A built-in property of the object (text ranges of fields and buttons
  // wait for fields).
  bool GetTextProperty(ZnExecContext& context, uint32_t property, ZnNameRef index, bool effective,
                       ZnExecValue& r_value);
  bool SetTextProperty(ZnExecContext& context, uint32_t property, ZnNameRef index, bool effective,
                       const ZnExecValue& value);

  // What names an object, for the object model to resolve: the object parts
  // (each list from the coarsest part on), the source's expression and the
  // object whose script holds the chunk.
  struct ObjectParts {
    const ZnChunkPart* stacks;
    const ZnChunkPart* background;
    const ZnChunkPart* card;
    const ZnChunkPart* groups;
    const ZnChunkPart* controls;
    ZnExpression* child;
    ZnObjectBase* script_object;
  };
  ObjectParts GetObjectParts() const { return {stacks_, background_, card_, groups_, controls_, child_, object_}; }

  ZnVariableRef* variable = nullptr;
  int32_t source = kZnChunkSourcePlain;
  // The next chunk of a statement's list ("delete word 1 of x and line 2 of
  // y"); not owned by the chunk.
  ZnChunk* next = nullptr;

 private:
  // Steps of the resolution (chunk_resolve.cpp).
  bool ResolveStart(ZnExecContext& context, bool reparse, ZnObjectAccess& access, ZnObjectBase** r_object,
                    uint32_t* r_part, bool* r_done);
  bool ResolveValueSource(ZnExecContext& context, ZnObjectBase** r_object, uint32_t* r_part);
  // Puts back the text parts that TakeTextParts replaced.
  void RestoreOwnTextParts();
  // One line of an object's text by position (chunk_eval.cpp): from the
  // object when it keeps its text as lines, else cut from its whole text.
  bool IsObjectLine() const;
  void EvalObjectLine(ZnExecContext& context, ZnExecValue& r_value);
  // The stack that a url part's text names or holds (a stack named by name
  // must follow the url).
  bool ResolveUrlStack(ZnExecContext& context, ZnObjectAccess& access, ZnObjectBase** r_object);
  // The stack that a text stands for: a stack file's text, a stack id or
  // name, or the description of an object in a stack (errors 91 and 69).
  bool ResolveStackByValue(ZnExecContext& context, ZnObjectAccess& access, ZnStringRef text,
                           ZnObjectBase** r_object);

  // Steps of the grammar (chunk_parse.cpp).
  ZnParseStatus ParseFunctionWord(ZnScriptCursor& cursor, uint32_t id, const ZnScriptCursor& before,
                                  bool the_seen);
  ZnParseStatus ParseDestinationWord(ZnScriptCursor& cursor);
  ZnParseStatus ParseChild(ZnScriptCursor& cursor, const ZnScriptCursor& from, int32_t kind);
  bool StorePart(ZnChunkPart* part);

  // The source's typed value (chunk_eval.cpp).
  bool EvalSource(ZnExecContext& context, ZnExecValue& r_value);
  // The source's text as a string or as data (a new reference): a plain
  // variable's text is shared rather than copied, so that reading or
  // marking it never freezes a text that the script edits in place.
  bool FetchText(ZnExecContext& context, bool as_data, ZnValueRef* r_text);
  bool MarkLevel(ZnExecContext& context, const ZnChunkPart& part, bool for_eval, bool pad, bool include,
                 bool finer, ZnTextMark& x_mark);
  bool ChunkFails(ZnExecContext& context, uint16_t code);
  // Puts the value into the url's content (at the marked text when there
  // are text parts) through the runtime library's URL put.
  bool PutIntoUrl(ZnExecContext& context, uint32_t preposition, const ZnExecValue& value);

  ZnChunkPart* TextPart(uint32_t type) const { return text_parts_[type - kZnChunkTypeLine]; }

  // A control of the default stack named by its id alone ("button id 1004",
  // "field id tId"): what the last resolution found stands while no object
  // has gone, taken another id or another owner since, the default stack
  // and its current card are the ones it was found on and the id is the
  // same, so that a loop reaching the control again skips the lookups.
  struct FoundById {
    // No generation reaches this one: nothing is kept until a resolution
    // keeps it.
    uint64_t generation = UINT64_MAX;
    ZnObjectAccess* access = nullptr;
    ZnObjectBase* stack = nullptr;
    ZnObjectBase* card = nullptr;
    ZnObjectBase* control = nullptr;
    uint32_t id = 0;
    uint32_t part = 0;
    // The id part is a number that every evaluation gives (a literal), so
    // that it need not be read again.
    bool id_constant = false;
  };
  // Whether the chunk names a control of that form (worked out once).
  bool NamesControlById();
  // The object kept from the last resolution when it stands: the first
  // thing every resolution asks, kept apart from the walk so that a loop
  // reaching the control again pays for the checks alone.
  bool FindKeptControl(ZnExecContext& context, ZnObjectBase** r_object, uint32_t* r_part);
  // The resolution step by step from the chunk's source, when nothing kept
  // stands.
  bool WalkToObject(ZnExecContext& context, bool reparse, ZnObjectBase** r_object, uint32_t* r_part);
  FoundById found_by_id_;
  // 0 not worked out yet, 1 a control named by its id alone, 2 anything else.
  uint8_t by_id_form_ = 0;

  ZnChunkPart* url_ = nullptr;
  ZnChunkPart* stacks_ = nullptr;
  ZnChunkPart* background_ = nullptr;
  ZnChunkPart* card_ = nullptr;
  ZnChunkPart* groups_ = nullptr;
  ZnChunkPart* controls_ = nullptr;
  ZnChunkPart* elements_ = nullptr;
  // One part at most of each text type, by type - 61.
  ZnChunkPart* text_parts_[kZnChunkTypeByte - kZnChunkTypeLine + 1] = {};
  // The text parts of the chunk's own that a value's chunk stands in for
  // (by type - 61, one bit each in taken_text_types_): they are put back
  // before the value is read again, so that each run of the statement
  // takes the parts of the text it finds then.
  ZnChunkPart* own_text_parts_[kZnChunkTypeByte - kZnChunkTypeLine + 1] = {};
  uint16_t taken_text_types_ = 0;
  ZnExpression* child_ = nullptr;
  // The object whose script holds the chunk ("me").
  ZnObjectBase* object_ = nullptr;
  uint32_t function_ = 0;
  // Bit 0: "marked" (as in "next marked card"); bit 1: the text parts came
  // from the chunk that a value named.
  uint8_t marked_ = 0;
};

// "The number of" chunks of a text type (or elements) in a chunk: "the
// number of words of line 2 of x". Counts of objects belong to the
// property reference.
class ZnChunkCount : public ZnExpression {
 public:
  ~ZnChunkCount() override;
  // After "number": "of", a plural text word, "of" or "in" and the chunk.
  // 4 with the cursor left as it was when the plural names no text (an
  // object count), 0 after an error.
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  // An unsigned count (exec type 8).
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;

  uint32_t count_type = 0;
  ZnChunk* target = nullptr;
};

// Parse errors of "the number of".
enum : uint16_t {
  kZnParseErrorCountTarget = 290,
  kZnParseErrorCountAtEnd = 293,
  kZnParseErrorCountWithoutOf = 298,
};

// The owner property, which the owner form reads.
constexpr uint32_t kZnChunkOwnerProperty = 356;

// The text of an object (a new reference): buttons and fields give theirs;
// clips and images wait for their classes and raise the clear error that
// says so; any other object raises the code given. False with status 0
// when there is none.
bool ZnChunkCopyObjectText(ZnExecContext& context, ZnObjectBase* object, uint32_t part, uint16_t code,
                           ZnStringRef* r_text);
// Clips and images take text once their classes exist: the clear error
// that says so, else the code given. False, with status 0.
bool ZnChunkRefuseObjectText(ZnExecContext& context, ZnObjectBase* object, uint16_t code);

// The expression parser's hook for the property word "number": a new
// count node after a successful parse (1), 4 when the words are no text
// count (nothing consumed), 0 after an error.
ZnParseStatus ZnChunkCountParse(ZnScriptCursor& cursor, ZnExpression** r_node);

// A new chunk (a destination when DESTINATION) read from the cursor; false,
// with nothing kept, when it does not parse.
bool ZnChunkParseNew(ZnScriptCursor& cursor, bool destination, ZnChunk** r_chunk);
