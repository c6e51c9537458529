// The lexer of the script language: a cursor over one script text (held as
// UTF-16 code units) that hands out one token at a time, keeps the line and
// column of its position and looks tokens up in the keyword tables.
#pragma once

#include <cstdint>

#include "foundation/foundation.h"
#include "script/keyword_tables.h"

class ZnObjectBase;
class ZnHandlerList;
class ZnHandler;
class ZnExecContext;
class ZnExpression;

// Asks a handler for one of its script constants (the handler's own, then
// its handler list's): true with the constant's value (a new reference for
// the caller). Handlers are installed by the handler code's start-up; until
// then no cursor asks a handler.
using ZnScriptConstantLookup = bool (*)(ZnHandler* handler, ZnNameRef name, ZnValueRef* r_value);
void ZnScriptCursorSetConstantLookup(ZnScriptConstantLookup lookup);
ZnScriptConstantLookup ZnScriptCursorGetConstantLookup();

// The result of every scanning and parsing operation of the front end.
enum ZnParseStatus : uint32_t {
  kZnParseError = 0,
  kZnParseNormal = 1,
  kZnParseEndOfLine = 2,
  kZnParseEndOfScript = 3,
  kZnParseNoMatch = 4,
  kZnParseNodeComplete = 5,
};

// Character classes; a token's type is the class of its first character,
// except that words are always type 15.
enum ZnScriptCharClass : uint32_t {
  kZnCharOther = 0,
  kZnCharEndOfText = 2,
  kZnCharLineEnd = 3,
  kZnCharBlank = 4,
  kZnCharComment = 5,
  kZnCharOperator = 6,
  kZnCharMinus = 7,
  kZnCharDigit = 8,
  kZnCharOpenParenthesis = 9,
  kZnCharCloseParenthesis = 10,
  kZnCharOpenBracket = 11,
  kZnCharCloseBracket = 12,
  kZnCharComma = 13,
  kZnCharSeparator = 14,
  kZnCharLetter = 15,
  kZnCharContinuation = 16,
  kZnCharQuote = 17,
  kZnCharOpenBrace = 18,
  kZnCharCloseBrace = 19,
  kZnCharQuestionMark = 21,
};

// Token types (the classes that can begin a token).
enum ZnScriptTokenType : uint32_t {
  kZnTokenOther = kZnCharOther,
  kZnTokenOperator = kZnCharOperator,
  kZnTokenMinus = kZnCharMinus,
  kZnTokenNumber = kZnCharDigit,
  kZnTokenOpenParenthesis = kZnCharOpenParenthesis,
  kZnTokenCloseParenthesis = kZnCharCloseParenthesis,
  kZnTokenOpenBracket = kZnCharOpenBracket,
  kZnTokenCloseBracket = kZnCharCloseBracket,
  kZnTokenComma = kZnCharComma,
  kZnTokenWord = kZnCharLetter,
  kZnTokenQuoted = kZnCharQuote,
  kZnTokenOpenBrace = kZnCharOpenBrace,
  kZnTokenCloseBrace = kZnCharCloseBrace,
};

// Lexical parse errors: the lexer's error where the scanner cannot read on
// (a block comment left open, at its "/"; a NUL outside a quoted string, at
// the NUL), and a quoted string not closed on its line.
constexpr uint16_t kZnParseErrorLexical = 267;
constexpr uint16_t kZnParseErrorUnterminatedComment = kZnParseErrorLexical;
constexpr uint16_t kZnParseErrorUnterminatedString = 268;

class ZnScriptCursor {
 public:
  // For the handler-list parser: positions start at line 1, column 1.
  ZnScriptCursor(ZnObjectBase* object, ZnHandlerList* handler_list, ZnStringRef text);
  // Object, handler list and handler from the context; line 0, column 0
  // (callers position it when needed). For run-time parsing.
  ZnScriptCursor(const ZnExecContext& context, ZnStringRef text);
  // The same over an empty text.
  explicit ZnScriptCursor(const ZnExecContext& context);
  // Without an owner: line 0, column 0 (callers position it when needed).
  explicit ZnScriptCursor(ZnStringRef text);
  ZnScriptCursor(const ZnScriptCursor& other);
  ZnScriptCursor& operator=(const ZnScriptCursor& other);
  ~ZnScriptCursor();

