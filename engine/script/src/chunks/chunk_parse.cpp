// The chunk grammar: parts go from the finest to the coarsest ("char 1 of
// word 2 of line 3 of field 1 of card 2 of stack tName"), each named by an
// ordinal, an id, a position or a range of positions, and end in a source:
// a variable for destinations, else one factor (a value, or an expression
// whose value names an object), or one of the words that name objects.
#include <new>

#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/expression_parser.h"
#include "script/keyword_tables.h"
#include "script/variable_ref.h"

namespace {

// Function keywords that the grammar reads as sources.
enum : uint32_t {
  kFunctionClickStack = 33,
  kFunctionMe = 124,
  kFunctionMenuObject = 126,
  kFunctionMouseStack = 142,
  kFunctionOwner = 159,
  kFunctionSelectedObject = 199,
  kFunctionTarget = 219,
  kFunctionFirstTemplate = 221,
  kFunctionLastTemplate = 232,
  kFunctionTopStack = 241,
};

// The functions that name a chunk of an object ("the selectedLine").
constexpr uint32_t kChunkFunctions[] = {27, 28,  29,  31,  34,  57,  58,  61,  73,  79,  80,  81,
                                        83, 134, 135, 138, 140, 143, 193, 194, 195, 196, 198};

bool IsChunkFunction(uint32_t id) {
  for (uint32_t member : kChunkFunctions)
    if (member == id) return true;
  return false;
}

// The source kind of an object-naming function, 0 for any other.
int32_t SourceOfFunction(uint32_t id) {
  switch (id) {
    case kFunctionClickStack: return kZnChunkSourceClickStack;
    case kFunctionMe: return kZnChunkSourceMe;
    case kFunctionMenuObject: return kZnChunkSourceMenuObject;
    case kFunctionMouseStack: return kZnChunkSourceMouseStack;
    case kFunctionSelectedObject: return kZnChunkSourceSelectedObject;
    case kFunctionTarget: return kZnChunkSourceTarget;
    case kFunctionTopStack: return kZnChunkSourceTopStack;
    default:
      if (id >= kFunctionFirstTemplate && id <= kFunctionLastTemplate) return static_cast<int32_t>(id - 214);
      return 0;
  }
}

// Chunks after "owner" nest without going through the expression parser,
// whose nesting limit keeps every other nesting within the stack; they are
// bounded by the same limit.
uint32_t g_owner_nesting = 0;

ZnParseStatus Fail(uint16_t number, ZnScriptCursor& cursor) {
  Znparseerrors->AddAtScriptCursor(number, cursor);
  return kZnParseError;
}

// The next token when it is a word of the factor table: its row (the token
// is consumed); else null and the cursor is left as it was.
const ZnKeywordEntry* NextFactorKeyword(ZnScriptCursor& cursor) {
  ZnScriptCursor before(cursor);
  uint32_t type = 0;
  const ZnKeywordEntry* entry = nullptr;
  if (cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord &&
      cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal)
    return entry;
  cursor = before;
  return nullptr;
}

// The state of one parse that the steps share.
struct Walk {
  // Text parts may follow: at the start, and again after "of".
  bool text_allowed = true;
  uint32_t last_type = 0;
  ZnChunkPart* last_part = nullptr;
  uint32_t pending_ordinal = 0;
  // "the" came before the current word; the_here says that this parse read
  // it (at_the is then the position before it).
  bool the_seen = false;
  bool the_here = false;
};

}  // namespace

ZnParseStatus ZnChunk::ParseChild(ZnScriptCursor& cursor, const ZnScriptCursor& from, int32_t kind) {
  cursor = from;
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, true, true, &child_))
    return Fail(kZnParseErrorChunkSource, cursor);
  if (kind >= 0) source = kind;
  return kZnParseNormal;
}

ZnParseStatus ZnChunk::ParseDestinationWord(ZnScriptCursor& cursor) {
  // A constant is never a destination, even where a new local could be
  // made for the word.
  ZnExpression* constant = nullptr;
  ZnParseStatus is_constant = cursor.ParseConstant(&constant);
  delete constant;
  ZnVariableRef* reference = is_constant == kZnParseNoMatch ? ZnScriptCursorVariableForWord(cursor) : nullptr;
  if (reference == nullptr) return Fail(kZnParseErrorChunkNotAVariable, cursor);
  variable = reference;
  variable->SetPosition(cursor);
  if (variable->ParsePath(cursor) != kZnParseNormal) return kZnParseError;
  source = kZnChunkSourceVariable;
  return kZnParseNormal;
}

