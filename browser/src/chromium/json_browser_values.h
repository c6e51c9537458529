// Turns the arguments of a page script's handler call (a JSON array) into
// a browser list: booleans, numbers (whole numbers within 32 bits as
// integers, others as reals), strings, arrays as lists and objects as
// dictionaries. A null anywhere fails the whole conversion.
#pragma once

#include "browser/browser_values.h"
#include "devtools/json_value.h"

bool ZnBrowserListFromJson(const ZnJsonValue& array, ZnBrowserListRef* r_list);
bool ZnBrowserDictionaryFromJson(const ZnJsonValue& object, ZnBrowserDictionaryRef* r_dictionary);
