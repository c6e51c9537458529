// Splitting a command line into arguments by the rules of the Windows
// shell's CommandLineToArgvW, for text in UTF-8.
//
// - The first argument (the program) runs to the first blank or tab; when
//   it begins with a double quote it runs to the next double quote, with no
//   escapes at all.
// - After it, blanks and tabs separate arguments. A double quote turns
//   quoting on or off; inside quotes two double quotes in a row give one
//   literal double quote and quoting stays on.
// - 2n backslashes followed by a double quote give n backslashes and the
//   quote acts as above; 2n + 1 backslashes followed by a double quote give
//   n backslashes and a literal double quote. Backslashes not followed by
//   a double quote are taken as they are.
#pragma once

#include <cstddef>

// The arguments as one block: an array of *r_count pointers, followed by
// the zero-terminated texts they point to. Free it with LocalFree. An empty
// or blank line gives no arguments. Null only when memory runs out.
char** CommandLineToArgvA(const char* command_line, int* r_count);
// The same over length bytes (which may hold zeros: a zero ends the line).
char** CommandLineToArgvWithLengthA(const char* command_line, size_t length, int* r_count);
void LocalFree(void* block);