ZnParseStatus ZnChunk::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  Walk walk;
  walk.the_seen = after_the;
  ZnScriptCursor before(cursor);
  ZnScriptCursor at_the(cursor);
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return kZnParseError;
  if (status != kZnParseNormal) return Fail(kZnParseErrorChunkIncomplete, cursor);

  for (;;) {
    // Where a factor begins that takes over the rest: "the" is read again
    // when this parse read it.
    const ZnScriptCursor& factor_start = walk.the_here ? at_the : before;
    const ZnKeywordEntry* entry = nullptr;
    bool keyword =
        type == kZnTokenWord && cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal;

    if (type != kZnTokenWord) {
      // A number, a quoted string or an operator.
      if (!walk.text_allowed) {
        cursor = before;
        return kZnParseNormal;
      }
      if (!HasNoObjectParts()) return Fail(kZnParseErrorChunkIncomplete, cursor);
      if (source != kZnChunkSourcePlain) return Fail(kZnParseErrorChunkSecondSource, cursor);
      return ParseChild(cursor, before, kZnChunkSourceExpression);
    }

    if (!keyword || entry->type == kZnKeywordTypeProperty) {
      if (!walk.text_allowed) {
        cursor = before;
        return kZnParseNormal;
      }
      if (source == kZnChunkSourceDestination && HasNoObjectParts()) {
        if (walk.the_seen) return Fail(kZnParseErrorChunkNotAVariable, cursor);
        return ParseDestinationWord(cursor);
      }
      return ParseChild(cursor, factor_start, kZnChunkSourceExpression);
    }

    const uint32_t id = entry->id & 0xFFFF;
    switch (entry->type) {
      case kZnKeywordTypeThe:
        if (source == kZnChunkSourceDestination || HasNoTextParts() || !HasNoObjectParts()) {
          walk.the_seen = true;
          walk.the_here = true;
          at_the = before;
          break;
        }
        // "the" after a text part begins a value ("word 2 of the last line
        // of x" takes the inner chunk as its value).
        return ParseChild(cursor, before, -1);

      case kZnKeywordTypeChunk: {
        if (id == kZnChunkOrdinalThis) {
          ZnScriptCursor after_this(cursor);
          const ZnKeywordEntry* next = NextFactorKeyword(cursor);
          if (next != nullptr && next->type == kZnKeywordTypeFunction && (next->id & 0xFFFF) == kFunctionMe) {
            source = kZnChunkSourceThisMe;
            object_ = cursor.Object();
            return kZnParseNormal;
          }
          cursor = after_this;
        }
        if (id <= 7 || id == kZnChunkSelectorById || id == kZnChunkSelectorExpression)
          return Fail(kZnParseErrorChunkNotAType, cursor);
        if (id >= 8 && id <= kZnChunkOrdinalAny) {
          walk.pending_ordinal = id;
          break;
        }
        if (walk.last_type != 0 &&
            (walk.last_type < id || (walk.last_type == id && id != kZnChunkTypeStack && id != kZnChunkTypeGroup &&
                                     id != kZnChunkTypeControl && id != kZnChunkTypeElement)))
          return Fail(kZnParseErrorChunkOrder, cursor);
        ZnChunkPart* part = new (std::nothrow) ZnChunkPart();
        if (part == nullptr) return Fail(kZnParseErrorChunkPosition, cursor);
        part->type = id;
        if (id == kZnChunkTypeBackground || id == kZnChunkTypeCard) {
          // "card button 1": a control of the card's (or background's) layer.
          ZnScriptCursor after_layer(cursor);
          const ZnKeywordEntry* control = NextFactorKeyword(cursor);
          uint32_t control_type = control != nullptr ? control->id & 0xFFFF : 0;
          if (control != nullptr && control->type == kZnKeywordTypeChunk && control_type >= kZnChunkTypeControl &&
              control_type <= 60) {
            part->layer = id;
            part->type = control_type;
          } else {
            cursor = after_layer;
          }
        }
        if (walk.pending_ordinal != 0) {
          part->selector = walk.pending_ordinal;
          walk.pending_ordinal = 0;
        } else {
          ZnScriptCursor at_position(cursor);
          const ZnKeywordEntry* next = NextFactorKeyword(cursor);
          if (next != nullptr && next->type == kZnKeywordTypeProperty) {
            part->selector = kZnChunkSelectorById;
          } else {
            cursor = at_position;
            part->selector = kZnChunkSelectorExpression;
          }
          // Objects take one factor ("field 1 of card 2"), text and elements
          // a whole expression ("char i + 1 of x").
          bool factor_only = part->type < kZnChunkTypeLine;
          if (!ZnScriptCursorParseExpressionOrNothing(cursor, factor_only, false, &part->start)) {
            delete part;
            return Fail(kZnParseErrorChunkPosition, cursor);
          }
        }
        const uint32_t stored_type = part->type;
        if (StorePart(part)) walk.last_part = part;
        if (stored_type < kZnChunkTypeLine) walk.text_allowed = false;
        walk.last_type = stored_type;
        walk.the_seen = false;
        walk.the_here = false;
        break;
      }

      case kZnKeywordTypeFunction: {
        ZnParseStatus function_status = ParseFunctionWord(cursor, id, before, walk.the_seen);
        if (function_status != kZnParseNoMatch) return function_status;
        if (!walk.text_allowed) {
          cursor = before;
          return kZnParseNormal;
        }
        // A destination is no function's value: the caller reports it.
        if (source == kZnChunkSourceDestination) return kZnParseError;
        return ParseChild(cursor, factor_start, kZnChunkSourceExpression);
      }

      case kZnKeywordTypePreposition:
        if (walk.text_allowed) return Fail(kZnParseErrorChunkPreposition, cursor);
        cursor = before;
        return kZnParseNormal;

      case kZnKeywordTypeOf:
        walk.text_allowed = true;
        break;

      case kZnKeywordTypeIn:
        if (walk.text_allowed) break;
        cursor = before;
        return kZnParseNormal;

      case kZnKeywordTypeTo:
        // "to" after an object or before any part belongs to the statement.
        if (walk.last_part == nullptr || !ZnChunkTypeIsText(walk.last_type)) {
          cursor = before;
          return kZnParseNormal;
        }
        if (walk.last_part->selector != kZnChunkSelectorExpression)
          return Fail(kZnParseErrorChunkRangeAfterOrdinal, cursor);
        walk.last_part->selector = kZnChunkSelectorRange;
        if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, false, &walk.last_part->end))
          return Fail(kZnParseErrorChunkRangeEnd, cursor);
        break;

      case kZnKeywordTypePlural:
        if (id != kZnChunkTypeMarkedCards) return Fail(kZnParseErrorChunkIncomplete, cursor);
        marked_ |= 1;
        break;

      default:
        if (!walk.text_allowed) {
          cursor = before;
          return kZnParseNormal;
        }
        if (!HasNoObjectParts()) return Fail(kZnParseErrorChunkIncomplete, cursor);
        if (source != kZnChunkSourcePlain) return Fail(kZnParseErrorChunkSecondSource, cursor);
        return ParseChild(cursor, factor_start, kZnChunkSourceExpression);
    }

    before = cursor;
    status = cursor.NextToken(&type);
    if (status == kZnParseError) return kZnParseError;
    if (status != kZnParseNormal) {
      if (walk.text_allowed) return Fail(kZnParseErrorChunkIncomplete, cursor);
      return kZnParseNormal;
    }
  }
}

