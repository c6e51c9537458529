// CommandLineToArgvA: see winapi/command_line.h.
#include "winapi/command_line.h"

#include <cstdlib>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One pass of the rules: with out null it only counts the arguments and
// the bytes of their texts (terminators included).
void Split(const char* line, size_t length, char** out_arguments, char* out_text, int* r_count, size_t* r_bytes) {
  size_t at = 0;
  int count = 0;
  size_t bytes = 0;
  auto put = [&](char c) {
    if (out_text != nullptr) out_text[bytes] = c;
    ++bytes;
  };
  auto begin = [&]() {
    if (out_arguments != nullptr) out_arguments[count] = out_text + bytes;
    ++count;
  };

  while (at < length && IsBlank(line[at])) ++at;
  if (at >= length) {
    *r_count = 0;
    *r_bytes = 0;
    return;
  }
  // The program: to the next quote when quoted, else to the next blank.
  begin();
  if (line[at] == '"') {
    ++at;
    while (at < length && line[at] != '"') put(line[at++]);
    if (at < length) ++at;
  } else {
    while (at < length && !IsBlank(line[at])) put(line[at++]);
  }
  put('\0');

  for (;;) {
    while (at < length && IsBlank(line[at])) ++at;
    if (at >= length) break;
    begin();
    bool quoted = false;
    while (at < length && (quoted || !IsBlank(line[at]))) {
      char c = line[at];
      if (c == '\\') {
        size_t slashes = 0;
        while (at < length && line[at] == '\\') {
          ++slashes;
          ++at;
        }
        if (at < length && line[at] == '"') {
          for (size_t i = 0; i < slashes / 2; ++i) put('\\');
          if (slashes % 2 == 1) {
            put('"');
            ++at;
          }
          // An even run leaves the quote to the next turn.
        } else {
          for (size_t i = 0; i < slashes; ++i) put('\\');
        }
        continue;
      }
      if (c == '"') {
        if (quoted && at + 1 < length && line[at + 1] == '"') {
          put('"');
          at += 2;
          continue;
        }
        quoted = !quoted;
        ++at;
        continue;
      }
      put(c);
      ++at;
    }
    put('\0');
  }
  *r_count = count;
  *r_bytes = bytes;
}

}  // namespace

char** CommandLineToArgvWithLengthA(const char* command_line, size_t length, int* r_count) {
  *r_count = 0;
  if (command_line == nullptr) length = 0;
  // A zero ends the line, as it ends a C string.
  const void* zero = length > 0 ? std::memchr(command_line, '\0', length) : nullptr;
  if (zero != nullptr) length = static_cast<size_t>(static_cast<const char*>(zero) - command_line);
  int count = 0;
  size_t bytes = 0;
  Split(command_line, length, nullptr, nullptr, &count, &bytes);
  size_t pointers = (static_cast<size_t>(count) + 1) * sizeof(char*);
  auto* block = static_cast<char**>(std::malloc(pointers + bytes + 1));
  if (block == nullptr) return nullptr;
  char* text = reinterpret_cast<char*>(block) + pointers;
  Split(command_line, length, block, text, &count, &bytes);
  block[count] = nullptr;
  *r_count = count;
  return block;
}

char** CommandLineToArgvA(const char* command_line, int* r_count) {
  return CommandLineToArgvWithLengthA(command_line, command_line != nullptr ? std::strlen(command_line) : 0,
                                      r_count);
}

void LocalFree(void* block) { std::free(block); }
