// The repeat statement in its six forms: forever, a count, until, while,
// with a loop variable between two bounds, and for each chunk, byte,
// element or key of a value.
#include <cstdio>
#include <new>

#include "engine/array_keys.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/chunk.h"
#include "script/text_chunks.h"
#include "script/control_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/expression_parser.h"
#include "script/statement_list.h"
#include "script/variable_ref.h"
#include "statements/statement_block.h"

namespace {

// Ids of the repeat-form table.
enum : uint32_t {
  // These values are matched against the low 16 bits of entry ids from the repeat table, in
  // ParseHeader and in the SkipKeyword calls, so they have to stay equal to the ids in that table.
  kFormEach = 1,
  kFormFor = 2,
  kFormForever = 3,
  kFormStep = 4,
  kFormUntil = 5,
  kFormWhile = 6,
  kFormWith = 7,
  kFormTimes = 8,
};

const ZnStatementBlockErrors kRepeatBlockErrors = {
    kZnParseErrorRepeatStatement,
    kZnParseErrorRepeatEndsInside,
    kZnParseErrorRepeatEndRepeat,
    kZnParseErrorRepeatBadLine,
};

// The rest of the repeat line is skipped: 1, or 0 after a lexical error.
ZnParseStatus SkipRestOfLine(ZnScriptCursor& cursor) {
  // Every token is read and dropped until NextToken gives something other than normal. Both the
  // end of the line and the end of the script come back as normal; Parse then finds a missing body
  // when it asks for the next line. A lexical error is passed on without a further entry in the
  // error list here.
  uint32_t type = 0;
  for (;;) {
    ZnParseStatus status = cursor.NextToken(&type);
    if (status == kZnParseNormal) continue;
    return status == kZnParseError ? kZnParseError : kZnParseNormal;
  }
}

// The loop variable named by the current token: an existing variable, or a
// new local unless variables must be declared. The reference reads its own
// key path. Null when the word names no variable.
ZnVariableRef* ParseLoopVariable(ZnScriptCursor& cursor) {
  // The caller owns the reference that is returned. A key path that fails to parse gives null just
  // as an unknown word does, so ParseWith and ParseForEach report both as "not a variable".
  ZnVariableRef* reference = ZnScriptCursorVariableForWord(cursor);
  if (reference != nullptr && reference->Parse(cursor, false) != kZnParseNormal) {
    delete reference;
    return nullptr;
  }
  return reference;
}

// The chunk word of "for each" (the units table) as what is walked.
uint8_t EachForUnit(uint32_t unit) {
  // The argument is the unit entry's id already cut to its low 16 bits, so the case numbers are
  // ids of the units table. Id 10, for example, walks lines, while an id without a case walks
  // characters.
  switch (unit) {
    case 1:
      return kZnRepeatEachByte;
    case 3:
      return kZnRepeatEachCodepoint;
    case 4:
      return kZnRepeatEachCodeunit;
    case 9:
      return kZnRepeatEachItem;
    case 10:
      return kZnRepeatEachLine;
    case 11:
      return kZnRepeatEachParagraph;
    case 14:
      return kZnRepeatEachToken;
    case 15:
      return kZnRepeatEachSentence;
    case 16:
      return kZnRepeatEachWord;
    case 17:
      return kZnRepeatEachTrueWord;
    case 22:
      return kZnRepeatEachElement;
    case 23:
      return kZnRepeatEachKey;
    default:
      // Characters and the words of fixed-size numbers.
      return kZnRepeatEachCharacter;
  }
}

// Stores the number into the loop variable: a whole variable holds it as a
// plain double, so an iteration allocates nothing.
bool SetLoopNumber(ZnExecContext& context, ZnVariableRef* reference, double number) {
  // A variable that can be reached directly is written in place. When EvalVariable gives none, the
  // number is wrapped in a value and stored through the reference instead.
  ZnVariable* target = reference->EvalVariable(context);
  if (target != nullptr) {
    target->SetNumber(number);
    // As any store through a context: "$" variables reach the environment.
    target->Synchronize(context, true);
    return true;
  }
  // The pending error is dropped when the number cannot be made, because the callers throw their
  // own error on false. After SetValue the reference made here is released whether or not the
  // store worked.
  ZnNumberRef value = nullptr;
  if (!ZnNumberCreateWithReal(number, &value)) {
    ZnExecDropPendingError();
    return false;
  }
  bool stored = reference->SetValue(context, value);
  ZnValueReleaseInline(value);
  return stored;
}

// Reads the variable converted to a double. It fails when the evaluation fails and also when the
// result has another type; in both cases the result is released here and *r_number stays
// unwritten.
bool GetLoopNumber(ZnExecContext& context, ZnVariableRef* reference, double* r_number) {
  ZnExecValue value = ZnExecValueMakeNone();
  reference->EvalAsType(context, kZnExecTypeDouble, value);
  if (context.IsFailedStatus() || value.type != kZnExecTypeDouble) {
    ZnExecValueRelease(value);
    return false;
  }
  *r_number = value.double_value;
  return true;
}

// ---- Walks of "for each" ------------------------------------------------

// Hands out the chunks one by one: true with a new reference, *r_last set
// when it is known to be the last; false at the end (or when memory runs
// out, *r_failed then set).
class EachWalk {
 public:
  // ExecForEach deletes its walk through this base type, so the destructor has to be virtual for
  // the walk to release what it holds.
  virtual ~EachWalk() = default;
  // A call that returns false may leave *r_last and *r_failed as they were, so the caller must set
  // both to false before each call.
  virtual bool Next(ZnValueRef* r_chunk, bool* r_last, bool* r_failed) = 0;
};

// Takes over the caller's reference to the data and releases it at the end; once the walk exists,
// the caller must not release that reference.
class ByteWalk : public EachWalk {
 public:
  explicit ByteWalk(ZnDataRef data) : data_(data) {}
  ~ByteWalk() override { ZnValueReleaseInline(data_); }
  bool Next(ZnValueRef* r_chunk, bool* r_last, bool* r_failed) override {
    // index_ counts the bytes already handed out. Empty data therefore ends on the first call,
    // without *r_failed being set.
    uint32_t length = ZnDataGetLength(data_);
    if (index_ >= length) return false;
    ZnDataRef byte = nullptr;
    if (!ZnDataCopyRange(data_, index_, 1, &byte)) {
      *r_failed = true;
      return false;
    }
    // Stepping comes before the test for the last byte: with three bytes, the third call raises
    // index_ to 3, which equals the length, and reports the last chunk.
    ++index_;
    *r_chunk = byte;
    *r_last = index_ == length;
    return true;
  }

