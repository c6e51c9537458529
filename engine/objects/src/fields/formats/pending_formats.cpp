/*
 * Styled-text export answers false and import answers null, whatever arguments they are given.
 */
#include "fields/formats/text_formats.h"
#include "objects/field.h"
bool ZnStyledTextExport(ZnExecContext&, ZnField*, ZnParagraph*, int32_t, int32_t, bool, bool, ZnArrayRef*) { return false; }
ZnParagraph* ZnStyledTextImport(ZnExecContext&, ZnField*, ZnValueRef) { return nullptr; }
