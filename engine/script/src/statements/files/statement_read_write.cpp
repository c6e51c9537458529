// read, write and seek: files, drivers, processes, sockets and the standard
// streams.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/file_statements.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

// Parses and runs the read, write and seek statements. Registration ties each statement id to a
// factory function; Parse fills the new node with unevaluated operand expressions, and Exec
// evaluates them and picks a runtime operation by stream kind, position and condition. Exec relies
// on the operands Parse insisted on, so it may run only after a successful Parse. All three
// statements use ReadPosition to tell the end of a file from a number. A null from
// ZnStatementOperation means the error is already raised, so callers merely skip the call.
constexpr uint32_t kStatementIdRead = 85;
constexpr uint32_t kStatementIdSeek = 106;
constexpr uint32_t kStatementIdWrite = 133;

// Conditions of read (repeat-word ids).
constexpr uint32_t kConditionFor = 2;
// Besides the written "until", Parse stores this for a socket read that has only a "with" clause.
constexpr uint32_t kConditionUntil = 5;
constexpr uint32_t kConditionWith = 7;
constexpr uint32_t kUnitChar = 2;
// The timeout passed on when the statement has no time clause: 2 to the 32nd power, less one.
constexpr double kForever = 4294967295.0;

// Directions of seek (their words' ids).
constexpr uint32_t kSeekFrom = 5;
// Parse tells this apart from kSeekFrom, but Exec sends both to the same relative operation; only
// kSeekTo selects the absolute one.
constexpr uint32_t kSeekRelative = 10;
constexpr uint32_t kSeekTo = 11;

// The values are the numbers under which errors are reported, so they are fixed one by one and may
// coincide: 629 serves both the message of a read and every operand of a write.
enum : uint16_t {
  kParseErrorReadPosition = 305,
  kParseErrorReadCount = 306,
  kParseErrorReadMessage = 307,
  kParseErrorReadName = 308,
  kParseErrorReadNotAStream = 309,
  kParseErrorReadNoCondition = 310,
  kParseErrorReadFrom = 311,
  kParseErrorReadBadCondition = 312,
  kParseErrorReadNoStream = 313,
  kParseErrorReadTime = 449,
  kExecErrorReadName = 368,
  kExecErrorReadPosition = 471,
  kExecErrorReadCondition = 472,
  kExecErrorReadTimeout = 473,
  kExecErrorReadSentinel = 476,
  kExecErrorReadCount = 478,
  kExecErrorReadMessage = 629,
  kParseErrorWritePosition = 453,
  kParseErrorWriteText = 454,
  kParseErrorWriteName = 455,
  kParseErrorWriteNotAStream = 456,
  kParseErrorWriteTo = 457,
  kParseErrorWriteNoStream = 458,
  kExecErrorWrite = 629,
  kParseErrorSeekName = 358,
  kParseErrorSeekNotFile = 359,
  kParseErrorSeekPosition = 360,
  kParseErrorSeekNoIn = 361,
  kParseErrorSeekNoWord = 362,
  kParseErrorSeekNoWordAfterIn = 363,
  kParseErrorSeekDirection = 357,
  kExecErrorSeekName = 521,
  kExecErrorSeekPosition = 522,
};

// Where a position names: the end ("eof" or the end-of-file character), a
// number, or neither.
enum class Position { kEnd, kNumber, kInvalid };

// Sets r_number only when the answer is kNumber, so callers start it at 0 and look at the answer
// first. Never raises an error itself: each caller decides what an invalid position means, a
// result text for read and write or a thrown error for seek.
Position ReadPosition(ZnExecContext& context, ZnStringRef text, double* r_number) {
  // The end is tested before the conversion, because "eof" is no number and would come out as
  // invalid. "EOF" matches too, as case is ignored.
  if (ZnStringIsEqualToCString(text, "eof", kZnStringOptionCaseless) ||
      (ZnStringGetLength(text) == 1 && ZnStringGetCharAtIndex(text, 0) == 4))
    return Position::kEnd;
  if (ZnExecConvertToReal(context, text, r_number)) return Position::kNumber;
  // A failed conversion may leave an error pending. It is dropped here, or it would surface later
  // although the caller handles kInvalid in its own way.
  ZnExecDropPendingError();
  return Position::kInvalid;
}