 private:
  ZnDataRef data_;
  uint32_t index_ = 0;
};

// Elements (values) or keys of an array.
class ArrayWalk : public EachWalk {
 public:
  // Takes over the array reference. A walk of keys leaves by_index_ false and so goes through
  // ZnArrayIterate, even when the keys form one range.
  ArrayWalk(ZnArrayRef array, bool keys) : array_(array), keys_(keys) {
    if (keys) return;
    // Integer keys forming one range are visited in increasing order.
    int32_t lowest = 0;
    if (!ZnArrayIsContiguousRange(array, &lowest)) return;
    by_index_ = true;
    next_index_ = lowest;
    // Both indexes are 64 bits wide so that stepping past the largest 32-bit key cannot overflow.
    // With a lowest key of 5 and three elements, the last index is 5 + 3 - 1 = 7.
    last_index_ = int64_t{lowest} + ZnArrayGetCount(array) - 1;
  }
  ~ArrayWalk() override { ZnValueReleaseInline(array_); }
  // An array walk never announces its last chunk and never reports a failure. The end shows only
  // when the next call returns false, so ExecForEach does not put the last element or key back
  // into the variable.
  bool Next(ZnValueRef* r_chunk, bool* r_last, bool*) override {
    *r_last = false;
    if (by_index_) {
      if (next_index_ > last_index_) return false;
      // The value is retained before it is handed out, because ExecForEach releases each chunk
      // after the body has run.
      ZnValueRef value = nullptr;
      if (!ZnArrayFetchValueAtIndex(array_, static_cast<int32_t>(next_index_), &value)) return false;
      ++next_index_;
      *r_chunk = ZnValueRetainInline(value);
      return true;
    }
    ZnNameRef key = nullptr;
    ZnValueRef value = nullptr;
    // position_ carries the place in the array from one call to the next; it starts at zero and is
    // changed only by this call.
    if (!ZnArrayIterate(array_, &position_, &key, &value)) return false;
    *r_chunk = keys_ ? ZnValueRetainInline(key) : ZnValueRetainInline(value);
    return true;
  }

