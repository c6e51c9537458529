// The put and get statements.
#include <cstring>
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/core_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/keyword_tables.h"
#include "script/mode_hooks.h"
#include "script/operators.h"
#include "script/parameter.h"
#include "script/statement_factory.h"
#include "script/variable_ref.h"

namespace {

// Ids of the words of the cookie and header table.
enum : uint32_t {
  kCookieWordNew = 3,
  kCookieWordUnicode = 4,
  kCookieWordSecure = 5,
  kCookieWordHttpOnly = 6,
};
// The message box words of the show and hide table.
constexpr uint32_t kShowHideMessage = 9;

bool ParseOne(ZnScriptCursor& cursor, ZnExpression** r_expression) {
  return ZnScriptCursorParseExpressionOrNothing(cursor, false, false, r_expression);
}

// The next token is a row of the cookie table: true with the row.
bool NextCookieWord(ZnScriptCursor& cursor, const ZnKeywordEntry** r_entry) {
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal) return false;
  if (type == kZnTokenWord && cursor.LookupKeyword(kZnKeywordTableCookie, r_entry) == kZnParseNormal) return true;
  cursor.StepBack();
  return false;
}

void Raise(ZnExecContext& context, const ZnStatement&, uint16_t code) {
  ZnExecContextThrow(context, code, nullptr);
}

// A put without a destination: the running mode's put hook, form 4.
bool ZnEngineExecPutOutput(ZnExecContext& context, ZnValueRef value) {
  return ZnModePutIntoMessage(context, kZnModePutFormOutput, value);
}

// Puts the value into the running handler's "it"; the record's reference
// goes with it (or is dropped), and the record is left cleared.
void ZnEngineExecGet(ZnExecContext& context, ZnExecValue& x_value) {
  if (!ZnExecContextSetItToTypedTaking(context, x_value) && ZnExecContextGetItRef(context) != nullptr) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
}

// The string made of the data's bytes read as UTF-16 code units.
bool StringFromUnicodeData(ZnDataRef data, ZnStringRef* r_string) {
  uint32_t units = ZnDataGetLength(data) / 2;
  if (units == 0) {
    *r_string = static_cast<ZnStringRef>(ZnValueRetainInline(kZnEmptyString));
    return true;
  }
  void* block = nullptr;
  if (!ZnMemoryAllocate(size_t{units} * sizeof(ZnChar), &block)) return false;
  std::memcpy(block, ZnDataGetBytePtr(data), size_t{units} * sizeof(ZnChar));
  bool made = ZnStringCreateWithChars(static_cast<const ZnChar*>(block), units, r_string);
  ZnMemoryDeallocate(block);
  return made;
}

ZnStatement* NewPut(uint32_t) { return new (std::nothrow) ZnPutStatement(); }
ZnStatement* NewGet(uint32_t) { return new (std::nothrow) ZnGetStatement(); }

}  // namespace

// ---- put -------------------------------------------------------------------------

ZnPutStatement::~ZnPutStatement() {
  delete source;
  delete destination;
  delete cookie_name;
  delete cookie_path;
  delete cookie_domain;
  delete cookie_expires;
}