// Holds one read: a source, an optional position, then a "for", "until" or "with" condition with
// an optional timeout and message. Parse settles the condition and Exec branches on it to ReadFor
// or ReadUntil, which then branch on the stream kind.
class ZnReadStatement : public ZnStatement {
 public:
  // The node owns its expressions. Those that Parse never reached are still null, which delete
  // accepts, so a half-parsed node can be destroyed as well.
  ~ZnReadStatement() override {
    delete name_;
    delete count_;
    delete timeout_;
    delete position_;
    delete message_;
  }

  // Clauses are read in a fixed order, and the first that fails ends the parse with its own error
  // code. Expressions read up to then stay in the fields for the destructor.
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (!ZnStatementSkipWord(cursor, "from")) return ZnStatementFail(cursor, kParseErrorReadFrom);
    uint32_t type = 0;
    // The keyword lookup below works on the token read here, so the two calls must stay in this
    // order.
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord)
      return ZnStatementFail(cursor, kParseErrorReadNoStream);
    const ZnKeywordEntry* entry = nullptr;
    if (cursor.LookupKeyword(kZnKeywordTableOpenTarget, &entry) != kZnParseNormal)
      return ZnStatementFail(cursor, kParseErrorReadNotAStream);
    // Only the low 16 bits of the id name the kind. The same mask is applied to every table id
    // kept in this file, and the constants are compared with the masked value.
    kind_ = entry->id & 0xFFFF;
    // Standard input is the one source without a name. name_ stays null for it, and Exec must not
    // evaluate it.
    if (kind_ != kZnStreamKindStdin && !ZnStatementParseExpression(cursor, kParseErrorReadName, &name_))
      return kZnParseError;
    // The clause is accepted for every kind, but only files and drivers consult position_ later.
    if (ZnStatementSkipWord(cursor, "at") && !ZnStatementParseExpression(cursor, kParseErrorReadPosition, &position_))
      return kZnParseError;
    // Running out of tokens and finding a word that is no condition are reported as different
    // errors, hence two separate checks.
    if (cursor.NextToken(&type) != kZnParseNormal) return ZnStatementFail(cursor, kParseErrorReadNoCondition);
    if (type != kZnTokenWord || cursor.LookupKeyword(kZnKeywordTableRepeat, &entry) != kZnParseNormal)
      return ZnStatementFail(cursor, kParseErrorReadBadCondition);
    condition_ = entry->id & 0xFFFF;
    // The short form, such as "read from socket s with message m", carries neither count nor
    // terminator nor timeout, so it returns before those clauses are read.
    if (condition_ == kConditionWith) {
      ZnStatementSkipWord(cursor, "message");
      if (!ZnStatementParseExpression(cursor, kParseErrorReadMessage, &message_)) return kZnParseError;
      // For a socket the form becomes "until" with count_ still null, so Exec passes a null
      // sentinel. For other kinds it stays "with", which Exec answers with an error.
      condition_ = kind_ == kZnStreamKindSocket ? kConditionUntil : kConditionWith;
      return kZnParseNormal;
    }
    // SkipWord restores the cursor when it fails, so both spellings can be tried in turn and an
    // ordinary expression is still read from its first token.
    if (ZnStatementSkipWord(cursor, "no") || ZnStatementSkipWord(cursor, "not")) {
      // "until no ..." and the like read no count nor terminator.
      if (!cursor.AtLineEnd()) cursor.NextToken(&type);
    } else if (!ZnStatementParseExpression(cursor, kParseErrorReadCount, &count_)) {
      return kZnParseError;
    }
    // Only a count has a unit: "for 3 lines" takes the unit from the table, while "for 3" keeps
    // kUnitChar. A word that is no unit is left for the time clause.
    if (condition_ == kConditionFor) {
      const ZnKeywordEntry* unit = ZnStatementNextKeyword(cursor, kZnKeywordTableUnit);
      if (unit != nullptr) unit_ = unit->id & 0xFFFF;
    }
    // Has to come after the unit, since "for 10 chars in 5 seconds" names the count's unit before
    // the delay. Without "in", timeout_ stays null and time_unit_ stays 0.
    if (!ZnStatementParseTimeClause(cursor, kParseErrorReadTime, &timeout_, &time_unit_)) return kZnParseError;
    // The word "message" may be left out here, just as in the short form above.
    if (ZnStatementSkipWord(cursor, "with")) {
      ZnStatementSkipWord(cursor, "message");
      if (!ZnStatementParseExpression(cursor, kParseErrorReadMessage, &message_)) return kZnParseError;
    }
    return kZnParseNormal;
  }

  // Evaluates what does not depend on the stream kind, then hands over to ReadFor or ReadUntil.
  // The name and sentinel belong to this method and are released here, so the helpers must not
  // release them.
  void Exec(ZnExecContext& context) override {
    double timeout = kForever;
    // A null timeout_ yields kForever. When the evaluation fails, the statement ends before the
    // result is cleared.
    if (!ZnExecContextEvalOptionalExprAsReal(context, timeout_, kForever, kExecErrorReadTimeout, &timeout)) return;
    // Cleared before any reading, so that a text found in the result afterwards does not stem from
    // an earlier statement.
    ZnResultClear();
    ZnNameRef name = nullptr;
    // For standard input the evaluation is skipped and name stays null; the release at the end has
    // to accept that.
    if (kind_ != kZnStreamKindStdin && !ZnExecContextEvalExprAsName(context, name_, kExecErrorReadName, &name)) return;
    if (condition_ == kConditionFor) {
      uint32_t count = 0;
      // The count must evaluate to an unsigned integer, otherwise nothing is read and only the
      // name is left to release.
      if (ZnExecContextEvalExprAsUnsignedInteger(context, count_, kExecErrorReadCount, &count))
        ReadFor(context, name, count, timeout);
    } else if (condition_ == kConditionUntil) {
      ZnStringRef sentinel = nullptr;
      // A missing count_ is allowed here and gives a null sentinel, as after "until no ..." or a
      // socket's "with message". The null is passed on as it is.
      if (ZnExecContextEvalOptionalExprAsNullableString(context, count_, kExecErrorReadSentinel, &sentinel))
        ReadUntil(context, name, sentinel, timeout);
      ZnValueReleaseInline(sentinel);
    } else {
      // Reached, for example, by "with message" on a file, where Parse left the condition as
      // "with".
      ZnExecContextThrow(context, kExecErrorReadCondition, nullptr);
    }
    ZnValueReleaseInline(name);
  }

 private:
  using FileFor = void (*)(ZnExecContext&, bool, ZnNameRef, uint32_t, uint32_t, double, uint32_t);
  using FileAtFor = void (*)(ZnExecContext&, bool, ZnNameRef, int64_t, uint32_t, uint32_t, double, uint32_t);
  using FileUntil = void (*)(ZnExecContext&, bool, ZnNameRef, ZnStringRef, double, uint32_t);
  using FileAtUntil = void (*)(ZnExecContext&, bool, ZnNameRef, int64_t, ZnStringRef, double, uint32_t);
  using ProcessFor = void (*)(ZnExecContext&, ZnNameRef, uint32_t, uint32_t, double, uint32_t);
  using ProcessUntil = void (*)(ZnExecContext&, ZnNameRef, ZnStringRef, double, uint32_t);
  using StdinFor = void (*)(ZnExecContext&, uint32_t, uint32_t, double, uint32_t);
  using StdinUntil = void (*)(ZnExecContext&, ZnStringRef, double, uint32_t);
  using SocketFor = void (*)(ZnExecContext&, ZnNameRef, uint32_t, uint32_t, ZnNameRef);
  using SocketUntil = void (*)(ZnExecContext&, ZnNameRef, ZnStringRef, ZnNameRef);

  // Files and drivers share their read operations, which tell the two apart by a bool argument.
  bool IsFileOrDriver() const { return kind_ == kZnStreamKindFile || kind_ == kZnStreamKindDriver; }

  // The position clause: the end, a 1-based byte position (as an offset
  // from the start) or a negative offset from the end. False when it
  // named none of them (the result says so) or did not evaluate.
  bool EvalPosition(ZnExecContext& context, Position* r_position, int64_t* r_offset) {
    // r_offset is written only for numbers. For kEnd it keeps the caller's value, so callers must
    // test the position before they use the offset.
    ZnStringRef text = nullptr;
    if (!ZnExecContextEvalExprAsString(context, position_, kExecErrorReadPosition, &text)) return false;
    double number = 0;
    *r_position = ReadPosition(context, text, &number);
    ZnValueReleaseInline(text);
    // Negative numbers keep their value: "-10" gives the offset -10, and the sign later selects
    // the operation that counts from the end.
    if (*r_position == Position::kNumber && number < 0) {
      *r_offset = static_cast<int64_t>(number);
      return true;
    }
    // Turns the 1-based position into an offset: "1" gives 0 and "5" gives 4. The fraction is cut
    // off first, so "5.7" gives 4 too.
    if (*r_position == Position::kNumber && number >= 1) {
      *r_offset = static_cast<int64_t>(number) - 1;
      return true;
    }
    if (*r_position == Position::kEnd) return true;
    // Reached by text that is no position and also by "0", which is neither negative nor at least
    // 1. Nothing is thrown: the script goes on and can look at the result.
    ZnResultSetToCString("error seeking in file");
    return false;
  }

  // A statement without a message succeeds with a null name, so false means only that the
  // evaluation failed.
  bool EvalMessage(ZnExecContext& context, ZnNameRef* r_message) {
    return ZnExecContextEvalOptionalExprAsNullableName(context, message_, kExecErrorReadMessage, r_message);
  }

  // Picks the operation for a counted read by stream kind and, for files and drivers, by position.
  // Each signature has its own function type, and that type must match the operation registered
  // under the method name, as the lookup goes by name alone.
  void ReadFor(ZnExecContext& context, ZnNameRef name, uint32_t count, double timeout) {
    if (IsFileOrDriver()) {
      bool driver = kind_ == kZnStreamKindDriver;
      // Without an "at" clause no position is passed at all, which is a different operation from
      // reading at offset 0.
      if (position_ == nullptr) {
        FileFor read = ZnStatementOperation<FileFor>(context, "read", "Files.ReadFromFileOrDriverFor");
        if (read != nullptr) read(context, driver, name, count, unit_, timeout, time_unit_);
        return;
      }
      Position position;
      int64_t offset = 0;
      if (!EvalPosition(context, &position, &offset)) return;
      // Must be tested before the offset is used, which is still 0 here. This operation takes no
      // offset, so it has the same function type as the plain read.
      if (position == Position::kEnd) {
        FileFor read = ZnStatementOperation<FileFor>(context, "read", "Files.ReadFromFileOrDriverAtEndForLegacy");
        if (read != nullptr) read(context, driver, name, count, unit_, timeout, time_unit_);
        return;
      }
      // The sign of the offset picks the end it counts from: "at -10" calls the AtEnd method with
      // -10, "at 1" the other with 0.
      const char* method = offset < 0 ? "Files.ReadFromFileOrDriverAtEndFor" : "Files.ReadFromFileOrDriverAtFor";
      FileAtFor read = ZnStatementOperation<FileAtFor>(context, "read", method);
      if (read != nullptr) read(context, driver, name, offset, count, unit_, timeout, time_unit_);
    } else if (kind_ == kZnStreamKindProcess) {
      // From here on position_ plays no part: streams other than files and drivers are read
      // without one.
      ProcessFor read = ZnStatementOperation<ProcessFor>(context, "read", "Files.ReadFromProcessFor");
      if (read != nullptr) read(context, name, count, unit_, timeout, time_unit_);
    } else if (kind_ == kZnStreamKindStdin) {
      StdinFor read = ZnStatementOperation<StdinFor>(context, "read", "Files.ReadFromStdinFor");
      if (read != nullptr) read(context, count, unit_, timeout, time_unit_);
    } else if (kind_ == kZnStreamKindSocket) {
      // Sockets take a message in place of the timeout and its unit. The message is evaluated only
      // on this branch, so a fault in it cannot stop a read from another kind.
      ZnNameRef message = nullptr;
      if (!EvalMessage(context, &message)) return;
      SocketFor read = ZnStatementOperation<SocketFor>(context, "read", "Network.ReadFromSocketFor");
      // The message may be null here, when the statement has none.
      if (read != nullptr) read(context, name, count, unit_, message);
      ZnValueReleaseInline(message);
    }
  }

  // The counterpart of ReadFor for terminated reads, with the same choices in the same order. It
  // takes a sentinel where the other takes count and unit; the sentinel may be null and stays the
  // property of Exec.
  void ReadUntil(ZnExecContext& context, ZnNameRef name, ZnStringRef sentinel, double timeout) {
    if (IsFileOrDriver()) {
      bool driver = kind_ == kZnStreamKindDriver;
      if (position_ == nullptr) {
        FileUntil read = ZnStatementOperation<FileUntil>(context, "read", "Files.ReadFromFileOrDriverUntil");
        if (read != nullptr) read(context, driver, name, sentinel, timeout, time_unit_);
        return;
      }
      Position position;
      int64_t offset = 0;
      if (!EvalPosition(context, &position, &offset)) return;
      // As in ReadFor, the end is handled before the offset is looked at, by an operation that
      // takes none.
      if (position == Position::kEnd) {
        FileUntil read =
            ZnStatementOperation<FileUntil>(context, "read", "Files.ReadFromFileOrDriverAtEndUntilLegacy");
        if (read != nullptr) read(context, driver, name, sentinel, timeout, time_unit_);
        return;
      }
      // A negative offset selects the method that counts from the end and is passed on with its
      // sign.
      const char* method = offset < 0 ? "Files.ReadFromFileOrDriverAtEndUntil" : "Files.ReadFromFileOrDriverAtUntil";
      FileAtUntil read = ZnStatementOperation<FileAtUntil>(context, "read", method);
      if (read != nullptr) read(context, driver, name, offset, sentinel, timeout, time_unit_);
    } else if (kind_ == kZnStreamKindProcess) {
      ProcessUntil read = ZnStatementOperation<ProcessUntil>(context, "read", "Files.ReadFromProcessUntil");
      if (read != nullptr) read(context, name, sentinel, timeout, time_unit_);
    } else if (kind_ == kZnStreamKindStdin) {
      StdinUntil read = ZnStatementOperation<StdinUntil>(context, "read", "Files.ReadFromStdinUntil");
      if (read != nullptr) read(context, sentinel, timeout, time_unit_);
    } else if (kind_ == kZnStreamKindSocket) {
      // Evaluated and released here rather than in Exec, since no other kind uses it.
      ZnNameRef message = nullptr;
      if (!EvalMessage(context, &message)) return;
      SocketUntil read = ZnStatementOperation<SocketUntil>(context, "read", "Network.ReadFromSocketUntil");
      if (read != nullptr) read(context, name, sentinel, message);
      ZnValueReleaseInline(message);
    }
  }

  uint32_t kind_ = 0;
  ZnExpression* name_ = nullptr;
  uint32_t condition_ = 0;
  // Serves two conditions: the number of units for "for", the terminator for "until". Null when
  // the condition was negated or is a bare "with".
  ZnExpression* count_ = nullptr;
  uint32_t unit_ = kUnitChar;
  ZnExpression* timeout_ = nullptr;
  // Stays 0 without a time clause, in which case the timeout is kForever.
  uint32_t time_unit_ = 0;
  ZnExpression* position_ = nullptr;
  ZnExpression* message_ = nullptr;
};

