// start, stop, library and release: library stacks and fonts in use, and the
// editing, moving, playing and recording modes.
#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "messages/message_statement_support.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/message_statements.h"
#include "script/runtime_binding.h"
#include "script/secure_mode.h"

namespace {

using ObjectCode = void (*)(ZnExecContext&, ZnObjectBase*);
using TextCode = void (*)(ZnExecContext&, ZnStringRef);
using FontCode = void (*)(ZnExecContext&, ZnStringRef, bool);
using PlainCode = void (*)(ZnExecContext&);

// Compared with what GetType returns. Start chooses its operation by these types, while stop
// mostly uses them to refuse an object.
constexpr uint32_t kTypeStack = 41;
constexpr uint32_t kTypeGroup = 48;
constexpr uint32_t kTypePlayer = 53;

ZnParseStatus Fail(ZnScriptCursor& cursor, uint16_t error) {
  Znparseerrors->AddAtScriptCursor(error, cursor);
  return kZnParseError;
}

// What follows "using": a stack chunk, "font file" path ["globally"], or a
// stack name.
ZnParseStatus ParseUsing(ZnScriptCursor& cursor, ZnChunk** r_object, ZnExpression** r_name,
                         ZnExpression** r_font, bool* r_globally) {
  // The first token is read only to choose the form. Unless it is "font", the copy puts it back
  // for the parser of that form.
  ZnScriptCursor before(cursor);
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  if (status != kZnParseNormal) return Fail(cursor, kZnParseErrorStartUsing);
  // Only these three words lead to an object chunk. Anything else but "font" is evaluated as a
  // stack name, so start using "Tools" leaves r_object null and fills r_name.
  if (type == kZnTokenWord && (cursor.TokenIs("stack") || cursor.TokenIs("this") || cursor.TokenIs("current"))) {
    cursor = before;
    *r_object = ZnParseObjectChunk(cursor, kZnParseErrorStartUsing);
    return *r_object != nullptr ? kZnParseNormal : kZnParseError;
  }
  if (type == kZnTokenWord && cursor.TokenIs("font")) {
    // After "font" there is no way back to a stack name: a missing "file" or path is an error.
    if (!ZnSkipWord(cursor, "file") || !ZnScriptCursorParseExpressionOrNothing(cursor, false, true, r_font))
      return Fail(cursor, kZnParseErrorStartUsing);
    // The caller passes null when its statement has no such option, and then "globally" is not
    // read at all.
    if (r_globally != nullptr) *r_globally = ZnSkipWord(cursor, "globally");
    return kZnParseNormal;
  }
  cursor = before;
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, true, r_name)) return Fail(cursor, kZnParseErrorStartUsing);
  return kZnParseNormal;
}

// Calls the operation of the statement when it is bound.
template <typename Code, typename... Arguments>
void Run(ZnExecContext& context, ZnMethodLookup& lookup, const char* word, const char* method,
         Arguments... arguments) {
  // The lookup comes from the caller because one instance of this template serves several methods.
  // A static in here would be shared, for example, by Text.StopUsingFont and
  // Engine.StopUsingStackByName, which have the same code type.
  Code code = ZnRuntimeOperation<Code>(context, lookup, word, method);
  if (code != nullptr) code(context, arguments...);
}

// The font file of "start using font" or "stop using font": refused while
// disk access is forbidden.
bool EvalFontFile(ZnExecContext& context, ZnExpression* font, ZnStringRef* r_path) {
  // The mode is checked before the path is evaluated, so a refused statement does not run the
  // expression. r_path then keeps the null it came with, which the caller still releases.
  if (!ZnSecureModeIsOff()) {
    ZnExecContextThrow(context, kZnErrorSecureDisk, nullptr);
    return false;
  }
  return ZnExecContextEvalExprAsString(context, font, kZnExecErrorFontFile, r_path);
}

}  // namespace

// ParseUsing fills one of the three at most, and the rest are null.
ZnStartStatement::~ZnStartStatement() {
  delete object_;
  delete stack_name_;
  delete font_file_;
}