 private:
  ZnArrayRef array_;
  bool keys_;
  bool by_index_ = false;
  int64_t next_index_ = 0;
  int64_t last_index_ = -1;
  uint32_t position_ = 0;
};

// The chunk type that a text walk of "for each" steps through; characters
// also for the words of fixed-size numbers.
uint32_t ChunkTypeOf(uint8_t each) {
  // Bytes, elements and keys do not get here from ExecForEach, which gives them walks of their own
  // before it asks for a chunk type.
  switch (each) {
    case kZnRepeatEachLine: return kZnChunkTypeLine;
    case kZnRepeatEachParagraph: return kZnChunkTypeParagraph;
    case kZnRepeatEachSentence: return kZnChunkTypeSentence;
    case kZnRepeatEachItem: return kZnChunkTypeItem;
    case kZnRepeatEachWord: return kZnChunkTypeWord;
    case kZnRepeatEachTrueWord: return kZnChunkTypeTrueWord;
    case kZnRepeatEachToken: return kZnChunkTypeToken;
    case kZnRepeatEachCodepoint: return kZnChunkTypeCodepoint;
    case kZnRepeatEachCodeunit: return kZnChunkTypeCodeunit;
    default: return kZnChunkTypeChar;
  }
}

// Texts walk with the chunk iterator of their type, in one pass.
class TextWalk : public EachWalk {
 public:
  // The walk owns the iterator and deletes it; the text is reached only through the iterator.
  explicit TextWalk(ZnTextChunkIterator* iterator) : iterator_(iterator) {}
  ~TextWalk() override { delete iterator_; }
  bool Next(ZnValueRef* r_chunk, bool* r_last, bool* r_failed) override {
    // No further chunk is the plain end, with *r_failed untouched. Only a substring that cannot be
    // copied counts as a failure.
    if (!iterator_->Next()) return false;
    ZnRange range = iterator_->GetRange();
    ZnStringRef chunk = nullptr;
    if (!ZnStringCopySubstring(iterator_->GetText(), range.start, range.count, &chunk)) {
      *r_failed = true;
      return false;
    }
    *r_chunk = chunk;
    *r_last = iterator_->IsExhausted();
    return true;
  }

 private:
  ZnTextChunkIterator* iterator_;
};

}  // namespace

// The statement owns its expressions, its variable reference and its body. The parse methods store
// each part as soon as it is read and simply return on an error, so the parts of a half-read
// statement are freed here too.
ZnRepeatStatement::~ZnRepeatStatement() {
  delete variable;
  delete start;
  delete operand;
  delete step;
  ZnStatementDeleteList(body);
}

// Reads: variable, "=", start, "to" or "down to", end, and an optional "step" with its expression.
// The end bound goes into operand, the member that the other forms use for their count, condition
// or container.
ZnParseStatus ZnRepeatStatement::ParseWith(ZnScriptCursor& cursor) {
  form = kZnRepeatFormWith;
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatNoVariable, cursor);
    return kZnParseError;
  }
  // The token type is tested first, so the variable is looked up only for a word. The assignment
  // inside the condition stores the reference for the destructor even if a later part of the
  // header fails.
  if (type != kZnTokenWord || (variable = ParseLoopVariable(cursor)) == nullptr) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatNotVariable, cursor);
    return kZnParseError;
  }
  if (cursor.NextToken(&type) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatNothingAfterVariable, cursor);
    return kZnParseError;
  }
  if (!cursor.TokenIs("=")) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatEquals, cursor);
    return kZnParseError;
  }
  if (ZnScriptCursorParseExpression(cursor, false, false, &start) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatStart, cursor);
    return kZnParseError;
  }
  if (cursor.NextToken(&type) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatNoTo, cursor);
    return kZnParseError;
  }
  if (cursor.TokenIs("down")) {
    // The direction is the increment used when no step is given. A step expression replaces it
    // entirely in ExecWith, so the sign of the step then decides which way the loop runs.
    direction = -1.0;
    if (cursor.NextToken(&type) != kZnParseNormal || !cursor.TokenIs("to")) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatDownWithoutTo, cursor);
      return kZnParseError;
    }
  } else if (!cursor.TokenIs("to")) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatBadTo, cursor);
    return kZnParseError;
  }
  if (ZnScriptCursorParseExpression(cursor, false, false, &operand) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatEnd, cursor);
    return kZnParseError;
  }
  if (cursor.SkipKeyword(kZnKeywordTableRepeat, kZnKeywordTypePlain, kFormStep) == kZnParseNormal) {
    if (ZnScriptCursorParseExpression(cursor, false, false, &step) != kZnParseNormal) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatStart, cursor);
      return kZnParseError;
    }
  }
  // Whatever follows the bounds and the step on this line is ignored, unlike in "for each", where
  // the line has to end after the container.
  return SkipRestOfLine(cursor);
}

