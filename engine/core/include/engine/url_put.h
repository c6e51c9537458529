// Putting values into URL containers ("put x into url ..."), and the test
// for text that carries a URL scheme.
//
// The engine writes the local schemes itself: "file:" as a text file,
// "binfile:" as bytes, "resfile:" as a resource fork (which this system
// does not have). Every other URL with a scheme is offered to the scripts
// as the message "putURL", so that a library stack can handle it; anything
// else is refused in the result.
#pragma once

#include <cstdint>

#include "engine/cstring_utilities.h"
#include "engine/exec_context.h"
#include "foundation/api.h"

// Whether the text begins with a URL scheme: it is not empty, its first
// character is a letter, every character before the first ":" (every
// character when there is none) is a letter, a digit, "+", "-" or ".", that
// part has at least two characters, and a ":" is not the last character.
// So "ab:c" and a plain word such as "abc" have one; "a:b" and "ab:" do not.
bool ZnUtilHasUrlScheme(ZnCStringRef text);
// The same test on a string value, read unit by unit.
bool ZnUtilStringHasUrlScheme(ZnStringRef text);

// Puts the value into the URL; the scheme is compared caselessly:
// - "file:": the value as text, written as a text file (line feeds become
//   return and line feed, the characters native) named by the rest;
// - "binfile:": the value as data, written unchanged;
// - "resfile:": the value as data, as the named file's resource fork;
// - any other URL scheme: "putURL" with the value and the URL is sent to the
//   context's object with "lockmessages" cleared for the duration (its old
//   value restored afterwards). A status of 0 (error) becomes the context's;
//   when the message was passed or not handled the mode's built-in URL
//   store is asked (it does nothing in this system);
// - anything else: the result becomes "invalid URL: <url>".
// File failures are reported in the result ("can't open file", "error
// writing file"); the context's status stays as it was.
void ZnEngineStoreUrl(ZnExecContext& ctx, ZnStringRef url, ZnValueRef value);
