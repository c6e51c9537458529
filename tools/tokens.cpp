// kestrova-tokens: prints the token stream of a script file, one token a
// line as type, line, column and text, for work on the parser.
#include <cstdio>
#include <string>

#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/script_cursor.h"
#include "script_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrova-tokens SCRIPT-FILE (UTF-8 text)\n");
    return 2;
  }
  std::string bytes;
  if (!ReadScriptFile(argv[1], &bytes)) {
    std::fprintf(stderr, "kestrova-tokens: can't read %s\n", argv[1]);
    return 1;
  }
  if (bytes.size() > UINT32_MAX / 2 || !ZnInitialize() || !ZnErrorListsInitialize()) {
    std::fprintf(stderr, "kestrova-tokens: can't start\n");
    return 1;
  }
  int status = 0;
  ZnStringRef text;
  if (ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                              kZnStringEncodingUTF8, false, &text)) {
    {
      ZnScriptCursor cursor(nullptr, nullptr, text);
      for (;;) {
        uint32_t type;
        ZnParseStatus result = cursor.NextTokenAcrossLines(&type);
        if (result != kZnParseNormal) {
          status = result == kZnParseError ? 1 : 0;
          break;
        }
        uint32_t length = cursor.TokenLength();
        uint32_t column = cursor.Column() - length - (type == kZnTokenQuoted ? 2 : 0);
        std::printf("%2u %5u %4u  %s\n", type, cursor.Line(), column, ZnStringGetCString(cursor.GetTokenString()));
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
