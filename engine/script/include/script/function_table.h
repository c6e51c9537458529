// The built-in functions of the script language by function id (the ids of
// the function keywords of the factor table): the shape of each function's
// class, the numbers its parse and evaluation raise, the kind of its
// parameter and result, and the runtime operation it calls. The function
// factory makes the node of an id from its row; ids without a row belong
// to the running mode (which has none: the parser then raises 110).
#pragma once

#include <cstdint>

class ZnExpression;

enum : uint8_t {
  // "the f" or "f()".
  kZnFunctionShapeNoParameter = 0,
  // "the f of factor" or "f(expression)".
  kZnFunctionShapeOneParameter = 1,
  // "f(p1, p2, ...)": numbers for a statistics operation.
  kZnFunctionShapeParameterList = 2,
  // A class with its own parse and evaluation.
  kZnFunctionShapeOwn = 3,
};

// Parse forms of the functions without a parameter.
enum : uint8_t {
  kZnFunctionFormStandard = 0,
  // "the f", "the f of expression", "f()", "f(expression)".
  kZnFunctionFormOptionalParameter = 1,
  // The bare word only; "the f" is the row's parse error.
  kZnFunctionFormBareWord = 2,
};

// How the one parameter is evaluated.
enum : uint8_t {
  kZnFunctionParameterNone = 0,
  kZnFunctionParameterString = 1,
  kZnFunctionParameterData = 2,
  kZnFunctionParameterName = 3,
  kZnFunctionParameterArray = 4,
  kZnFunctionParameterValue = 5,
  kZnFunctionParameterPoint = 6,
  kZnFunctionParameterUnsignedInteger = 7,
  kZnFunctionParameterInteger = 8,
  kZnFunctionParameterReal = 9,
};

struct ZnFunctionRow {
  int16_t id;
  uint8_t shape;
  uint8_t form;
  uint8_t parameter;
  // The exec type of the result; 0 for a value-typed result, whose type
  // follows the value (own classes choose theirs).
  uint8_t result;
  uint16_t parse_error;
  uint16_t eval_error;
  // The first keyword of the id, for messages.
  const char* keyword;
  // The method name of the runtime operation; for own classes the one that
  // names the function in messages, or null.
  const char* method;
};

// Sorted by id.
extern const ZnFunctionRow kZnFunctionRows[];
extern const uint32_t kZnFunctionRowCount;
// The row of the id, or null.
const ZnFunctionRow* ZnFunctionRowFind(int16_t id);

// A new, unparsed node for the function id (the caller owns it), or null
// for an id without a class (and when memory runs out).
ZnExpression* ZnNewFunction(int16_t id);