ZnParseStatus ZnRepeatStatement::ParseForEach(ZnScriptCursor& cursor) {
  // "for each" shares the form value of the counted loop. What tells them apart is the member
  // each, which Exec tests to choose between ExecCount and ExecForEach.
  form = kZnRepeatFormCount;
  uint32_t type = 0;
  const ZnKeywordEntry* unit = nullptr;
  if (cursor.NextToken(&type) != kZnParseNormal ||
      cursor.LookupKeyword(kZnKeywordTableUnit, &unit) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatNothing, cursor);
    return kZnParseError;
  }
  each = EachForUnit(unit->id & 0xFFFF);
  if (cursor.NextToken(&type) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatNoVariable, cursor);
    return kZnParseError;
  }
  if (type != kZnTokenWord || (variable = ParseLoopVariable(cursor)) == nullptr) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatNotVariable, cursor);
    return kZnParseError;
  }
  if (cursor.NextToken(&type) != kZnParseNormal || !cursor.TokenIs("in")) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatIn, cursor);
    return kZnParseError;
  }
  // The container expression must use up the line; anything left over is reported as a bad
  // expression.
  if (ZnScriptCursorParseExpression(cursor, false, false, &operand) != kZnParseNormal || !cursor.AtLineEnd()) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatExpression, cursor);
    return kZnParseError;
  }
  return kZnParseNormal;
}

// Chooses the form and reads its expressions, leaving the move to the next line to Parse. A
// "repeat" with nothing behind it is the forever form.
ZnParseStatus ZnRepeatStatement::ParseHeader(ZnScriptCursor& cursor) {
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseEndOfLine) {
    form = kZnRepeatFormForever;
    return kZnParseNormal;
  }
  if (status != kZnParseNormal) {
    if (status == kZnParseEndOfScript) Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatEndsOnLine, cursor);
    return kZnParseError;
  }
  const ZnKeywordEntry* entry = nullptr;
  // The word was not one of the repeat table, so it already belongs to the count expression and is
  // stepped back over before parsing. In "repeat 3 times", the 3 becomes the operand and "times"
  // is dropped with the rest of the line.
  if (cursor.LookupKeyword(kZnKeywordTableRepeat, &entry) != kZnParseNormal) {
    // "repeat" expression ["times"]: the count form.
    cursor.StepBack();
    form = kZnRepeatFormCount;
    if (ZnScriptCursorParseExpression(cursor, false, false, &operand) != kZnParseNormal) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatExpression, cursor);
      return kZnParseError;
    }
    return SkipRestOfLine(cursor);
  }
  switch (entry->id & 0xFFFF) {
    case kFormForever:
      form = kZnRepeatFormForever;
      return SkipRestOfLine(cursor);
    case kFormUntil:
    case kFormWhile:
      // Both forms keep their condition in operand; only the form tells Exec which answer ends the
      // loop.
      form = (entry->id & 0xFFFF) == kFormUntil ? kZnRepeatFormUntil : kZnRepeatFormWhile;
      if (ZnScriptCursorParseExpression(cursor, false, false, &operand) != kZnParseNormal || !cursor.AtLineEnd()) {
        Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatExpression, cursor);
        return kZnParseError;
      }
      return kZnParseNormal;
    case kFormWith:
      return ParseWith(cursor);
    case kFormFor: {
      status = cursor.NextToken(&type);
      if (status != kZnParseNormal) {
        if (status != kZnParseError)
          Znparseerrors->AddAtScriptCursor(
              status == kZnParseEndOfScript ? kZnParseErrorRepeatEndsAfterFor : kZnParseErrorRepeatNothing, cursor);
        return kZnParseError;
      }
      // Only "each" leads to ParseForEach. Any other token is stepped back over, so that "repeat
      // for 3 times" parses 3 as its count. Here "times" is skipped by name and the line must then
      // end.
      const ZnKeywordEntry* next = nullptr;
      if (cursor.LookupKeyword(kZnKeywordTableRepeat, &next) == kZnParseNormal && (next->id & 0xFFFF) == kFormEach)
        return ParseForEach(cursor);
      cursor.StepBack();
      form = kZnRepeatFormCount;
      if (ZnScriptCursorParseExpression(cursor, false, false, &operand) != kZnParseNormal) {
        Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatExpression, cursor);
        return kZnParseError;
      }
      cursor.SkipKeyword(kZnKeywordTableRepeat, kZnKeywordTypePlain, kFormTimes);
      if (!cursor.AtLineEnd()) {
        Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatExpression, cursor);
        return kZnParseError;
      }
      return kZnParseNormal;
    }
    default:
      // "each", "step" and "times" open no form.
      std::fputs("Repeat: ERROR bad control form\n", stderr);
      return kZnParseError;
  }
}