// Holds one write: the data, a target, then either a position or a message, and a unit. Standard
// streams get the data as a value, all other targets as a string.
class ZnWriteStatement : public ZnStatement {
 public:
  ~ZnWriteStatement() override {
    delete text_;
    delete name_;
    delete position_;
    delete message_;
  }

  // Reads the data first and the target after "to". The clauses behind the target are optional, so
  // each is tried and the cursor put back when it is absent.
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (!ZnStatementParseExpression(cursor, kParseErrorWriteText, &text_)) return kZnParseError;
    if (!ZnStatementSkipWord(cursor, "to")) return ZnStatementFail(cursor, kParseErrorWriteTo);
    uint32_t type = 0;
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord)
      return ZnStatementFail(cursor, kParseErrorWriteNoStream);
    const ZnKeywordEntry* entry = nullptr;
    if (cursor.LookupKeyword(kZnKeywordTableOpenTarget, &entry) != kZnParseNormal)
      return ZnStatementFail(cursor, kParseErrorWriteNotAStream);
    kind_ = entry->id & 0xFFFF;
    // The two standard output streams have no name, so name_ stays null, and Exec handles them
    // before it evaluates any name.
    if (kind_ != kZnStreamKindStderr && kind_ != kZnStreamKindStdout &&
        !ZnStatementParseExpression(cursor, kParseErrorWriteName, &name_))
      return kZnParseError;
    if (ZnStatementSkipWord(cursor, "at")) {
      if (!ZnStatementParseExpression(cursor, kParseErrorWritePosition, &position_)) return kZnParseError;
    } else {
      // "with" is consumed before the next word shows whether it introduces a message. The saved
      // cursor allows giving it back, so that whatever follows can still read it.
      ZnScriptCursor before(cursor);
      if (ZnStatementSkipWord(cursor, "with")) {
        if (ZnStatementSkipWord(cursor, "message") || ZnStatementSkipWord(cursor, "msg") ||
            ZnStatementSkipWord(cursor, "box")) {
          if (!ZnStatementParseExpression(cursor, kParseErrorWritePosition, &message_)) return kZnParseError;
        } else {
          cursor = before;
        }
      }
    }
    // "as int2", "in bytes" and the like: a preposition and a unit word.
    ZnScriptCursor before(cursor);
    // The factor table holds more than prepositions, so a word found in it may be consumed
    // wrongly. The type check below decides, and otherwise the cursor goes back.
    const ZnKeywordEntry* preposition = ZnStatementNextKeyword(cursor, kZnKeywordTableFactor);
    if (preposition != nullptr &&
        (preposition->type == kZnKeywordTypePreposition || preposition->type == kZnKeywordTypeIn)) {
      const ZnKeywordEntry* unit = ZnStatementNextKeyword(cursor, kZnKeywordTableUnit);
      // "as int2" replaces the default unit by the table's id; when no unit word follows,
      // kUnitChar remains.
      if (unit != nullptr) unit_ = unit->id & 0xFFFF;
    } else {
      cursor = before;
    }
    return kZnParseNormal;
  }

  // Standard streams are served first and return early. For the rest, text and name are evaluated
  // once here, and both are released at the end on every path.
  void Exec(ZnExecContext& context) override {
    ZnResultClear();
    using Standard = void (*)(ZnExecContext&, ZnValueRef, uint32_t);
    if (kind_ == kZnStreamKindStdout || kind_ == kZnStreamKindStderr) {
      // Data goes to the standard streams as its bytes.
      ZnValueRef value = nullptr;
      // Evaluated as a value rather than a string, so that binary data is not converted on its way
      // out.
      if (!ZnExecContextEvalExprAsValue(context, text_, kExecErrorWrite, &value)) return;
      const char* method = kind_ == kZnStreamKindStdout ? "Files.WriteToStdout" : "Files.WriteToStderr";
      Standard write = ZnStatementOperation<Standard>(context, "write", method);
      if (write != nullptr) write(context, value, unit_);
      ZnValueReleaseInline(value);
      return;
    }
    ZnStringRef text = nullptr;
    ZnNameRef name = nullptr;
    // The name is evaluated only if the text succeeded. Either may still be null at the releases
    // below.
    if (ZnExecContextEvalExprAsString(context, text_, kExecErrorWrite, &text) &&
        ZnExecContextEvalExprAsName(context, name_, kExecErrorWrite, &name)) {
      if (kind_ == kZnStreamKindFile || kind_ == kZnStreamKindDriver) {
        WriteFileOrDriver(context, name, text);
      } else if (kind_ == kZnStreamKindProcess) {
        using Write = void (*)(ZnExecContext&, ZnNameRef, ZnStringRef, uint32_t);
        // This function type is the same as the one in WriteFileOrDriver, so both share one cached
        // lookup, which is renewed whenever the method name changes.
        Write write = ZnStatementOperation<Write>(context, "write", "Files.WriteToProcess");
        if (write != nullptr) write(context, name, text, unit_);
      } else if (kind_ == kZnStreamKindSocket) {
        ZnNameRef message = nullptr;
        // Without a "with message" clause this succeeds and passes a null message.
        if (ZnExecContextEvalOptionalExprAsNullableName(context, message_, kExecErrorWrite, &message)) {
          using Write = void (*)(ZnExecContext&, ZnNameRef, ZnStringRef, ZnNameRef);
          Write write = ZnStatementOperation<Write>(context, "write", "Network.WriteToSocket");
          if (write != nullptr) write(context, name, text, message);
        }
        ZnValueReleaseInline(message);
      }
    }
    ZnValueReleaseInline(name);
    ZnValueReleaseInline(text);
  }

 private:
  // Chooses among plain, at-end and positioned writes. Unlike the read operations, these get no
  // driver flag. Name and text stay with the caller.
  void WriteFileOrDriver(ZnExecContext& context, ZnNameRef name, ZnStringRef text) {
    using Write = void (*)(ZnExecContext&, ZnNameRef, ZnStringRef, uint32_t);
    if (position_ == nullptr) {
      Write write = ZnStatementOperation<Write>(context, "write", "Files.WriteToFileOrDriver");
      if (write != nullptr) write(context, name, text, unit_);
      return;
    }
    ZnStringRef where = nullptr;
    if (!ZnExecContextEvalExprAsString(context, position_, kExecErrorWrite, &where)) return;
    double number = 0;
    Position position = ReadPosition(context, where, &number);
    // The number has been extracted by now, so the text can go before the branches and needs no
    // release in each.
    ZnValueReleaseInline(where);
    if (position == Position::kEnd) {
      Write write = ZnStatementOperation<Write>(context, "write", "Files.WriteToFileOrDriverAtEndLegacy");
      if (write != nullptr) write(context, name, text, unit_);
    } else if (position == Position::kNumber) {
      // A byte offset: 0 is the first byte, below 0 counts from the end.
      using WriteAt = void (*)(ZnExecContext&, ZnNameRef, ZnStringRef, uint32_t, int64_t);
      WriteAt write = ZnStatementOperation<WriteAt>(context, "write", "Files.WriteToFileOrDriverAt");
      // The number is passed on without the subtraction that EvalPosition makes for read: "0"
      // gives 0 and "-10" gives -10. The cast cuts fractions towards zero, so "3.9" gives 3.
      if (write != nullptr) write(context, name, text, unit_, static_cast<int64_t>(number));
    } else {
      // Reported through the result, as for read, so the script carries on.
      ZnResultSetToCString("error seeking in file");
    }
  }

  ZnExpression* text_ = nullptr;
  uint32_t kind_ = 0;
  ZnExpression* name_ = nullptr;
  uint32_t unit_ = kUnitChar;
  ZnExpression* position_ = nullptr;
  ZnExpression* message_ = nullptr;
};

