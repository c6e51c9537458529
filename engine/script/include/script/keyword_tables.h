// The keyword tables and the constant table of the script language. The
// lexer finds words by binary search over the native, lower-case form of a
// token; the parser turns the token type and id of a row into nodes.
#pragma once

#include <cfloat>
#include <cstdint>

// One row of a keyword table: a lower-case native name, the kind of word and
// an id (only its low 16 bits are used).
struct ZnKeywordEntry {
  const char* name;
  uint32_t type;
  uint32_t id;
};

// Kinds of keyword rows.
enum ZnKeywordType : uint32_t {
  kZnKeywordTypePlain = 0,
  kZnKeywordTypeHandlerKind = 3,
  kZnKeywordTypeStatement = 4,
  kZnKeywordTypeCase = 5,
  kZnKeywordTypeCatch = 6,
  kZnKeywordTypeDefault = 7,
  kZnKeywordTypeThen = 8,
  kZnKeywordTypeElse = 9,
  // "end"; also marks "tool" in the tool table.
  kZnKeywordTypeEnd = 10,
  kZnKeywordTypeThe = 12,
  // Chunk type, ordinal or object type; a form word in the date, find, go
  // and modifier tables.
  kZnKeywordTypeChunk = 13,
  kZnKeywordTypeFinally = 14,
  kZnKeywordTypeFunction = 15,
  kZnKeywordTypeTool = 16,
  kZnKeywordTypeUnaryOperator = 17,
  kZnKeywordTypeBinaryOperator = 18,
  // "+" and "-": binary after an operand, unary before one.
  kZnKeywordTypeBinaryOrUnaryOperator = 19,
  kZnKeywordTypeOpenParenthesis = 20,
  kZnKeywordTypeCloseParenthesis = 21,
  kZnKeywordTypeProperty = 22,
  kZnKeywordTypePreposition = 23,
  // "of", "on".
  kZnKeywordTypeOf = 24,
  kZnKeywordTypeIn = 25,
  // "to", "relative".
  kZnKeywordTypeTo = 26,
  kZnKeywordTypeFrom = 27,
  // A plural chunk or object word; its id is that of the singular.
  kZnKeywordTypePlural = 28,
  kZnKeywordTypeVariableDeclaration = 29,
  kZnKeywordTypeVisualEffect = 30,
  kZnKeywordTypeCookieAttribute = 31,
};

enum ZnKeywordTable : uint32_t {
  kZnKeywordTableSocket = 0,
  kZnKeywordTableAppleEvent = 1,
  kZnKeywordTableDialog = 2,
  kZnKeywordTableStatement = 3,
  kZnKeywordTableDateFormat = 4,
  kZnKeywordTableCipher = 5,
  kZnKeywordTableExit = 6,
  kZnKeywordTableExportFormat = 7,
  kZnKeywordTableFactor = 8,
  kZnKeywordTableFind = 9,
  kZnKeywordTableFlip = 10,
  kZnKeywordTableGo = 11,
  kZnKeywordTableHandler = 12,
  kZnKeywordTableBackFront = 13,
  kZnKeywordTableLock = 14,
  kZnKeywordTableMark = 15,
  kZnKeywordTableOpenMode = 16,
  kZnKeywordTableWait = 17,
  kZnKeywordTableOpenTarget = 18,
  kZnKeywordTablePlay = 19,
  kZnKeywordTableRecord = 20,
  kZnKeywordTableRepeat = 21,
  kZnKeywordTableReset = 22,
  kZnKeywordTableShowHide = 23,
  kZnKeywordTableSort = 24,
  kZnKeywordTableCertificate = 25,
  kZnKeywordTableStartStop = 26,
  kZnKeywordTableModifier = 27,
  kZnKeywordTableFileSystem = 28,
  kZnKeywordTableTool = 29,
  kZnKeywordTableUnit = 30,
  kZnKeywordTableType = 31,
  kZnKeywordTableVisualEffect = 32,
  kZnKeywordTableCookie = 33,
  kZnKeywordTableCount = 34,
};


// The factor table (table 8): every word of expressions.
constexpr uint32_t kZnFactorTableSize = 1220;
extern const ZnKeywordEntry kZnFactorTable[kZnFactorTableSize];

// The 34 tables by number, with their row counts.
extern const ZnKeywordEntry* const kZnKeywordTables[kZnKeywordTableCount];
extern const uint16_t kZnKeywordTableSizes[kZnKeywordTableCount];

// One built-in constant: its lower-case name, its text and its number.
struct ZnConstantEntry {
  const char* name;
  const char* text;
  double number;
};

// The number of a constant that has none.
constexpr double kZnConstantNoNumber = DBL_MAX;
constexpr uint32_t kZnConstantCount = 48;
extern const ZnConstantEntry kZnConstantTable[kZnConstantCount];