// The position is recorded first because RunBody and the loops copy this line and column back into
// the context while running.
ZnParseStatus ZnRepeatStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  // The guard lives until Parse returns, so it also covers the reading of the block, where nested
  // statements are parsed.
  ZnStatementNestingGuard guard;
  if (!guard.Admit(cursor, kZnParseErrorRepeatStatement)) return kZnParseError;
  if (ParseHeader(cursor) != kZnParseNormal) return kZnParseError;
  if (cursor.NextLine() == kZnParseEndOfScript) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatEndRepeat, cursor);
    return kZnParseError;
  }
  ZnStatementListBuilder list;
  const ZnKeywordEntry* entry = nullptr;
  if (ZnStatementBlockRead(cursor, kRepeatBlockErrors, list, &entry) != kZnParseNormal) return kZnParseError;
  // The block can also be closed by a control word other than "end"; for a repeat that is an
  // error.
  if (entry->type != kZnKeywordTypeEnd) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatKeyword, cursor);
    return kZnParseError;
  }
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal || !cursor.TokenIs("repeat")) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorRepeatEndRepeat, cursor);
    return kZnParseError;
  }
  // The list passes to the statement only after "end repeat" has been read in full; until then the
  // builder holds it.
  body = list.Take();
  return kZnParseNormal;
}

// Runs the body once and returns whether the loop goes on. *r_status is written only when the
// answer is false, and the caller then ends with that status. "exit repeat" becomes a normal
// status, so that it ends this loop and not an enclosing one; the global Znexittotop also stops a
// loop whose body ended normally.
bool ZnRepeatStatement::RunBody(ZnExecContext& context, int32_t* r_status) {
  int32_t status = ZnStatementListExecute(body, context, kZnExecErrorRepeatList);
  if (status == kZnExecStatusExitRepeat || (status == kZnExecStatusNormal && Znexittotop)) {
    *r_status = kZnExecStatusNormal;
    return false;
  }
  // "next repeat" counts as a finished pass. Every other status, an error for instance, ends the
  // loop and is handed on unchanged.
  if (status != kZnExecStatusNormal && status != kZnExecStatusNextRepeat) {
    *r_status = status;
    return false;
  }
  // The body's statements may have moved the position; it is set back so that an abort or a
  // debugger stop is placed at the repeat line.
  context.line = line;
  context.column = column;
  // This test comes after each pass that would go on, even with an empty body, and so lets the
  // user break a "repeat forever".
  if (ZnExecAbortKeyPressed()) {
    ZnExecContextThrow(context, kZnExecErrorRepeatAborted, nullptr);
    *r_status = kZnExecStatusError;
    return false;
  }
  if (ZnDebugIsActive()) {
    ZnDebugOnStatement(context, line, column);
    // The flag is read again because it may have been set while the debugger had control.
    if (Znexittotop) {
      *r_status = kZnExecStatusNormal;
      return false;
    }
  }
  return true;
}

// The count is evaluated once, before the first pass, so the body cannot change the number of
// passes. Zero or a negative count runs nothing and ends normally.
int32_t ZnRepeatStatement::ExecCount(ZnExecContext& context) {
  int32_t count = 0;
  if (!ZnExecContextEvalExprAsInteger(context, operand, kZnExecErrorRepeatValue, &count))
    return kZnExecStatusError;
  int32_t status = kZnExecStatusNormal;
  for (; count > 0; --count) {
    if (!RunBody(context, &status)) return status;
  }
  return kZnExecStatusNormal;
}

