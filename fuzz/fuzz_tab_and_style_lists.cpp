// The parsers of two comma lists: tab stops (as stops and as widths; each
// number checked, at most 65535) and text style words (the style word
// they make). The first input byte says which, the rest is the text. What
// parses formats to a text that parses to the same stops or style.
#include <cstdint>
#include <vector>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "objects/field.h"
#include "objects/font.h"
#include "objects/objects_startup.h"
#include "script/error_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartScript();
  static const bool started = (ZnObjectsInitialize(), true);
  (void)started;
  if (size < 1 || size > 4096) return 0;
  ZnStringRef text = nullptr;
  if (!ZnStringCreateWithBytes(data + 1, static_cast<uint32_t>(size - 1), kZnStringEncodingUTF8, false, &text)) {
    FuzzDropPendingError();
    return 0;
  }
  if ((data[0] & 1) == 0) {
    const bool widths = (data[0] & 2) != 0;
    ZnExecContext context;
    std::vector<uint16_t> stops;
    if (ZnFieldParseTabList(context, widths, text, &stops)) {
      ZnStringRef formatted = nullptr;
      FuzzCheck(ZnFieldFormatTabList(widths, stops.data(), static_cast<uint16_t>(stops.size()), &formatted),
                "the stops format");
      std::vector<uint16_t> again;
      FuzzCheck(ZnFieldParseTabList(context, widths, formatted, &again) && again == stops,
                "the formatted stops parse to the same stops");
      ZnValueRelease(formatted);
    }
    context.status = kZnExecStatusNormal;
    Znexecerrors->Clear();
    FuzzDropPendingError();
  } else {
    uint16_t style = kZnFontStylePlain;
    if (ZnFontStyleApplyWords(text, &style)) {
      ZnStringRef formatted = nullptr;
      FuzzCheck(ZnFontStyleFormat(style, &formatted), "the style formats");
      uint16_t again = kZnFontStylePlain;
      FuzzCheck(ZnFontStyleApplyWords(formatted, &again) && again == style, "the formatted style parses back");
      ZnValueRelease(formatted);
    }
    FuzzDropPendingError();
  }
  ZnValueRelease(text);
  FuzzCheckNoPendingError("parsing leaves nothing pending");
  return 0;
}
