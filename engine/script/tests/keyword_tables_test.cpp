// The keyword and constant tables: their sizes, their order (the lexer's
// binary search depends on it) and rows the parser relies on.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "script/keyword_tables.h"

namespace {

// Checks the keyword and constant tables as plain data, with no lexer or parser involved. Find
// repeats a binary search over one table, narrowing the half-open range from lo to hi by strcmp,
// so it can miss a row that exists if its table is out of order. The spot checks go through Find
// and therefore lean on the ordering test: when both fail, look at the order first. The constant
// table is searched by a linear scan instead, which works in any order.
const ZnKeywordEntry* Find(uint32_t table, const char* name) {
  const ZnKeywordEntry* rows = kZnKeywordTables[table];
  uint32_t lo = 0, hi = kZnKeywordTableSizes[table];
  while (lo < hi) {
    // Keeps mid below hi, so the row read is within the table. With 6 rows the first probe is row
    // 3, then row 1 or row 5.
    uint32_t mid = lo + (hi - lo) / 2;
    int order = std::strcmp(name, rows[mid].name);
    if (order == 0) return &rows[mid];
    if (order < 0) hi = mid;
    else lo = mid + 1;
  }
  // Also the answer for an empty table, where the loop never runs. Callers check for null before
  // they read the row.
  return nullptr;
}

// The array has one slot per table. Too many numbers don't compile, and a table added without a
// number here is compared with 0 and fails. The table index is printed with each mismatch.
TEST(KeywordTables, RowCounts) {
  const uint16_t expected[kZnKeywordTableCount] = {6,  7,  25, 145, 14, 13, 7,  30, 1220, 7,  6,  9,
                                                    13, 2,  11, 6,   11, 2,  13, 15, 7,    8,  15, 22,
                                                    15, 2,  10, 50,  5,  32, 48, 14, 45,   9};
  for (uint32_t t = 0; t < kZnKeywordTableCount; ++t) EXPECT_EQ(kZnKeywordTableSizes[t], expected[t]) << t;
  // Find reaches this table through its index, while the subtotals test reads the array directly.
  // This ties both to the same rows.
  EXPECT_EQ(kZnKeywordTables[kZnKeywordTableFactor], kZnFactorTable);
}

TEST(KeywordTables, EveryTableIsStrictlyAscendingInByteOrder) {
  for (uint32_t t = 0; t < kZnKeywordTableCount; ++t) {
    const ZnKeywordEntry* rows = kZnKeywordTables[t];
    // Starts at 1 because each row is compared with the one before it. Strictly less also rules
    // out a duplicate name, of which a binary search could return either row. strcmp compares
    // bytes as unsigned, so names such as "\xAD" belong after all ASCII names.
    for (uint32_t i = 1; i < kZnKeywordTableSizes[t]; ++i)
      EXPECT_LT(std::strcmp(rows[i - 1].name, rows[i].name), 0) << "table " << t << " row " << i;
  }
}

TEST(KeywordTables, FactorTableSubtotalsByType) {
  std::map<uint32_t, uint32_t> counts;
  // The map creates a count of 0 for a type it sees for the first time, so a type absent from the
  // expected list still shows up as an extra key and fails the comparison. The expected subtotals
  // add up to 1220, so a row that changes type moves two of them.
  for (uint32_t i = 0; i < kZnFactorTableSize; ++i) counts[kZnFactorTable[i].type] += 1;
  const std::map<uint32_t, uint32_t> expected = {
      {kZnKeywordTypeThe, 1},           {kZnKeywordTypeChunk, 73},
      {kZnKeywordTypeFunction, 319},    {kZnKeywordTypeUnaryOperator, 4},
      {kZnKeywordTypeBinaryOperator, 26}, {kZnKeywordTypeBinaryOrUnaryOperator, 2},
      {kZnKeywordTypeOpenParenthesis, 1}, {kZnKeywordTypeCloseParenthesis, 1},
      {kZnKeywordTypeProperty, 734},    {kZnKeywordTypePreposition, 9},
      {kZnKeywordTypeOf, 2},            {kZnKeywordTypeIn, 1},
      {kZnKeywordTypeTo, 3},            {kZnKeywordTypeFrom, 1},
      {kZnKeywordTypePlural, 43},
  };
  EXPECT_EQ(counts, expected);
}

TEST(KeywordTables, SpotRows) {
  struct Case {
    uint32_t table;
    const char* name;
    uint32_t type;
    uint32_t id;
  };
  // Several words may share one id: "avg", "average", "mean" and "arithmeticmean" are all function
  // 6. An id has meaning only together with its type, as "card" and "cards" both have id 46 but
  // differ in type. The one-byte names above 0x7F check that the search gets past the ASCII rows.
  const Case cases[] = {
      {kZnKeywordTableFactor, "previous", kZnKeywordTypeChunk, 23},
      {kZnKeywordTableFactor, "prev", kZnKeywordTypeChunk, 23},
      {kZnKeywordTableFactor, "avg", kZnKeywordTypeFunction, 6},
      {kZnKeywordTableFactor, "average", kZnKeywordTypeFunction, 6},
      {kZnKeywordTableFactor, "mean", kZnKeywordTypeFunction, 6},
      {kZnKeywordTableFactor, "arithmeticmean", kZnKeywordTypeFunction, 6},
      {kZnKeywordTableFactor, "is", kZnKeywordTypeBinaryOperator, 21},
      {kZnKeywordTableFactor, "there", kZnKeywordTypeUnaryOperator, 5},
      {kZnKeywordTableFactor, "+", kZnKeywordTypeBinaryOrUnaryOperator, 10},
      {kZnKeywordTableFactor, "-", kZnKeywordTypeBinaryOrUnaryOperator, 11},
      {kZnKeywordTableFactor, "cards", kZnKeywordTypePlural, 46},
      {kZnKeywordTableFactor, "card", kZnKeywordTypeChunk, 46},
      {kZnKeywordTableFactor, "\xAD", kZnKeywordTypeBinaryOperator, 19},
      {kZnKeywordTableFactor, "\xB2", kZnKeywordTypeBinaryOperator, 15},
      {kZnKeywordTableFactor, "\xB3", kZnKeywordTypeBinaryOperator, 16},
      {kZnKeywordTableFactor, "the", kZnKeywordTypeThe, 0},
      {kZnKeywordTableStatement, "new", kZnKeywordTypeStatement, 20},
      {kZnKeywordTableStatement, "create", kZnKeywordTypeStatement, 20},
      {kZnKeywordTableStatement, "clear", kZnKeywordTypeStatement, 26},
      {kZnKeywordTableStatement, "delete", kZnKeywordTypeStatement, 26},
      {kZnKeywordTableStatement, "stop", kZnKeywordTypeStatement, 115},
      {kZnKeywordTableStatement, "release", kZnKeywordTypeStatement, 115},
      {kZnKeywordTableStatement, "_internal", kZnKeywordTypeStatement, 55},
      {kZnKeywordTableStatement, "finally", kZnKeywordTypeFinally, 0},
      {kZnKeywordTableHandler, "global", kZnKeywordTypeVariableDeclaration, 45},
      {kZnKeywordTableTool, "tool", kZnKeywordTypeEnd, 0},
      {kZnKeywordTableCookie, "httponly", kZnKeywordTypeCookieAttribute, 6},
  };
  for (const Case& c : cases) {
    const ZnKeywordEntry* row = Find(c.table, c.name);
    // Stops the test here, since the next lines read through the row.
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_EQ(row->type, c.type) << c.name;
    EXPECT_EQ(row->id, c.id) << c.name;
  }
  // These words all start a handler or name its kind, and the statement table gives them one
  // shared id, 104.
  for (const char* handler_word : {"on", "command", "function", "getprop", "setprop", "private"}) {
    const ZnKeywordEntry* row = Find(kZnKeywordTableStatement, handler_word);
    ASSERT_NE(row, nullptr) << handler_word;
    EXPECT_EQ(row->id, 104u) << handler_word;
  }
  // Statement ids 34, 89, 101 and 120 have no word.
  for (uint32_t i = 0; i < kZnKeywordTableSizes[kZnKeywordTableStatement]; ++i) {
    uint32_t id = kZnKeywordTables[kZnKeywordTableStatement][i].id;
    EXPECT_TRUE(id != 34 && id != 89 && id != 101 && id != 120) << id;
  }
}

TEST(ConstantTable, SortedRowsAndTheirValues) {
  for (uint32_t i = 1; i < kZnConstantCount; ++i)
    EXPECT_LT(std::strcmp(kZnConstantTable[i - 1].name, kZnConstantTable[i].name), 0) << i;
  // Returns the address of a row in the table itself, which the loop by reference makes possible;
  // a copy would be gone on return.
  auto find = [](const char* name) -> const ZnConstantEntry* {
    for (const ZnConstantEntry& row : kZnConstantTable)
      if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
  };
  EXPECT_DOUBLE_EQ(find("pi")->number, 3.141592653589793);
  EXPECT_STREQ(find("pi")->text, "3.14159265358979323846");
  EXPECT_STREQ(find("empty")->text, "");
  // Compared exactly, because this is a stored mark for "no number" and not the result of
  // arithmetic.
  EXPECT_EQ(find("empty")->number, kZnConstantNoNumber);
  EXPECT_STREQ(find("quote")->text, "\"");
  EXPECT_STREQ(find("crlf")->text, "\r\n");
  EXPECT_STREQ(find("return")->text, "\n");
  EXPECT_STREQ(find("eof")->text, "\x04");
  EXPECT_EQ(find("scrollbarfactor")->number, 65535);
}

}  // namespace
