// The rows of a stack's window and looks; the stack's own table (structure,
// file and editing rows) asks this one for every name it does not hold.
#pragma once

#include "properties/property_table.h"

extern const ZnPropertyTable kZnStackWindowPropertyTable;
