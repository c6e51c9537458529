// The expression parser: reads one expression from a script cursor and
// builds a tree of expression nodes by insertion, ordered by the precedence
// rank of each node (1 an open parenthesis, 13 the unary operators, 14 the
// operands; see operators.h for the ranks of the binary operators).
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "script/expression.h"
#include "script/keyword_tables.h"
#include "script/script_cursor.h"

class ZnVariableRef;

// Parse errors of the expression parser.
enum : uint16_t {
  kZnParseErrorBadChunk = 109,
  kZnParseErrorBadFunction = 110,
  kZnParseErrorOperatorWithoutOperand = 112,
  kZnParseErrorOperatorAfterOperand = 113,
  kZnParseErrorMissingOperand = 114,
  kZnParseErrorNothingOnTheLeft = 115,
  kZnParseErrorUnclosedParenthesis = 116,
  kZnParseErrorBadFactor = 117,
  kZnParseErrorNotANumberOrUndeclared = 118,
  kZnParseErrorBadTokenInParentheses = 119,
  kZnParseErrorNotAProperty = 297,
};

// Limits that keep hostile or generated text from exhausting the stack: the
// parser itself is iterative, but the trees it builds are destroyed and
// evaluated recursively. The node limit counts every node that the parser
// inserts from the start of the outermost expression (nested parameter
// expressions included); the call limit counts nested parser calls. Either
// one exceeded raises kZnParseErrorBadFactor at the token.
constexpr uint32_t kZnExpressionMaximumNodes = 2048;
constexpr uint32_t kZnExpressionMaximumNesting = 64;

// When set (the "explicitvariables" property), an undeclared word is a
// parse error instead of a new local variable.
extern bool Znexplicitvariables;

// The node classes that the parser builds but that other parts of the front
// end provide: built-in functions, chunk and object expressions, property
// references, script-function calls and variables. A missing entry behaves
// like a factory that has no class: the parser raises the error that
// belongs to the word (or, for variables, finds none).
struct ZnExpressionParserServices {
  // A new function node for the function id, or null when there is none.
  ZnExpression* (*new_function)(int16_t id);
  // A new chunk or object expression node.
  ZnExpression* (*new_chunk)();
  // A new property reference node.
  ZnExpression* (*new_property)();
  // After the property word "number": a count of text chunks ("the number
  // of words of x"), read before any property form is tried. 1 with the
  // node, 4 when the words count no text (nothing consumed), 0 after an
  // error.
  ZnParseStatus (*parse_chunk_count)(ZnScriptCursor& cursor, ZnExpression** r_node);
  // A new call node of the script function of that name.
  ZnExpression* (*new_script_call)(ZnNameRef name);
  // A variable reference for the word from the cursor's handler or handler
  // list: 1 with a new node (its parse reads the array path), 0 when none.
  ZnParseStatus (*find_variable)(ZnScriptCursor& cursor, ZnNameRef name, ZnExpression** r_expression);
  // As find_variable, adding a local (of the handler, or a script local of
  // the handler list) when there is none. A null initial value makes the
  // new local's value its own name.
  ZnParseStatus (*find_or_add_variable)(ZnScriptCursor& cursor, ZnNameRef name, ZnValueRef initial_value,
                                        ZnExpression** r_expression);
};

// Installs the services (copied); null restores the empty set. Called from
// the front end's start-up once the node classes exist.
void ZnExpressionParserSetServices(const ZnExpressionParserServices* services);
// The installed services (statements that parse property references use
// new_property directly).
const ZnExpressionParserServices& ZnExpressionParserGetServices();

// Reads one expression. 1 with the root in *r_root; 0 after a parse error,
// when *r_root holds what was already inserted (the caller destroys it).
// With factor_only the parser returns after one complete operand outside
// parentheses; with commas_allowed a "," at depth 0 builds a list comma.
ZnParseStatus ZnScriptCursorParseExpression(ZnScriptCursor& cursor, bool factor_only, bool commas_allowed,
                                            ZnExpression** r_root);

// The same, for callers that keep nothing of a failed parse: on failure the
// partial tree is destroyed and *r_root is null (false).
bool ZnScriptCursorParseExpressionOrNothing(ZnScriptCursor& cursor, bool factor_only, bool commas_allowed,
                                            ZnExpression** r_root);

// The variable of that name through the services (0 when none).
ZnParseStatus ZnScriptCursorFindVariable(ZnScriptCursor& cursor, ZnNameRef name, ZnExpression** r_expression);
ZnParseStatus ZnScriptCursorFindOrAddVariable(ZnScriptCursor& cursor, ZnNameRef name, ZnValueRef initial_value,
                                              ZnExpression** r_expression);

// The variable that the cursor's current word names: an existing one, or a
// new empty local unless variables must be declared. Null, with nothing
// raised, when the word names no variable.
ZnVariableRef* ZnScriptCursorVariableForWord(ZnScriptCursor& cursor);

// Tree insertion. An operand becomes the right child of the current node,
// or the root and current node when there is none.
void ZnExpressionInsertOperand(ZnExpression* node, ZnExpression*& x_current, ZnExpression*& x_root);
// A binary operator climbs from the current node while the parent's rank is
// at least its own; equal ranks group to the left, except rank 12 ("^"),
// which chains to the right. With no current node the operator is destroyed
// and parse error 115 is raised at the cursor (false).
bool ZnExpressionInsertOperator(ZnExpression* node, ZnExpression*& x_current, ZnExpression*& x_root,
                                ZnScriptCursor& cursor);