// Holds one seek within a file: a direction, a position and the file's name. Drivers and other
// streams are not accepted.
class ZnSeekStatement : public ZnStatement {
 public:
  ~ZnSeekStatement() override {
    delete position_;
    delete name_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    uint32_t type = 0;
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord)
      return ZnStatementFail(cursor, kParseErrorSeekNoWord);
    // TokenIs looks at the token just read, so the three tests can follow one another without
    // moving the cursor.
    if (cursor.TokenIs("to")) {
      direction_ = kSeekTo;
    } else if (cursor.TokenIs("relative")) {
      direction_ = kSeekRelative;
    } else if (cursor.TokenIs("from")) {
      direction_ = kSeekFrom;
    } else {
      return ZnStatementFail(cursor, kParseErrorSeekDirection);
    }
    if (!ZnStatementParseExpression(cursor, kParseErrorSeekPosition, &position_)) return kZnParseError;
    if (!ZnStatementSkipWord(cursor, "in")) return ZnStatementFail(cursor, kParseErrorSeekNoIn);
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord)
      return ZnStatementFail(cursor, kParseErrorSeekNoWordAfterIn);
    // The word is compared directly instead of through the table of open targets, so any other
    // stream kind is a parse error.
    if (!cursor.TokenIs("file")) return ZnStatementFail(cursor, kParseErrorSeekNotFile);
    return ZnStatementParseExpression(cursor, kParseErrorSeekName, &name_) ? kZnParseNormal : kZnParseError;
  }

  // Does not clear the result itself. The name is held from the first evaluation on, so each later
  // way out has to release it.
  void Exec(ZnExecContext& context) override {
    ZnNameRef name = nullptr;
    if (!ZnExecContextEvalExprAsName(context, name_, kExecErrorSeekName, &name)) return;
    ZnStringRef text = nullptr;
    if (!ZnExecContextEvalExprAsString(context, position_, 0, &text)) {
      ZnValueReleaseInline(name);
      return;
    }
    double number = 0;
    Position position = ReadPosition(context, text, &number);
    ZnValueReleaseInline(text);
    using Seek = void (*)(ZnExecContext&, ZnNameRef, int64_t);
    // The end overrides the direction: "to eof" and "relative eof" call the same operation, which
    // takes no offset.
    if (position == Position::kEnd) {
      using SeekEnd = void (*)(ZnExecContext&, ZnNameRef);
      SeekEnd seek = ZnStatementOperation<SeekEnd>(context, "seek", "Files.SeekToEofInFileLegacy");
      if (seek != nullptr) seek(context, name);
    } else if (position == Position::kNumber) {
      // With "to 100" the absolute operation gets 100; with "relative -5" or "from -5" the
      // relative one gets -5.
      const char* method = direction_ == kSeekTo ? "Files.SeekAbsoluteInFile" : "Files.SeekRelativeInFile";
      Seek seek = ZnStatementOperation<Seek>(context, "seek", method);
      if (seek != nullptr) seek(context, name, static_cast<int64_t>(number));
    } else {
      // Here an invalid position is thrown as an error, whereas read and write put a text in the
      // result.
      ZnExecContextThrow(context, kExecErrorSeekPosition, nullptr);
    }
    ZnValueReleaseInline(name);
  }

 private:
  uint32_t direction_ = 0;
  ZnExpression* position_ = nullptr;
  ZnExpression* name_ = nullptr;
};

// The nothrow form makes a failed allocation come back as null instead of an exception. The id
// argument goes unused, since each function makes one type only.
ZnStatement* NewRead(uint32_t) { return new (std::nothrow) ZnReadStatement(); }
ZnStatement* NewWrite(uint32_t) { return new (std::nothrow) ZnWriteStatement(); }
ZnStatement* NewSeek(uint32_t) { return new (std::nothrow) ZnSeekStatement(); }

}  // namespace

// Each id must be paired with the function that makes its node, because the factory has nothing
// else to go by.
void ZnReadWriteStatementsRegister() {
  ZnStatementFactoryRegister(kStatementIdRead, NewRead);
  ZnStatementFactoryRegister(kStatementIdWrite, NewWrite);
  ZnStatementFactoryRegister(kStatementIdSeek, NewSeek);
}