  // The next token of the current line: 1 with its type; 2 at a line end or
  // ";" (not consumed); 3 at the end of the text; 0 after a parse error.
  ZnParseStatus NextToken(uint32_t* r_type);
  // As NextToken, moving over line ends: 1, 3 or 0.
  ZnParseStatus NextTokenAcrossLines(uint32_t* r_type);
  // Consumes the rest of the statement: up to and including the next line
  // end, or the next ";" outside double quotes. 1, or 3 at the end.
  ZnParseStatus NextLine();
  // Undoes the last NextToken.
  ZnParseStatus StepBack();
  // True when the line or the text ends at the next token (which is left
  // unread either way).
  bool AtLineEnd();

  // The token's text as a name or string (owned by the cursor).
  ZnNameRef GetTokenName();
  ZnStringRef GetTokenString();
  // The token equals the text without regard to case.
  bool TokenIs(const char* text);
  // When the next token is a word equal to the text (without regard to
  // case), consumes it and answers true; else the cursor stays.
  bool SkipWord(const char* word);

  // 1 with the row of the table that the token spells, else 4.
  ZnParseStatus LookupKeyword(uint32_t table, const ZnKeywordEntry** r_entry);
  // Reads a token that must be a row of the given type (and id, unless 0) of
  // the table: 1, or 4 with the token given back; other statuses as read.
  ZnParseStatus SkipKeyword(uint32_t table, uint32_t type, uint32_t id);
  // True with the row of the built-in constant that the token names.
  bool LookupConstant(const ZnConstantEntry** r_constant);
  // The token as a constant: the handler's script constants first (when the
  // cursor has a handler), then the built-in table. 1 with a new literal
  // node (the caller owns it); 4 for a quoted string or an unknown word;
  // 0 when memory runs out (the error pending).
  ZnParseStatus ParseConstant(ZnExpression** r_expression);

  static uint32_t ClassifyChar(ZnCodepoint codepoint);

  ZnObjectBase* Object() const { return object_; }
  ZnHandlerList* HandlerList() const { return handler_list_; }
  ZnHandler* Handler() const { return handler_; }
  void SetHandler(ZnHandler* handler) { handler_ = handler; }
  uint16_t Line() const { return line_; }
  uint16_t Column() const { return column_; }
  void SetPosition(uint16_t line, uint16_t column) {
    line_ = line;
    column_ = column;
  }
  uint32_t TokenType() const { return token_type_; }
  const ZnChar* TokenText() const { return Units() + token_text_; }
  uint32_t TokenLength() const { return token_length_; }
  // Code-unit offsets into the text, for the nodes' positions.
  uint32_t Position() const { return position_; }
  uint32_t TokenStart() const { return token_start_; }
  uint32_t PreviousTokenStart() const { return previous_token_start_; }
  void SetEscapes(bool escapes) { escapes_ = escapes; }

 private:
  void Load(ZnStringRef text);
  const ZnChar* Units() const;
  void MoveTo(uint32_t position);
  void Advance(uint32_t count);
  ZnCodepoint Peek(uint32_t count) const;
  uint32_t CurrentClass() const { return ClassifyChar(current_); }
  // Consumes one line end (a CR LF pair counts once).
  void ConsumeLineEnd();
  ZnParseStatus SkipToLineEnd();
  ZnParseStatus SkipBlanks();
  void ClearToken();
  bool NativeToken(char* buffer, uint32_t capacity, uint32_t* r_length);

  ZnObjectBase* object_ = nullptr;
  ZnHandlerList* handler_list_ = nullptr;
  ZnHandler* handler_ = nullptr;
  uint32_t position_ = 0;
  uint32_t token_start_ = 0;
  uint32_t previous_token_start_ = 0;
  uint32_t end_ = 0;
  uint32_t token_text_ = 0;
  uint32_t token_length_ = 0;
  ZnNameRef token_name_ = nullptr;
  uint16_t line_ = 0;
  uint16_t column_ = 0;
  bool escapes_ = false;
  uint32_t token_type_ = 0;
  uint32_t text_length_ = 0;
  // The units followed by one zero unit; shared by copies of the cursor.
  ZnDataRef text_ = nullptr;
  ZnCodepoint current_ = 0;
  uint8_t current_width_ = 1;
};
