// The message box: where the message variable's text is shown.
#pragma once

#include "foundation/api.h"

// Shows the text in the message box. Without a user interface the text goes
// to standard output (as native characters, written as UTF-8), followed by
// a line feed unless it ends with one.
void ZnMessageShow(ZnStringRef text);
