// The lexer: scanning, stepping back, tokens as names and keyword lookup.
#include "script/script_cursor.h"

#include <cstring>
#include <new>

#include "engine/exec_context.h"
#include "script/error_list.h"
#include "script/literal.h"

namespace {

// Turns script text into tokens for the parser, one at a time, and looks those tokens up as
// keywords and constants. Load copies the text into a zero-ended buffer and MoveTo decodes the
// character at a position, so the scanning methods work from current_ and its width. NextToken
// skips blanks and comments, then records where the token's text lies; GetTokenName, LookupKeyword
// and ParseConstant read that record until the next NextToken or StepBack clears it. StepBack can
// return over the last two token starts, which is how callers try a word and leave it unread.
constexpr uint16_t kZnMaximumColumn = 0xFFFF;

// A unit in either range counts as half of a character only when MoveTo or Peek finds a high one
// directly before a low one; alone it is read as a character by itself.
inline bool IsHighSurrogate(ZnChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(ZnChar unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// A token longer than any keyword or constant name can match none of them.
constexpr uint32_t kZnLongestKeyword = 64;

// Set by the handler code's start-up; none until then.
ZnScriptConstantLookup s_constant_lookup = nullptr;

}  // namespace

// One lookup serves every cursor. ParseConstant asks it before the built-in table, and with null
// only the table is used.
void ZnScriptCursorSetConstantLookup(ZnScriptConstantLookup lookup) { s_constant_lookup = lookup; }

ZnScriptConstantLookup ZnScriptCursorGetConstantLookup() { return s_constant_lookup; }

ZnScriptCursor::ZnScriptCursor(const ZnExecContext& context, ZnStringRef text)
    : object_(context.object), handler_list_(context.handler_list), handler_(context.handler) {
  Load(text);
}

ZnScriptCursor::ZnScriptCursor(const ZnExecContext& context) : ZnScriptCursor(context, nullptr) {}

ZnScriptCursor::ZnScriptCursor(ZnObjectBase* object, ZnHandlerList* handler_list, ZnStringRef text)
    : object_(object), handler_list_(handler_list), line_(1), column_(1) {
  Load(text);
}

ZnScriptCursor::ZnScriptCursor(ZnStringRef text) { Load(text); }

// The copy takes its own reference to the same text data, which is not written after Load, so the
// characters are not copied again.
ZnScriptCursor::ZnScriptCursor(const ZnScriptCursor& other)
    : object_(other.object_),
      handler_list_(other.handler_list_),
      handler_(other.handler_),
      position_(other.position_),
      token_start_(other.token_start_),
      previous_token_start_(other.previous_token_start_),
      end_(other.end_),
      token_text_(other.token_text_),
      token_length_(other.token_length_),
      line_(other.line_),
      column_(other.column_),
      escapes_(other.escapes_),
      text_length_(other.text_length_),
      text_(ZnValueRetainInline(other.text_)),
      current_(other.current_),
      current_width_(other.current_width_) {}

ZnScriptCursor& ZnScriptCursor::operator=(const ZnScriptCursor& other) {
  if (this == &other) return *this;
  // The new reference is taken before the old one is dropped, because both cursors often hold the
  // same text and the release could otherwise free it.
  ZnValueRef text = ZnValueRetainInline(other.text_);
  ZnValueReleaseInline(text_);
  text_ = text;
  ZnNameRef name = other.token_name_ != nullptr ? ZnValueRetainInline(other.token_name_) : nullptr;
  ZnValueReleaseInline(token_name_);
  token_name_ = name;
  current_ = other.current_;
  current_width_ = other.current_width_;
  object_ = other.object_;
  handler_list_ = other.handler_list_;
  handler_ = other.handler_;
  position_ = other.position_;
  token_start_ = other.token_start_;
  previous_token_start_ = other.previous_token_start_;
  end_ = other.end_;
  token_text_ = other.token_text_;
  token_length_ = other.token_length_;
  line_ = other.line_;
  column_ = other.column_;
  escapes_ = other.escapes_;
  token_type_ = other.token_type_;
  text_length_ = other.text_length_;
  return *this;
}

ZnScriptCursor::~ZnScriptCursor() {
  ZnValueReleaseInline(token_name_);
  ZnValueReleaseInline(text_);
}

// Null text counts as length 0. For "go" the buffer holds three units, g, o and 0, while
// text_length_ and end_ are 2.
void ZnScriptCursor::Load(ZnStringRef text) {
  // The units and one zero unit, which the scanner meets as the end.
  uint32_t length = text == nullptr ? 0 : ZnStringGetLength(text);
  ZnDataRef data;
  if (!ZnDataCreateMutable((length + 1) * sizeof(ZnChar), &data)) {
    // Out of memory: the cursor reads an empty text; the error stays pending.
    length = 0;
    data = ZnValueRetainInline(kZnEmptyData);
  } else {
    ZnChar* units = reinterpret_cast<ZnChar*>(const_cast<uint8_t*>(ZnDataGetBytePtr(data)));
    if (length != 0) ZnStringGetChars(text, 0, length, units);
    units[length] = 0;
  }
  text_ = data;
  text_length_ = length;
  end_ = length;
  // Must come last: MoveTo reads the first character through text_, text_length_ and end_.
  MoveTo(0);
}

// With length 0 the data is not touched, since after a failed allocation it is the shared empty
// data, which need not hold a zero unit.
const ZnChar* ZnScriptCursor::Units() const {
  static const ZnChar kNothing[1] = {0};
  return text_length_ == 0 ? kNothing : reinterpret_cast<const ZnChar*>(ZnDataGetBytePtr(text_));
}

// Sets the position and decodes the character there; line_ and column_ are left to the caller. At
// or past end_ the character reads as 0 with width 1. The units D83D DE00 give U+1F600 with width
// 2, so the next character lies two units on.
void ZnScriptCursor::MoveTo(uint32_t position) {
  position_ = position;
  const ZnChar* units = Units();
  ZnChar unit = position < end_ ? units[position] : 0;
  current_ = unit;
  current_width_ = 1;
  if (IsHighSurrogate(unit) && position + 1 < end_ && IsLowSurrogate(units[position + 1])) {
    current_ = ZnStringSurrogatesToCodepoint(unit, units[position + 1]);
    current_width_ = 2;
  }
}

// The count is in characters, but position_ and column_ move by units, so a surrogate pair adds 2
// to both. It stops at the end of the text and does not count lines; ConsumeLineEnd does that.
void ZnScriptCursor::Advance(uint32_t count) {
  while (count-- > 0 && position_ < end_) {
    uint32_t width = current_width_;
    // The test comes before the addition so that the 16-bit column cannot wrap: at 0xFFFE with
    // width 2 the limit is 0xFFFD, and the column stays at 0xFFFF.
    column_ = column_ > kZnMaximumColumn - width ? kZnMaximumColumn : static_cast<uint16_t>(column_ + width);
    MoveTo(position_ + width);
  }
}

// Looks ahead by whole characters without moving; Peek(0) is the current one. A result of 0 means
// the end or a NUL in the text, so a caller who must tell them apart has to compare positions.
ZnCodepoint ZnScriptCursor::Peek(uint32_t count) const {
  const ZnChar* units = Units();
  uint32_t position = position_;
  uint32_t width = current_width_;
  ZnCodepoint codepoint = current_;
  for (uint32_t i = 0; i < count; ++i) {
    position += width;
    if (position >= end_) return 0;
    ZnChar unit = units[position];
    width = 1;
    codepoint = unit;
    if (IsHighSurrogate(unit) && position + 1 < end_ && IsLowSurrogate(units[position + 1])) {
      codepoint = ZnStringSurrogatesToCodepoint(unit, units[position + 1]);
      width = 2;
    }
  }
  return codepoint;
}

// Call only with the cursor on a line end. A "\r\n" pair counts as one line, and the line number
// stays at 0xFFFF once it gets there.
void ZnScriptCursor::ConsumeLineEnd() {
  bool pair = current_ == '\r' && Peek(1) == '\n';
  MoveTo(position_ + (pair ? 2 : 1));
  if (line_ != 0xFFFF) line_ += 1;
  column_ = 1;
}

// Stops on the line end without consuming it, so the caller can still see it. Separators do not
// stop it, so a comment runs on through them.
ZnParseStatus ZnScriptCursor::SkipToLineEnd() {
  while (CurrentClass() != kZnCharLineEnd && position_ < end_) Advance(1);
  return position_ >= end_ ? kZnParseEndOfScript : kZnParseEndOfLine;
}

// Moves to the next character that can begin a token. A line end or separator is reported but not
// passed; NextLine does that.
ZnParseStatus ZnScriptCursor::SkipBlanks() {
  for (;;) {
    switch (CurrentClass()) {
      case kZnCharBlank:
        Advance(1);
        continue;
      case kZnCharEndOfText:
        // The zero unit after the text ends it; a NUL within the text is a
        // character no token can hold, reported where it stands.
        return position_ >= end_ ? kZnParseEndOfScript : kZnParseError;
      case kZnCharLineEnd:
      case kZnCharSeparator:
        return kZnParseEndOfLine;
      case kZnCharComment:
        return SkipToLineEnd();
      case kZnCharMinus:
        if (ClassifyChar(Peek(1)) == kZnCharMinus) return SkipToLineEnd();
        return kZnParseNormal;
      case kZnCharOperator: {
        if (current_ != '/') return kZnParseNormal;
        ZnCodepoint next = Peek(1);
        if (next == '/') return SkipToLineEnd();
        if (next != '*') return kZnParseNormal;
        uint32_t opening = position_;
        uint16_t line = line_, column = column_;
        Advance(2);
        while (!(current_ == '*' && Peek(1) == '/')) {
          if (position_ >= end_) {
            MoveTo(opening);
            // MoveTo restores only the position, and the lines inside the comment have already
            // been counted, so line and column are put back by hand.
            line_ = line;
            column_ = column;
            return kZnParseError;
          }
          if (CurrentClass() == kZnCharLineEnd) {
            ConsumeLineEnd();
          } else {
            Advance(1);
          }
        }
        Advance(2);
        continue;
      }
      case kZnCharContinuation:
        // Whatever follows the continuation character on its line is ignored, and scanning goes on
        // in the next line as if there were no break.
        if (SkipToLineEnd() == kZnParseEndOfScript) return kZnParseEndOfScript;
        ConsumeLineEnd();
        continue;
      default:
        return kZnParseNormal;
    }
  }
}

void ZnScriptCursor::ClearToken() {
  token_length_ = 0;
  ZnValueReleaseInline(token_name_);
  token_name_ = nullptr;
}

// Only kZnParseNormal sets *r_type. At a line or script end token_start_ still marks the token
// before, so a StepBack then would unread that one; callers step back only after a token was read.
ZnParseStatus ZnScriptCursor::NextToken(uint32_t* r_type) {
  ClearToken();
  ZnParseStatus status = SkipBlanks();
  if (status == kZnParseError) {
    // An unclosed block comment (the cursor back at its "/") or a NUL.
    token_text_ = position_;
    if (Znparseerrors != nullptr) Znparseerrors->AddAtScriptCursor(kZnParseErrorLexical, *this);
    return kZnParseError;
  }
  if (status != kZnParseNormal) {
    token_text_ = position_;
    return status;
  }

  uint32_t char_class = CurrentClass();
  // Token types share their numbers with character classes, so a character without a case of its
  // own below becomes a one-character token of its class.
  uint32_t type = char_class;
  if (char_class == kZnCharQuestionMark ||
      (char_class == kZnCharOther && ZnUnicodeIsIdentifierInitial(current_)))
    type = kZnTokenWord;
  // Reading a token again after StepBack finds the cursor already at token_start_. Shifting the
  // two starts then would lose the earlier one and leave a second StepBack nowhere to go.
  if (position_ != token_start_) {
    previous_token_start_ = token_start_;
    token_start_ = position_;
  }
  // The opening quote is outside the token's text but inside token_start_, so StepBack returns to
  // the quote itself.
  if (type == kZnTokenQuoted) Advance(1);
  token_text_ = position_;

  switch (type) {
    case kZnTokenOperator:
      while (CurrentClass() == kZnCharOperator) Advance(1);
      break;
    case kZnTokenNumber:
      for (;;) {
        ZnCodepoint c = current_;
        if (CurrentClass() == kZnCharDigit) {
          Advance(1);
        } else if (c > 0x7F) {
          break;
        } else if (c == 'e' || c == 'E') {
          // A sign is taken only directly after the "e", so "1e-5" is one token while "1-5" stops
          // before the "-".
          Advance(1);
          if (current_ == '+' || current_ == '-') Advance(1);
        } else if (c == 'x' || c == 'X' || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) {
          Advance(1);
        } else {
          break;
        }
      }
      break;
    case kZnTokenWord:
      // "$#" is a word of just these two characters; without this case the loop below would not
      // take the "#" with it.
      if (current_ == '$' && Peek(1) == '#') {
        Advance(2);
        break;
      }
      for (;;) {
        uint32_t c = CurrentClass();
        if (c == kZnCharDigit || c == kZnCharLetter || c == kZnCharQuestionMark ||
            (c == kZnCharOther && position_ < end_ && ZnUnicodeIsIdentifierContinue(current_))) {
          Advance(1);
        } else {
          break;
        }
      }
      break;
    case kZnTokenQuoted:
      for (;;) {
        uint32_t c = CurrentClass();
        if (c == kZnCharQuote) break;
        if (c == kZnCharLineEnd || position_ >= end_) {
          token_length_ = position_ - token_text_;
          token_type_ = type;
          if (Znparseerrors != nullptr) Znparseerrors->AddAtScriptCursor(kZnParseErrorUnterminatedString, *this);
          return kZnParseError;
        }
        // The escape character and the one after it are passed together, so an escaped quote does
        // not end the string. The escapes themselves stay in the token's text.
        if (escapes_ && c == kZnCharContinuation) Advance(1);
        Advance(1);
      }
      break;
    default:
      Advance(1);
      break;
  }

  // Measured before the closing quote is passed, so "ab" in quotes has length 2 and an empty
  // string has length 0.
  token_length_ = position_ - token_text_;
  if (type == kZnTokenQuoted) Advance(1);
  token_type_ = type;
  *r_type = type;
  return kZnParseNormal;
}

ZnParseStatus ZnScriptCursor::NextTokenAcrossLines(uint32_t* r_type) {
  for (;;) {
    ZnParseStatus status = NextToken(r_type);
    if (status != kZnParseEndOfLine) return status;
    if (NextLine() == kZnParseEndOfScript) return kZnParseEndOfScript;
  }
}

// Passes the rest of the line through its line end or through a separator outside quotes. The line
// number changes only at a real line end, so several statements on one line share it.
ZnParseStatus ZnScriptCursor::NextLine() {
  bool quoted = false;
  while (position_ < end_) {
    uint32_t c = CurrentClass();
    if (c == kZnCharLineEnd) {
      ConsumeLineEnd();
      token_start_ = position_;
      return kZnParseNormal;
    }
    if (c == kZnCharQuote) quoted = !quoted;
    Advance(1);
    if (c == kZnCharSeparator && !quoted) return kZnParseNormal;
  }
  return kZnParseEndOfScript;
}

// Blanks and comments before the next token stay skipped even when the answer is false; only the
// token is put back.
bool ZnScriptCursor::AtLineEnd() {
  uint32_t type = 0;
  ZnParseStatus status = NextToken(&type);
  if (status == kZnParseNormal) StepBack();
  return status == kZnParseEndOfLine || status == kZnParseEndOfScript;
}

ZnParseStatus ZnScriptCursor::StepBack() {
  // Standing at token_start_ means one step back was already made, so this one goes to the token
  // before. With tokens at 0 and 4 and the cursor at 5, two calls move it to 4 and then to 0.
  uint32_t target = position_ == token_start_ ? previous_token_start_ : token_start_;
  uint32_t moved = position_ > target ? position_ - target : 0;
  // Stepping back over a line end (the previous token began on an earlier
  // line) leaves the column at the start of this line.
  column_ = moved < column_ ? static_cast<uint16_t>(column_ - moved) : 1;
  MoveTo(target);
  // The token's text is gone after stepping back: GetTokenName gives the empty name until
  // NextToken reads again.
  ClearToken();
  return kZnParseNormal;
}

// The name is made on the first request and kept until ClearToken. The cursor owns it, so a caller
// who needs it past the next token must retain it.
ZnNameRef ZnScriptCursor::GetTokenName() {
  if (token_name_ != nullptr) return token_name_;
  if (token_length_ == 0) {
    token_name_ = ZnValueRetainInline(kZnEmptyName);
  } else if (!ZnNameCreateWithChars(Units() + token_text_, token_length_, &token_name_)) {
    // Out of memory: the error stays pending and the token reads as empty.
    token_name_ = ZnValueRetainInline(kZnEmptyName);
  }
  return token_name_;
}

ZnStringRef ZnScriptCursor::GetTokenString() { return ZnNameGetString(GetTokenName()); }

bool ZnScriptCursor::TokenIs(const char* text) {
  return ZnStringIsEqualToCString(GetTokenString(), text, kZnStringOptionCaseless);
}

// Consumes the next token only when it is this word in any case; otherwise that token is left to
// be read again.
bool ZnScriptCursor::SkipWord(const char* word) {
  uint32_t type = 0;
  if (NextToken(&type) != kZnParseNormal) return false;
  if (type == kZnTokenWord && TokenIs(word)) return true;
  StepBack();
  return false;
}

// The token in native characters, lower-cased for the table search; false
// when it has none there or is too long to be a keyword.
bool ZnScriptCursor::NativeToken(char* buffer, uint32_t capacity, uint32_t* r_length) {
  // Quoted text can never be a keyword, even if it spells one. The zero at the end needs room too,
  // so with a buffer of 64 the longest token is 63 units.
  if (token_type_ == kZnTokenQuoted || token_length_ == 0 || token_length_ >= capacity) return false;
  const ZnChar* units = Units() + token_text_;
  for (uint32_t i = 0; i < token_length_; ++i)
    buffer[i] = AsciiLower(static_cast<char>(ZnUnicodeUnitToNativeOrQuestion(units[i])));
  buffer[token_length_] = '\0';
  *r_length = token_length_;
  return true;
}

// A binary search over the current token, which needs each table sorted by strcmp order with
// lower-case names. *r_entry is set only on a match.
ZnParseStatus ZnScriptCursor::LookupKeyword(uint32_t table, const ZnKeywordEntry** r_entry) {
  if (table >= kZnKeywordTableCount) return kZnParseNoMatch;
  char token[kZnLongestKeyword];
  uint32_t length;
  if (!NativeToken(token, sizeof token, &length)) return kZnParseNoMatch;
  const ZnKeywordEntry* rows = kZnKeywordTables[table];
  uint16_t lo = 0, hi = kZnKeywordTableSizes[table];
  while (lo < hi) {
    uint16_t mid = static_cast<uint16_t>(lo + (hi - lo) / 2);
    int order = std::strcmp(token, rows[mid].name);
    if (order == 0) {
      *r_entry = &rows[mid];
      return kZnParseNormal;
    }
    if (order < 0) {
      hi = mid;
    } else {
      lo = static_cast<uint16_t>(mid + 1);
    }
  }
  return kZnParseNoMatch;
}

ZnParseStatus ZnScriptCursor::SkipKeyword(uint32_t table, uint32_t type, uint32_t id) {
  uint32_t token_type;
  ZnParseStatus status = NextToken(&token_type);
  if (status != kZnParseNormal) return status;
  const ZnKeywordEntry* entry;
  // The token type is tested first so that numbers and quoted strings skip the search, and entry
  // is read only after LookupKeyword has set it. An id of 0 accepts any row of the given type;
  // otherwise only the low 16 bits count.
  bool accepted = (token_type == kZnTokenOperator || token_type == kZnTokenMinus ||
                   token_type == kZnTokenOpenParenthesis || token_type == kZnTokenCloseParenthesis ||
                   token_type == kZnTokenWord) &&
                  LookupKeyword(table, &entry) == kZnParseNormal && entry->type == type &&
                  (id == 0 || (entry->id & 0xFFFF) == (id & 0xFFFF));
  if (accepted) return kZnParseNormal;
  StepBack();
  return kZnParseNoMatch;
}

// The same search as LookupKeyword, so kZnConstantTable must keep the same order.
bool ZnScriptCursor::LookupConstant(const ZnConstantEntry** r_constant) {
  char token[kZnLongestKeyword];
  uint32_t length;
  if (!NativeToken(token, sizeof token, &length)) return false;
  uint32_t lo = 0, hi = kZnConstantCount;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    int order = std::strcmp(token, kZnConstantTable[mid].name);
    if (order == 0) {
      *r_constant = &kZnConstantTable[mid];
      return true;
    }
    if (order < 0) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return false;
}

// Works on the token already read and does not move the cursor. The handler's own constants come
// first and so hide built-in ones of the same name.
ZnParseStatus ZnScriptCursor::ParseConstant(ZnExpression** r_expression) {
  if (token_type_ == kZnTokenQuoted) return kZnParseNoMatch;
  ZnExpression* node = nullptr;
  if (handler_ != nullptr && s_constant_lookup != nullptr) {
    ZnValueRef value;
    if (s_constant_lookup(handler_, GetTokenName(), &value)) {
      node = new (std::nothrow) ZnValueLiteral(value);
      // The literal has retained the value for itself, so the reference from the lookup is dropped
      // whether or not the node was made.
      ZnValueReleaseInline(value);
      if (node == nullptr) {
        ZnErrorThrowOutOfMemory();
        return kZnParseError;
      }
      node->SetPosition(*this);
      *r_expression = node;
      return kZnParseNormal;
    }
  }
  const ZnConstantEntry* constant;
  if (!LookupConstant(&constant)) return kZnParseNoMatch;
  ZnStringRef text;
  double number = constant->number;
  // strlen would stop at the U+0000 itself, so this text cannot come from the table's C string as
  // the others do.
  if (std::strcmp(constant->name, "null") == 0) {
    // One character U+0000, without a number.
    text = ZnValueRetainInline(kZnNulString);
    number = kZnConstantNoNumber;
  } else if (std::strcmp(constant->name, "empty") == 0) {
    text = ZnValueRetainInline(kZnEmptyString);
    number = kZnConstantNoNumber;
  } else if (!ZnStringCreateWithNativeChars(constant->text, static_cast<uint32_t>(std::strlen(constant->text)),
                                            &text)) {
    return kZnParseError;
  }
  node = new (std::nothrow) ZnConstantLiteral(text, number);
  ZnValueReleaseInline(text);
  if (node == nullptr) {
    ZnErrorThrowOutOfMemory();
    return kZnParseError;
  }
  node->SetPosition(*this);
  *r_expression = node;
  return kZnParseNormal;
}
