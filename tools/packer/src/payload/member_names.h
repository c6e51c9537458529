// Member names of the payload: paths relative to the payload folder, with
// "/" between folders, stored in the archive as Windows-1252.
#pragma once

#include <string>

// Turns a relative path (UTF-8, as the file system gives it) into the
// member's Windows-1252 name. False with a one-line reason for names that
// an installer could not write safely or at all: an empty name, a leading
// "/", "." or ".." as a part, "\", a colon (a drive or a stream name), NUL
// and the other control characters (U+0001-U+001F, U+007F), text that is
// not UTF-8 or not representable in Windows-1252, and names longer than a
// ZIP name field holds. A name is never altered to make it fit.
bool MemberNameFromPath(const std::string& utf8_path, std::string* r_native, std::string* r_reason);

// The native name as UTF-8, for messages and listings.
std::string MemberNameToUtf8(const std::string& native);

// A path for a one-line message: its control characters written as \t, \n,
// \r or \xHH, so that a name holding a line end stays on its line.
std::string PrintableName(const std::string& utf8);
