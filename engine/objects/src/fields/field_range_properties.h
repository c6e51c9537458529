// The rows of the field's property table that address a range of its text
// (character ranges and paragraph ranges); the field's own table sits on
// top of them.
#pragma once

#include "properties/property_table.h"

extern const ZnPropertyTable kZnFieldRangePropertyTable;
