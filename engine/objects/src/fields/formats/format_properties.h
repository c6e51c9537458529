// The text-format properties of a field or of a range of its text: htmlText,
// rtfText and styledText (plain and effective), formattedStyledText.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnField;
class ZnExecContext;

// The export of a range of a card's text (start 0, end kZnTextNone: all).
void ZnFieldGetHtmlText(ZnExecContext& context, ZnField* field, uint32_t part, int32_t start, int32_t end,
                        bool effective, ZnValueRef* r_value);
void ZnFieldGetRtfText(ZnExecContext& context, ZnField* field, uint32_t part, int32_t start, int32_t end,
                       ZnValueRef* r_value);
void ZnFieldGetStyledText(ZnExecContext& context, ZnField* field, uint32_t part, int32_t start, int32_t end,
                          bool formatted, bool effective, ZnValueRef* r_value);

// The imports installed in place of the range (whole: the card's text).
enum class ZnTextFormat { kHtml, kRtf, kStyled };
void ZnFieldSetFormattedText(ZnExecContext& context, ZnField* field, uint32_t part, bool whole, int32_t start,
                             int32_t end, ZnTextFormat format, ZnValueRef value);
