// kestrova-tokens: prints the token stream of a script file, one token a
// line as type, line, column and text, for work on the parser.
#include <cstdio>
#include <string>

#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/script_cursor.h"
#include "script_file.h"

namespace {

// The text as UTF-8, whole: a NUL inside a string token is written too.
void PrintText(ZnStringRef text) {
  char* utf8 = nullptr;
  uint32_t length = 0;
  // Null text or a failed conversion prints nothing, so the token's line just ends after its
  // column number.
  if (text == nullptr || !ZnStringConvertToUTF8(text, &utf8, &length)) return;
  std::fwrite(utf8, 1, length, stdout);
  ZnMemoryDeallocate(utf8);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrova-tokens SCRIPT-FILE (UTF-8 text)\n");
    return 2;
  }
  std::string bytes;
  std::string problem;
  if (!ReadScriptFile(argv[1], &bytes, &problem)) {
    std::fprintf(stderr, "kestrova-tokens: can't read %s: %s\n", argv[1], problem.c_str());
    return 1;
  }
  // The error lists are started only once ZnInitialize has succeeded; the end of main shuts the
  // two down in reverse order.
  if (!ZnInitialize() || !ZnErrorListsInitialize()) {
    std::fprintf(stderr, "kestrova-tokens: can't start\n");
    return 1;
  }
  int status = 0;
  ZnStringRef text;
  // The cast to 32 bits loses nothing, since ReadScriptFile refuses more than 0x7FFFFFFE bytes.
  if (ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                              kZnStringEncodingUTF8, false, &text)) {
    {
      // The enclosing block destroys the cursor before the text it was given is released.
      ZnScriptCursor cursor(nullptr, nullptr, text);
      for (;;) {
        uint32_t type;
        ZnParseStatus result = cursor.NextTokenAcrossLines(&type);
        if (result != kZnParseNormal) {
          // Any result but normal ends the loop, and only an error makes the exit status 1.
          status = result == kZnParseError ? 1 : 0;
          break;
        }
        uint32_t length = cursor.TokenLength();
        // Steps back from the cursor's column after the token to its start, adding 2 for the
        // quotes: column 10 and length 3 give 7, or 5 when quoted.
        uint32_t column = cursor.Column() - length - (type == kZnTokenQuoted ? 2 : 0);
        std::printf("%2u %5u %4u  ", type, cursor.Line(), column);
        PrintText(cursor.GetTokenString());
        std::printf("\n");
      }
    }
    ZnStringRef errors;
    if (Znparseerrors->CopyText(&errors)) {
      if (ZnStringGetLength(errors) != 0) std::fprintf(stderr, "parse errors:\n%s\n", ZnStringGetCString(errors));
      ZnValueRelease(errors);
    }
    ZnValueRelease(text);
  } else {
    status = 1;
  }
  ZnErrorListsFinalize();
  ZnFinalize();
  return status;
}