// The function words that the grammar takes as sources: 1 when the word
// completed the chunk, 0 after an error, 4 for any other function.
ZnParseStatus ZnChunk::ParseFunctionWord(ZnScriptCursor& cursor, uint32_t id, const ZnScriptCursor& before,
                                         bool the_seen) {
  function_ = id;
  if (IsChunkFunction(id)) {
    if (source != kZnChunkSourceDestination && !HasNoTextParts()) return ParseChild(cursor, before, -1);
    source = kZnChunkSourceFunction;
  } else if (id == kFunctionOwner) {
    source = kZnChunkSourceOwner;
    // "of" may be left out after "the" ("the owner me").
    ZnScriptCursor after_owner(cursor);
    const ZnKeywordEntry* of = NextFactorKeyword(cursor);
    if (of == nullptr || of->type != kZnKeywordTypeOf) {
      cursor = after_owner;
      if (!the_seen) return Fail(kZnParseErrorChunkOwnerOf, cursor);
    }
    if (g_owner_nesting >= kZnExpressionMaximumNesting) return Fail(kZnParseErrorChunkOwner, cursor);
    ZnChunk* owned = new (std::nothrow) ZnChunk(false);
    child_ = owned;
    ++g_owner_nesting;
    bool parsed = owned != nullptr && owned->Parse(cursor, false) == kZnParseNormal;
    --g_owner_nesting;
    if (!parsed) return Fail(kZnParseErrorChunkOwner, cursor);
    return kZnParseNormal;
  } else {
    int32_t kind = SourceOfFunction(id);
    if (kind == 0) return kZnParseNoMatch;
    source = kind;
    if (id == kFunctionMe) object_ = cursor.Object();
  }
  // An optional "()" after the word.
  ZnScriptCursor after_word(cursor);
  uint32_t type = 0;
  if (cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenOpenParenthesis) {
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenCloseParenthesis)
      return Fail(kZnParseErrorChunkSource, cursor);
  } else {
    cursor = after_word;
  }
  return kZnParseNormal;
}

bool ZnChunkParseNew(ZnScriptCursor& cursor, bool destination, ZnChunk** r_chunk) {
  auto* chunk = new (std::nothrow) ZnChunk(destination);
  if (chunk == nullptr || chunk->Parse(cursor, false) != kZnParseNormal) {
    delete chunk;
    return false;
  }
  *r_chunk = chunk;
  return true;
}
