// The split and combine commands of the Arrays module: text cut into an
// array at delimiters, by column or as a set, and arrays joined back into
// text. Delimiters are found under the context's comparison options; the
// by-row and by-column forms use the context's row and column delimiters.
#pragma once

#include "foundation/api.h"

class ZnExecContext;

// The pieces between element delimiters keyed 1, 2, ...; with a key
// delimiter (null for none) each piece is cut at its first one into key and
// value. A delimiter ends the piece before it, and an empty text after the
// last one is no piece.
void ZnArraysExecSplit(ZnExecContext& context, ZnStringRef text, ZnStringRef element_delimiter,
                       ZnStringRef key_delimiter, ZnArrayRef* r_array);
// The pieces between row delimiters keyed 1, 2, ...
void ZnArraysExecSplitByRow(ZnExecContext& context, ZnStringRef text, ZnArrayRef* r_array);
// The text cut into rows and each row into cells: column n holds the n-th
// cell of every row, joined by the row delimiter (an empty cell where a row
// has none), keyed 1, 2, ... by column.
void ZnArraysExecSplitByColumn(ZnExecContext& context, ZnStringRef text, ZnArrayRef* r_array);
// Every piece a key whose value is true.
void ZnArraysExecSplitAsSet(ZnExecContext& context, ZnStringRef text, ZnStringRef delimiter, ZnArrayRef* r_array);

// The elements as text in the order of their keys compared exactly as
// strings (so "10" comes before "2"), separated by the element delimiter;
// with a key delimiter (null for none) each is its key, the key delimiter
// and its value.
void ZnArraysExecCombine(ZnExecContext& context, ZnArrayRef array, ZnStringRef element_delimiter,
                         ZnStringRef key_delimiter, ZnStringRef* r_text);
// The same joined by the row delimiter.
void ZnArraysExecCombineByRow(ZnExecContext& context, ZnArrayRef array, ZnStringRef* r_text);
// The elements, keyed by consecutive positive integers, taken as columns of
// rows: output row r holds row r of every column (an empty cell for a
// column that has run out), joined by the column delimiter, until every
// column has run out; rows joined by the row delimiter. Any other keys give
// the empty string.
void ZnArraysExecCombineByColumn(ZnExecContext& context, ZnArrayRef array, ZnStringRef* r_text);
// The keys in the array's own order, joined by the delimiter.
void ZnArraysExecCombineAsSet(ZnExecContext& context, ZnArrayRef array, ZnStringRef delimiter,
                              ZnStringRef* r_text);