int32_t ZnRepeatStatement::ExecCondition(ZnExecContext& context, bool until) {
  int32_t status = kZnExecStatusNormal;
  for (;;) {
    // The position is set before each test so that an error in the condition is reported at the
    // repeat line.
    context.line = line;
    context.column = column;
    bool value = false;
    // A condition whose answer is at hand (i < 10) needs no value.
    if ((operand == nullptr || !operand->EvalAsReadyBool(context, &value)) &&
        !ZnExecContextEvalExprAsBool(context, operand, kZnExecErrorRepeatCondition, &value))
      return kZnExecStatusError;
    // One comparison serves both forms: "until" stops on true and "while" stops on false. The test
    // comes before the body, which may therefore not run at all.
    if (value == until) return kZnExecStatusNormal;
    if (!RunBody(context, &status)) return status;
  }
}

// The variable starts one increment before the start and is stepped just before each pass. For 1
// to 3 it is set to 0, the body sees 1, 2 and 3, and the test finds 3 >= 3 and stops with the
// variable at 3. For 5 to 3 it is set to 4, and 4 >= 3 ends the loop before any pass.
int32_t ZnRepeatStatement::ExecWith(ZnExecContext& context) {
  double increment = direction;
  if (step != nullptr) {
    if (!ZnExecContextEvalExprAsReal(context, step, kZnExecErrorRepeatStep, &increment))
      return kZnExecStatusError;
    // A zero increment would leave the variable where it is and never bring it to the bound, so it
    // is refused before the variable is touched.
    if (increment == 0.0) {
      ZnExecContextThrow(context, kZnExecErrorRepeatStep, nullptr);
      return kZnExecStatusError;
    }
  }
  double first = 0.0;
  if (!ZnExecContextEvalExprAsReal(context, start, kZnExecErrorRepeatBound, &first)) return kZnExecStatusError;
  if (!SetLoopNumber(context, variable, first - increment)) {
    ZnExecContextThrow(context, kZnExecErrorRepeatVariable, nullptr);
    return kZnExecStatusError;
  }
  // The end bound is evaluated once, after the variable has been set. An end expression that reads
  // the loop variable sees the start minus the increment, and changes made by the body do not move
  // the bound.
  double last = 0.0;
  if (!ZnExecContextEvalExprAsReal(context, operand, kZnExecErrorRepeatBound, &last)) return kZnExecStatusError;
  int32_t status = kZnExecStatusNormal;
  for (;;) {
    context.line = line;
    context.column = column;
    double value = 0.0;
    // The common case: the loop's own variable still holds its number; it
    // is stepped in place (and reaches the environment, as any store).
    ZnVariable* target = variable->EvalVariable(context);
    // The variable is looked up and its type checked on every pass, since the body may have stored
    // something else in it. A value that is no longer a plain double goes through the conversion
    // below.
    if (target != nullptr && target->value.type == kZnExecTypeDouble) {
      value = target->value.double_value;
      // The test uses the value before stepping, and its direction follows the sign of the
      // increment. For 3 down to 1 the variable starts at 4, the body sees 3, 2 and 1, and 1 <= 1
      // then stops. As the value comes from the variable, a body that sets it to the bound ends
      // the loop early.
      if (increment >= 0.0 ? value >= last : value <= last) return kZnExecStatusNormal;
      target->SetNumber(value + increment);
      target->Synchronize(context, true);
      if (!RunBody(context, &status)) return status;
      continue;
    }
    // The slower path takes the same steps in the same order, through the reference. A value that
    // cannot be read as a number stops the loop with an error.
    if (!GetLoopNumber(context, variable, &value)) {
      ZnExecContextThrow(context, kZnExecErrorRepeatVariable, nullptr);
      return kZnExecStatusError;
    }
    if (increment >= 0.0 ? value >= last : value <= last) return kZnExecStatusNormal;
    if (!SetLoopNumber(context, variable, value + increment)) {
      ZnExecContextThrow(context, kZnExecErrorRepeatVariable, nullptr);
      return kZnExecStatusError;
    }
    if (!RunBody(context, &status)) return status;
  }
}

