// arrayEncode and arrayDecode: an array as bytes and back. The first byte
// names the form: 5 the stack-file array form of versions before 7.0 (on
// an object stream), 6 the value form of 7.0 and later (a tagged value).
// When decoding, 2 stands for the empty array, any other byte below 6 for
// the stack-file form and 6 or more for the value form.
//
// Both forms are the stack-file layer's, in the objects library above this
// one: its start-up installs them here as hooks. Without them the two
// operations raise the "not available" error.
#pragma once

#include "foundation/api.h"

class ZnExecContext;

// The stack-file version text does not parse or is not allowed.
constexpr uint16_t kZnExecErrorArrayEncodeVersion = 632;

struct ZnArrayEncodingHooks {
  // The array in the value form (value_form) or the stack-file form, first
  // byte included. False when the array holds a value that neither form
  // can hold (an error pending only when memory ran out).
  bool (*encode)(ZnArrayRef array, bool value_form, ZnDataRef* r_data);
  // The array that encoded data holds, chosen by its first byte. False when
  // the bytes hold none (an error pending only when memory ran out).
  bool (*decode)(ZnDataRef data, ZnArrayRef* r_array);
};

// Installs the hooks (not copied; null takes them out).
void ZnRuntimeSetArrayEncodingHooks(const ZnArrayEncodingHooks* hooks);

// The version text (null for none) is read as a stack-file version:
// "major.minor" or "major.minor.revision" gives major * 1000 + minor * 100
// + revision * 10; fewer than two numbers, or a version outside 2400 to
// 8098 other than 8100, raise 632. Without a version, or from 7000 on, the
// value form; before, the stack-file form.
void ZnArraysEvalArrayEncode(ZnExecContext& context, ZnArrayRef array, ZnStringRef version, ZnDataRef* r_data);
// Bytes that hold no array leave the context failed without a number of
// its own (and nothing pending, so that the script's next operation is not
// taken for failed too).
void ZnArraysEvalArrayDecode(ZnExecContext& context, ZnDataRef data, ZnArrayRef* r_array);
