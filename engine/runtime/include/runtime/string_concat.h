// The concatenation operators of the script language: "&" joins two strings
// (or two data values, byte by byte), "&&" joins two strings with one space
// between them and "," with one comma.
//
// When the join cannot be made (memory), the operation raises error 1 on
// the context (status "error") and leaves the result untouched; the
// foundation's out-of-memory error stays pending for the caller.
#pragma once

#include "foundation/api.h"

class ZnExecContext;

void ZnStringsEvalConcatenate(ZnExecContext& context, ZnStringRef left, ZnStringRef right, ZnStringRef* r_result);
void ZnStringsEvalConcatenateData(ZnExecContext& context, ZnDataRef left, ZnDataRef right, ZnDataRef* r_result);
void ZnStringsEvalConcatenateWithSpace(ZnExecContext& context, ZnStringRef left, ZnStringRef right,
                                       ZnStringRef* r_result);
void ZnStringsEvalConcatenateWithComma(ZnExecContext& context, ZnStringRef left, ZnStringRef right,
                                       ZnStringRef* r_result);