// The container is evaluated once and turned into a walk that suits the unit; the loop then stores
// each chunk in the variable and runs the body. The operand is not evaluated again.
int32_t ZnRepeatStatement::ExecForEach(ZnExecContext& context) {
  ZnValueRef container = nullptr;
  if (!ZnExecContextEvalExprAsValue(context, operand, kZnExecErrorRepeatValue, &container))
    return kZnExecStatusError;

  // A value that does not convert runs nothing and adds no error.
  EachWalk* walk = nullptr;
  switch (each) {
    case kZnRepeatEachByte: {
      ZnDataRef data = nullptr;
      // A walk that was made owns the data from here on. If the conversion or the allocation
      // failed, no walk took it over and the reference is released here.
      if (ZnExecConvertToData(context, container, &data)) walk = new (std::nothrow) ByteWalk(data);
      if (walk == nullptr) ZnValueReleaseInline(data);
      break;
    }
    case kZnRepeatEachElement:
    case kZnRepeatEachKey: {
      ZnArrayRef array = nullptr;
      // Arrays are not converted from other types: a container that is not an array gives no walk
      // and so no passes. The array is retained for the walk because the container's own reference
      // is released below.
      if (ZnValueGetTypeCode(container) == kZnValueTypeCodeArray) array = ZnValueRetainInline(container);
      if (array != nullptr) walk = new (std::nothrow) ArrayWalk(array, each == kZnRepeatEachKey);
      if (walk == nullptr) ZnValueReleaseInline(array);
      break;
    }
    default: {
      ZnStringRef text = nullptr;
      if (ZnExecConvertToString(context, container, &text)) {
        ZnTextChunkIterator* iterator = ZnTextChunkIteratorCreate(context, text, ChunkTypeOf(each));
        if (iterator != nullptr) walk = new (std::nothrow) TextWalk(iterator);
        // Without a walk nobody owns the iterator, so it is deleted here. The local text
        // reference, unlike the data and the array above, is not handed to the walk and is
        // released in either case.
        if (walk == nullptr) delete iterator;
      }
      ZnValueReleaseInline(text);
      break;
    }
  }
  ZnValueReleaseInline(container);
  // A failed conversion may have left a pending error or a failed status behind; both are cleared
  // before the loop, or before returning without a pass.
  ZnExecDropPendingError();
  context.status = kZnExecStatusNormal;
  if (walk == nullptr) return kZnExecStatusNormal;

  int32_t status = kZnExecStatusNormal;
  for (;;) {
    ZnValueRef chunk = nullptr;
    bool last = false;
    bool failed = false;
    if (!walk->Next(&chunk, &last, &failed)) {
      if (failed) {
        ZnExecDropPendingError();
        status = kZnExecStatusError;
      } else if (each != kZnRepeatEachElement && each != kZnRepeatEachKey) {
        // Past the last chunk the variable is left empty.
        context.line = line;
        context.column = column;
        // Empty text or data gets here without a single pass and leaves the variable empty. After
        // an array walk the variable is left alone.
        if (!variable->SetValue(context, kZnEmptyString)) status = kZnExecStatusError;
      }
      break;
    }
    context.line = line;
    context.column = column;
    if (!variable->SetValue(context, chunk)) {
      ZnValueReleaseInline(chunk);
      status = kZnExecStatusError;
      break;
    }
    // The chunk's reference is kept across the body because the last chunk may have to be stored
    // once more. If the body leaves the loop, by "exit repeat" for instance, the variable keeps
    // what the body left in it.
    bool go_on = RunBody(context, &status);
    if (go_on && last) {
      // The body may have changed the variable: it ends holding the last
      // chunk.
      variable->SetValue(context, chunk);
      context.status = kZnExecStatusNormal;
    }
    ZnValueReleaseInline(chunk);
    if (!go_on) break;
    if (last) {
      status = kZnExecStatusNormal;
      break;
    }
  }
  // Every way out of the loop is a break, so the walk is deleted here; a return from inside the
  // loop would leak it.
  delete walk;
  return status;
}

void ZnRepeatStatement::Exec(ZnExecContext& context) {
  int32_t status = kZnExecStatusNormal;
  switch (form) {
    case kZnRepeatFormForever:
      // There is no condition here: only RunBody ends this loop, and it has then set the status.
      while (RunBody(context, &status)) {
      }
      break;
    case kZnRepeatFormUntil:
      status = ExecCondition(context, true);
      break;
    case kZnRepeatFormWhile:
      status = ExecCondition(context, false);
      break;
    case kZnRepeatFormWith:
      status = ExecWith(context);
      break;
    default:
      // Count and "for each" share this branch, told apart by whether a unit was set while
      // parsing.
      status = each == kZnRepeatEachNone ? ExecCount(context) : ExecForEach(context);
      break;
  }
  // The context's status is set last, from the loop's own result, so a status left by the last
  // body, such as that of "exit repeat", does not reach the enclosing list.
  context.status = status;
}