ZnParseStatus ZnPutStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  ZnScriptCursor start(cursor);
  const ZnKeywordEntry* entry = nullptr;
  if (NextCookieWord(cursor, &entry)) {
    // "secure" and "httponly" count only when a cookie follows them.
    bool secure = false;
    bool httponly = false;
    while (entry->type == kZnKeywordTypeCookieAttribute &&
           (entry->id == kCookieWordSecure || entry->id == kCookieWordHttpOnly)) {
      (entry->id == kCookieWordSecure ? secure : httponly) = true;
      if (!NextCookieWord(cursor, &entry)) break;
    }
    if (entry->type == kZnKeywordTypePreposition && entry->id == kZnPutKindCookie) {
      kind = kZnPutKindCookie;
      cookie_secure = secure;
      cookie_httponly = httponly;
      if (!ParseOne(cursor, &cookie_name) || (cursor.SkipWord("for") && !ParseOne(cursor, &cookie_path)) ||
          (cursor.SkipWord("on") && !ParseOne(cursor, &cookie_domain))) {
        Znparseerrors->AddAtScriptCursor(kZnParseErrorPutSource, cursor);
        return kZnParseError;
      }
      cursor.SkipWord("with");
      if (!ParseOne(cursor, &source) || (cursor.SkipWord("until") && !ParseOne(cursor, &cookie_expires))) {
        Znparseerrors->AddAtScriptCursor(kZnParseErrorPutSource, cursor);
        return kZnParseError;
      }
      return kZnParseNormal;
    }
    if (secure || httponly) {
      cursor = start;
    } else if (entry->type == kZnKeywordTypeCookieAttribute && entry->id == kCookieWordNew) {
      // "new header": otherwise "new" is the start of the source.
      const ZnKeywordEntry* header = nullptr;
      if (NextCookieWord(cursor, &header) && header->type == kZnKeywordTypePreposition &&
          header->id == kZnPutKindHeader) {
        kind = kZnPutKindNewHeader;
      } else {
        cursor = start;
      }
    } else if (entry->type == kZnKeywordTypeCookieAttribute && entry->id == kCookieWordUnicode) {
      flags |= kZnPutFlagUnicode;
      const ZnKeywordEntry* channel = nullptr;
      if (NextCookieWord(cursor, &channel)) {
        if (channel->type == kZnKeywordTypePreposition &&
            (channel->id == kZnPutKindHeader || channel->id == kZnPutKindBinary)) {
          Znparseerrors->AddAtScriptCursor(kZnParseErrorPutPreposition, cursor);
          return kZnParseError;
        }
        if (channel->type == kZnKeywordTypePreposition &&
            (channel->id == kZnPutKindContent || channel->id == kZnPutKindMarkup)) {
          kind = static_cast<uint8_t>(channel->id);
        } else {
          cursor.StepBack();
        }
      }
    } else if (entry->type == kZnKeywordTypePreposition) {
      // header, content, markup, binary
      kind = static_cast<uint8_t>(entry->id);
    } else {
      cursor = start;
    }
  }

  if (!ParseOne(cursor, &source)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorPutSource, cursor);
    return kZnParseError;
  }
  concatenation = dynamic_cast<ZnOpConcatNode*>(source);
  if (kind != kZnPutKindNone) return kZnParseNormal;

  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal) return kZnParseNormal;
  if (type == kZnTokenWord && ZnTokenIsElse(cursor)) {
    // "if c then put x else ...": the put shows x; "else" is the if's.
    cursor.StepBack();
    return kZnParseNormal;
  }
  const ZnKeywordEntry* preposition = nullptr;
  if (type != kZnTokenWord || cursor.LookupKeyword(kZnKeywordTableFactor, &preposition) != kZnParseNormal ||
      preposition->type != kZnKeywordTypePreposition ||
      (preposition->id != kZnPutKindAfter && preposition->id != kZnPutKindBefore &&
       preposition->id != kZnPutKindInto)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorPutPreposition, cursor);
    return kZnParseError;
  }
  kind = static_cast<uint8_t>(preposition->id);

  if (cursor.SkipKeyword(kZnKeywordTableShowHide, kZnKeywordTypePlain, kShowHideMessage) == kZnParseNormal) {
    // "message box": a second word may follow.
    message_box = true;
    cursor.SkipKeyword(kZnKeywordTableShowHide, kZnKeywordTypePlain, kShowHideMessage);
    return kZnParseNormal;
  }
  destination = new (std::nothrow) ZnChunk(true);
  if (destination == nullptr || destination->Parse(cursor, false) != kZnParseNormal) {
    delete destination;
    destination = nullptr;
    Znparseerrors->AddAtScriptCursor(kZnParseErrorPutDestination, cursor);
    return kZnParseError;
  }
  ZnVariableRef* from = source->GetRootVariableRef();
  ZnVariableRef* into = destination->GetRootVariableRef();
  if (from != nullptr && into != nullptr && from == source && from->IsSameVariable(*into))
    flags |= kZnPutFlagSameVariable;
  return kZnParseNormal;
}

