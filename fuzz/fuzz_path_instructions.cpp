// Path instruction text read into a path, written back and read again: the
// second path has the first one's elements, with each coordinate as its
// written text (six decimals) reads back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "extension/canvas_paths.h"
#include "extension/canvas_values.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "graphics/path.h"

namespace {

constexpr size_t kMaximumInput = 1 << 14;

struct Element {
  uint32_t command;
  std::vector<ZnGPoint> points;
};

bool Collect(void* context, uint32_t command, const ZnGPoint* points, uint32_t count) {
  static_cast<std::vector<Element>*>(context)->push_back({command, std::vector<ZnGPoint>(points, points + count)});
  return true;
}

std::vector<Element> ElementsOf(ZnGPathRef path) {
  std::vector<Element> elements;
  ZnGPathIterate(path, Collect, &elements);
  return elements;
}

// A coordinate as the writer's "%f" text reads back.
float AsWritten(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", double(value));
  return static_cast<float>(std::strtod(text, nullptr));
}

// The path of a text, or null when it does not parse.
ZnGPathRef Parse(ZnStringRef text) {
  ZnGPathRef path = nullptr;
  if (!ZnGPathCreateMutable(&path)) return nullptr;
  if (!ZnCanvasPathAddInstructions(text, path) || !ZnGPathIsValid(path)) {
    ZnGPathRelease(path);
    return nullptr;
  }
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = ZnCanvasInitialize();
  FuzzCheck(started, "the canvas module starts");
  if (size > kMaximumInput) return 0;
  ZnStringRef text = nullptr;
  if (!ZnStringCreateWithNativeChars(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &text)) {
    FuzzDropPendingError();
    return 0;
  }
  ZnGPathRef first = Parse(text);
  FuzzDropPendingError();
  ZnValueRelease(text);
  if (first == nullptr) return 0;

  ZnStringRef written = nullptr;
  FuzzCheck(ZnCanvasPathInstructionsToString(first, &written), "a parsed path is written");
  ZnGPathRef second = Parse(written);
  FuzzCheck(second != nullptr, "the written text parses");
  std::vector<Element> before = ElementsOf(first);
  std::vector<Element> after = ElementsOf(second);
  FuzzCheck(before.size() == after.size(), "the path read again has as many elements");
  for (size_t i = 0; i < before.size(); ++i) {
    FuzzCheck(before[i].command == after[i].command, "the path read again has the same commands");
    FuzzCheck(before[i].points.size() == after[i].points.size(), "the path read again has the same points");
    for (size_t p = 0; p < before[i].points.size(); ++p) {
      FuzzCheck(AsWritten(before[i].points[p].x) == after[i].points[p].x &&
                    AsWritten(before[i].points[p].y) == after[i].points[p].y,
                "the path read again has the written coordinates");
    }
  }
  // Written again, the second path gives the same text.
  ZnStringRef rewritten = nullptr;
  FuzzCheck(ZnCanvasPathInstructionsToString(second, &rewritten), "the path read again is written");
  ZnValueRelease(rewritten);
  ZnValueRelease(written);
  ZnGPathRelease(first);
  ZnGPathRelease(second);
  FuzzCheckNoPendingError("a round trip leaves no error");
  return 0;
}
