// The statements that change text in bulk: "filter" keeps or drops the
// lines, items, keys or elements that match a pattern, and "replace"
// substitutes text inside a container. Both end in the runtime's Strings
// (and, for keys and elements, Arrays) operations.
#pragma once

#include <cstdint>

#include "script/statement.h"

class ZnChunk;
class ZnExpression;

// Errors of filter and replace.
enum : uint16_t {
  kZnParseErrorFilterSource = 127,
  kZnParseErrorFilterPattern = 128,
  kZnParseErrorFilterMode = 129,
  kZnParseErrorReplaceContainer = 340,
  kZnParseErrorReplaceText = 341,
  kZnParseErrorReplaceStyles = 570,
  kZnExecErrorFilterSource = 206,
  kZnExecErrorFilterPattern = 207,
  kZnExecErrorFilterTarget = 208,
  kZnExecErrorReplaceOld = 498,
  kZnExecErrorReplaceNew = 499,
  kZnExecErrorReplaceContainer = 500,
  kZnExecErrorReplaceField = 884,
};

// Units of filter (the ids of their chunk words) and pattern kinds.
enum : uint32_t {
  kZnFilterUnitLines = 61,
  kZnFilterUnitItems = 64,
  kZnFilterUnitElements = 72,
  kZnFilterUnitKeys = 74,
  kZnFilterPatternWildcard = 1,
  kZnFilterPatternRegex = 2,
};

// "filter" [("lines" | "items" | "keys" | "elements") ("of" | "on")] source
// ("with" | "without" | "matching" | "not matching") ["regex" | "wildcard"]
// ["pattern"] pattern [("into" | "onto") target]
class ZnFilterStatement : public ZnStatement {
 public:
  ~ZnFilterStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  uint32_t unit = kZnFilterUnitLines;
  // The source when it is a container, else the expression.
  ZnChunk* source_container = nullptr;
  ZnExpression* source = nullptr;
  ZnChunk* target = nullptr;
  ZnExpression* pattern = nullptr;
  uint32_t pattern_kind = kZnFilterPatternWildcard;
  bool without = false;

 private:
  void ExecText(ZnExecContext& context, ZnValueRef value, ZnStringRef pattern_text);
  void ExecArray(ZnExecContext& context, ZnValueRef value, ZnStringRef pattern_text);
  // Into the target, or back into the source container; 208 on failure.
  void Store(ZnExecContext& context, ZnValueRef result);
};

// Styles modes of replace.
enum : uint32_t {
  kZnReplaceStylesPlain = 0,
  kZnReplaceStylesReplacing = 1,
  kZnReplaceStylesPreserving = 2,
};

// "replace" old ["with"] new ["in"] container [("replacing" | "preserving")
// "styles"]
class ZnReplaceStatement : public ZnStatement {
 public:
  ~ZnReplaceStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnExpression* old_text = nullptr;
  ZnExpression* new_text = nullptr;
  ZnChunk* container = nullptr;
  uint32_t styles = kZnReplaceStylesPlain;
};

// Register filter (40) and replace (93) with the statement factory.
void ZnFilterStatementRegister();
void ZnReplaceStatementRegister();