void ZnPutStatement::Exec(ZnExecContext& context) {
  ZnExecValue value = ZnExecValueMakeNone();
  ZnVariable* appended = nullptr;
  if (concatenation != nullptr && kind == kZnPutKindAfter && destination != nullptr &&
      destination->IsPlainVariable())
    appended = destination->variable->EvalVariable(context);
  if (appended != nullptr) {
    // "put a & b after v": the two pieces go onto the end of v one after
    // the other, the same text as their join, without making the join.
    ZnExecValue pieces[2];
    switch (concatenation->EvalPieces(context, pieces, value)) {
      case ZnOpConcatNode::Pieces::kFailed:
        ZnExecContextThrow(context, kZnExecErrorPutSource, nullptr);
        return;
      case ZnOpConcatNode::Pieces::kText:
        destination->variable->ClearLiteral(context);
        if (!appended->AppendTextPieces(context, pieces, 2) && !context.IsFailedStatus())
          context.status = kZnExecStatusError;
        return;
      case ZnOpConcatNode::Pieces::kData:
        // Joined data: stored the ordinary way below.
        break;
    }
  } else if (!ZnExecContextEvalExprAsExecValue(context, source, kZnExecErrorPutSource, value)) {
    return;
  }

  const bool unicode = (flags & kZnPutFlagUnicode) != 0;
  if (destination != nullptr) {
    // A put is the store that makes an unquoted literal an ordinary variable.
    if (destination->variable != nullptr) destination->variable->ClearLiteral(context);
    if (!destination->PutTyped(context, kind, value, unicode) && !context.IsFailedStatus())
      context.status = kZnExecStatusError;
    ZnExecValueRelease(value);
    return;
  }

  // The channels take text, or UTF-16 data for the unicode forms.
  const bool as_data =
      unicode && (kind == kZnPutKindNone || kind == kZnPutKindContent || kind == kZnPutKindMarkup);
  ZnExecValue converted = ZnExecValueMakeNone();
  ZnExecValueCopyAsType(context, value, as_data ? kZnExecTypeDataRef : kZnExecTypeStringRef, converted);
  if (converted.type == kZnExecTypeNone) {
    Raise(context, *this, kZnExecErrorPutConversion);
    return;
  }

  switch (kind) {
    case kZnPutKindNone: {
      ZnValueRef text = converted.valueref;
      ZnStringRef from_units = nullptr;
      if (as_data) {
        if (!StringFromUnicodeData(converted.dataref, &from_units)) {
          ZnExecDropPendingError();
          Raise(context, *this, kZnExecErrorPutOutput);
          break;
        }
        text = from_units;
      }
      if (!ZnEngineExecPutOutput(context, text)) Raise(context, *this, kZnExecErrorPutOutput);
      if (from_units != nullptr) ZnValueReleaseInline(from_units);
      break;
    }
    case kZnPutKindInto:
    case kZnPutKindAfter:
    case kZnPutKindBefore: {
      uint32_t form = kind == kZnPutKindInto    ? kZnModePutFormInto
                      : kind == kZnPutKindAfter ? kZnModePutFormAfter
                                                : kZnModePutFormBefore;
      if (!ZnModePutIntoMessage(context, form, converted.valueref)) Raise(context, *this, kZnExecErrorPutOutput);
      break;
    }
    case kZnPutKindCookie: {
      ZnStringRef name = nullptr;
      ZnStringRef path = nullptr;
      ZnStringRef domain = nullptr;
      int32_t expires = 0;
      bool evaluated =
          ZnExecContextEvalExprAsString(context, cookie_name, kZnExecErrorPutOutput, &name) &&
          ZnExecContextEvalOptionalExprAsInteger(context, cookie_expires, 0, kZnExecErrorPutOutput, &expires) &&
          ZnExecContextEvalOptionalExprAsNullableString(context, cookie_path, kZnExecErrorPutOutput, &path) &&
          ZnExecContextEvalOptionalExprAsNullableString(context, cookie_domain, kZnExecErrorPutOutput, &domain);
      // There is no server channel, so the cookie goes nowhere.
      (void)evaluated;
      if (name != nullptr) ZnValueReleaseInline(name);
      if (path != nullptr) ZnValueReleaseInline(path);
      if (domain != nullptr) ZnValueReleaseInline(domain);
      break;
    }
    default:
      // Header, content, markup and binary output have no channel here.
      Raise(context, *this, kZnExecErrorPutOutput);
      break;
  }
  ZnExecValueRelease(converted);
}

// ---- get -------------------------------------------------------------------------

ZnGetStatement::~ZnGetStatement() { delete expression; }

ZnParseStatus ZnGetStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (!ParseOne(cursor, &expression)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorGetExpression, cursor);
    return kZnParseError;
  }
  return kZnParseNormal;
}

void ZnGetStatement::Exec(ZnExecContext& context) {
  ZnExecValue value = ZnExecValueMakeNone();
  if (!ZnExecContextEvalExprAsExecValue(context, expression, kZnExecErrorGetSource, value)) return;
  ZnEngineExecGet(context, value);
}

void ZnPutStatementsRegister() {
  ZnStatementFactoryRegister(kZnStatementIdPut, NewPut);
  ZnStatementFactoryRegister(44, NewGet);
}