// Reads the word after "start" into word_, then what that word needs. The library form has no such
// word and goes on with the word_ it already has.
ZnParseStatus ZnStartStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (!library_) {
    const ZnKeywordEntry* entry = nullptr;
    ZnScriptCursor before(cursor);
    ZnParseStatus status = ZnReadKeywordRow(cursor, kZnKeywordTableStartStop, &entry);
    if (status == kZnParseError) return kZnParseError;
    // Nothing after "start" is reported separately from a word the table does not know.
    if (status == kZnParseEndOfLine || status == kZnParseEndOfScript) return Fail(cursor, kZnParseErrorStartNoWord);
    if (status != kZnParseNormal) {
      // ZnReadKeywordRow gave the unknown word back. Reading it again moves the cursor, and with
      // it the place of the error, past that word.
      uint32_t type = 0;
      cursor.NextToken(&type);
      return Fail(cursor, kZnParseErrorStartWord);
    }
    word_ = entry->id;
    // "player" and "me" belong to the object chunk.
    if (word_ == kZnStartWordPlayer) cursor = before;
  }
  switch (word_) {
    case kZnStartWordUsing:
      return ParseUsing(cursor, &object_, &stack_name_, &font_file_, &globally_);
    // Accepted here without an operand. Exec refuses it, so the error comes only when the
    // statement runs.
    case kZnStartWordSession:
      return kZnParseNormal;
    // Every other word needs an object. Whether the object suits is decided in Exec, because its
    // type is unknown until the chunk is resolved.
    default:
      object_ = ZnParseObjectChunk(cursor, kZnParseErrorStartUsing);
      return object_ != nullptr ? kZnParseNormal : kZnParseError;
  }
}

// Tests the forms from the most special to the general one: session, font file, stack name, then
// object. Each of the first three returns, so the rest can rely on object_.
void ZnStartStatement::Exec(ZnExecContext& context) {
  // Shared by all start and library statements, with one slot for each method. An operation added
  // here needs a slot of its own, and the array must grow with it.
  static ZnMethodLookup lookups[5];
  const char* word = library_ ? "library" : "start";
  if (word_ == kZnStartWordSession) {
    ZnExecContextThrow(context, kZnExecErrorSession, nullptr);
    return;
  }
  if (font_file_ != nullptr) {
    ZnStringRef path = nullptr;
    if (EvalFontFile(context, font_file_, &path))
      Run<FontCode>(context, lookups[0], word, "Text.StartUsingFont", path, globally_);
    ZnValueReleaseInline(path);
    return;
  }
  if (stack_name_ != nullptr) {
    ZnStringRef name = nullptr;
    if (ZnExecContextEvalExprAsString(context, stack_name_, kZnExecErrorStartStack, &name))
      Run<TextCode>(context, lookups[1], word, "Engine.StartUsingStackByName", name);
    ZnValueReleaseInline(name);
    return;
  }
  ZnObjectBase* object = nullptr;
  if (!ZnResolveStatementObject(context, object_, kZnExecErrorStartStack, &object) || object == nullptr) {
    // A false result has already raised its error. Only a missing chunk, which resolves to null
    // without one, still needs an error here, so testing object_ avoids raising two.
    if (object_ == nullptr) ZnExecContextThrow(context, kZnExecErrorStartStack, nullptr);
    return;
  }
  // Only "using" is decided by its word, and it needs a stack. For the other words the object's
  // type alone chooses: a player is started, a group is opened for editing, and anything else is
  // an error.
  if (word_ == kZnStartWordUsing) {
    if (object->GetType() != kTypeStack) {
      ZnExecContextThrow(context, kZnExecErrorStartStack, nullptr);
      return;
    }
    Run<ObjectCode>(context, lookups[2], word, "Engine.StartUsingStack", object);
  } else if (object->GetType() == kTypePlayer) {
    Run<ObjectCode>(context, lookups[3], word, "Multimedia.StartPlayer", object);
  } else if (object->GetType() == kTypeGroup) {
    Run<ObjectCode>(context, lookups[4], word, "Interface.StartEditingGroup", object);
  } else {
    ZnExecContextThrow(context, kZnExecErrorStartObject, nullptr);
  }
}

ZnStopStatement::~ZnStopStatement() {
  delete object_;
  delete stack_name_;
  delete font_file_;
}

// Unlike start, this allows a statement without an object, but only for "editing", "recording" and
// "session". The word is kept in word_, and Exec chooses the operation by it.
ZnParseStatus ZnStopStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  const ZnKeywordEntry* entry = nullptr;
  ZnScriptCursor before(cursor);
  ZnParseStatus status = ZnReadKeywordRow(cursor, kZnKeywordTableStartStop, &entry);
  if (status == kZnParseError) return kZnParseError;
  if (status == kZnParseEndOfLine || status == kZnParseEndOfScript) return Fail(cursor, kZnParseErrorStopNoWord);
  if (status != kZnParseNormal) {
    // As in start, the unknown word is read again so that the error is added after it.
    uint32_t type = 0;
    cursor.NextToken(&type);
    return Fail(cursor, kZnParseErrorStopWord);
  }
  word_ = entry->id;
  switch (word_) {
    case kZnStartWordRecording:
    case kZnStartWordSession:
      return kZnParseNormal;
    case kZnStartWordUsing:
      // The null says that stop has no "globally" option, so that word is not read here.
      return ParseUsing(cursor, &object_, &stack_name_, &font_file_, nullptr);
    default:
      break;
  }
  // "player" is both the word and the start of the object. In stop player "Intro" the cursor goes
  // back, and the chunk is read from "player" on.
  if (word_ == kZnStartWordPlayer) cursor = before;
  if (cursor.AtLineEnd() && word_ == kZnStartWordEditing) return kZnParseNormal;
  // Read without errors because a missing object is not always a mistake. With "editing" the
  // statement stands without one, and for other words the error below is added instead.
  object_ = ZnTryParseObjectChunk(cursor);
  if (object_ != nullptr || word_ == kZnStartWordEditing) return kZnParseNormal;
  return Fail(cursor, kZnParseErrorStopObject);
}

// Goes through the forms in the same order as start, then chooses by word_ where start goes by the
// object's type.
void ZnStopStatement::Exec(ZnExecContext& context) {
  // One slot for each method, shared by all stop statements. Two methods must not use the same
  // slot.
  static ZnMethodLookup lookups[10];
  const char* word = "stop";
  if (word_ == kZnStartWordSession) {
    ZnExecContextThrow(context, kZnExecErrorSession, nullptr);
    return;
  }
  // Has no operand, so it must leave before the test for a missing object below.
  if (word_ == kZnStartWordRecording) {
    Run<PlainCode>(context, lookups[0], word, "Multimedia.StopRecording");
    return;
  }
  if (font_file_ != nullptr) {
    ZnStringRef path = nullptr;
    if (EvalFontFile(context, font_file_, &path))
      Run<TextCode>(context, lookups[1], word, "Text.StopUsingFont", path);
    ZnValueReleaseInline(path);
    return;
  }
  if (stack_name_ != nullptr) {
    ZnStringRef name = nullptr;
    if (ZnExecContextEvalExprAsString(context, stack_name_, kZnExecErrorStopObject, &name))
      Run<TextCode>(context, lookups[2], word, "Engine.StopUsingStackByName", name);
    ZnValueReleaseInline(name);
    return;
  }
  ZnObjectBase* object = nullptr;
  if (!ZnResolveStatementObject(context, object_, kZnExecErrorStopObject, &object)) return;
  // Resolving a missing chunk succeeds with null, which only "editing" accepts. After this test
  // the object is not null for any other word, and the "using" case calls GetType on it without
  // asking again.
  if (object == nullptr && word_ != kZnStartWordEditing) {
    ZnExecContextThrow(context, kZnExecErrorStopObject, nullptr);
    return;
  }
  switch (word_) {
    case kZnStartWordEditing:
      // No object means the default stack. This has to be tested before the type, since there is
      // nothing to call GetType on.
      if (object == nullptr) {
        Run<PlainCode>(context, lookups[3], word, "Interface.StopEditingDefaultStack");
      } else if (object->GetType() != kTypeGroup) {
        ZnExecContextThrow(context, kZnExecErrorStopEditing, nullptr);
      } else {
        Run<ObjectCode>(context, lookups[4], word, "Interface.StopEditingGroup", object);
      }
      return;
    case kZnStartWordMoving:
      Run<ObjectCode>(context, lookups[5], word, "Interface.StopMovingObject", object);
      return;
    // Both words run the same operation and so share one slot. The object's type is not checked
    // here, so an object of any type is passed on.
    case kZnStartWordPlayer:
    case kZnStartWordPlaying:
      Run<ObjectCode>(context, lookups[6], word, "Multimedia.StopPlayingObject", object);
      return;
    // Only a stack given as a chunk gets this far, since a name or a font file returned earlier. A
    // chunk that names something other than a stack is an error.
    case kZnStartWordUsing:
      if (object->GetType() != kTypeStack) {
        ZnExecContextThrow(context, kZnExecErrorStopObject, nullptr);
        return;
      }
      Run<ObjectCode>(context, lookups[7], word, "Engine.StopUsingStack", object);
      return;
    default:
      // "stop drag" does nothing.
      return;
  }
}
