// Path instruction text: the SVG path-data grammar read into a path, and a
// path written back as absolute moves, lines, cubics, quadratics and closes.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "extension/canvas_paths.h"
#include "foundation/foundation.h"
#include "graphics/path.h"

namespace {

// Codes come in pairs, even for absolute and odd for relative, so code >> 1 gives the kind of
// command and the lowest bit its form. Parse and BuildCommand both rest on this.
constexpr uint32_t kCodeMove = 0;
constexpr uint32_t kCodeLine = 2;
constexpr uint32_t kCodeClose = 18;

// The command letters with their codes and operand counts.
struct Command {
  char letter;
  uint32_t code;
  uint32_t operands;
};
// Both letters of close share code 18, as it has no coordinates to be relative.
const Command kCommands[] = {
    {'M', 0, 2},  {'m', 1, 2},  {'L', 2, 2},  {'l', 3, 2},  {'H', 4, 1},  {'h', 5, 1},  {'V', 6, 1},
    {'v', 7, 1},  {'C', 8, 6},  {'c', 9, 6},  {'S', 10, 4}, {'s', 11, 4}, {'Q', 12, 4}, {'q', 13, 4},
    {'T', 14, 2}, {'t', 15, 2}, {'A', 16, 7}, {'a', 17, 7}, {'Z', 18, 0}, {'z', 18, 0},
};
// Sizes the operand buffer in Parse, so it must not be less than the largest count in the table,
// the 7 of the arcs.
constexpr uint32_t kMostOperands = 7;

const Command* CommandOfLetter(char letter) {
  for (const Command& command : kCommands)
    if (command.letter == letter) return &command;
  return nullptr;
}

uint32_t OperandCount(uint32_t code) {
  for (const Command& command : kCommands)
    if (command.code == code) return command.operands;
  return 0;
}

bool IsSpace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// A cursor over text that it does not own. The text has to end in a NUL at length, because strtod
// is not told the length and stops only at a character it cannot use. Callers test AtEnd before
// Current.
class Reader {
 public:
  Reader(const char* chars, uint32_t length) : chars_(chars), length_(length) {}

  bool AtEnd() const { return at_ >= length_; }
  char Current() const { return chars_[at_]; }
  void Step() { at_ += 1; }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(Current())) Step();
  }
  // The 1-based position of the current character.
  uint32_t Position() const { return at_ + 1; }

  // A number as strtod reads it from the current character (which skips
  // leading whitespace itself), then whitespace, at most one comma and
  // whitespace again.
  bool ReadNumber(float* r_number) {
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise fail a good number.
    errno = 0;
    char* end = nullptr;
    double number = std::strtod(chars_ + at_, &end);
    // Numbers out of range and text that is no number both fail, with the cursor left where it
    // was.
    if (errno == ERANGE || end == chars_ + at_) return false;
    at_ = static_cast<uint32_t>(end - chars_);
    *r_number = static_cast<float>(number);
    // Separators are optional: "10,20" and "10 20" read alike, and in "1-2" the minus sign starts
    // the second number.
    SkipSpace();
    if (!AtEnd() && Current() == ',') Step();
    SkipSpace();
    return true;
  }

 private:
  const char* chars_;
  uint32_t length_;
  uint32_t at_ = 0;
};

// Throws the parse error with its reason and position, and returns false in each case so that
// callers can return its result.
bool Fail(const char* reason, uint32_t position) {
  ZnValueRef number = nullptr;
  if (!ZnNumberCreateWithUnsignedInteger(position, &number)) return false;
  ZnErrorCreateAndThrow(kZnCanvasSVGPathParseErrorTypeInfo, "reason", ZnSTR(reason), "position", number, nullptr);
  ZnValueRelease(number);
  return false;
}

// Reads one command with its operands per round and passes it to the callback; code carries the
// last command over to the next round. Operands are complete before the callback runs, so a
// command cut short is never delivered, though those before it have been.
bool Parse(const char* chars, uint32_t length, ZnCanvasPathCommandCallback callback, void* context) {
  Reader reader(chars, length);
  uint32_t code = kCodeMove;
  bool first = true;
  for (;;) {
    reader.SkipSpace();
    bool found = false;
    if (!reader.AtEnd()) {
      if (const Command* command = CommandOfLetter(reader.Current())) {
        code = command->code;
        reader.Step();
        found = true;
      }
    }
    if (first) {
      // Only M and m have codes up to 1. Text of nothing but whitespace fails here too.
      if (!found || code > 1) return Fail("Path must begin with moveto command", reader.Position());
      first = false;
    } else if (!found) {
      // An implicit repetition: coordinates after a move draw lines.
      if (code == kCodeClose) return Fail("Path command character expected", reader.Position());
      // Absolute stays absolute and relative stays relative: 0 becomes 2 and 1 becomes 3. "M 0 0
      // 10 10 20 0" gives a move and two lines, the second repeating code 2.
      if (code <= 1) code += kCodeLine;
    }
    float operands[kMostOperands];
    uint32_t count = OperandCount(code);
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t start = reader.Position();
      if (!reader.ReadNumber(&operands[i])) return Fail("Expected number value", start);
    }
    if (!callback(context, code, operands, count)) return false;
    if (reader.AtEnd()) return true;
    // After a close no number has been read, so whitespace may still follow. Without this, "M 0 0
    // Z " would go round again and fail for want of a command.
    reader.SkipSpace();
    if (reader.AtEnd()) return true;
  }
}

// ---- Building a path from instructions ----------------------------------------

struct Builder {
  // Borrowed from the caller. The points beside it track the pen: start is where a close returns
  // to, and control with previous serves the smooth curves.
  ZnGPathRef path;
  ZnGPoint start = {0.0f, 0.0f};
  ZnGPoint current = {0.0f, 0.0f};
  ZnGPoint control = {0.0f, 0.0f};
  uint32_t previous = kCodeMove;
};

ZnGPoint Add(const ZnGPoint& base, float x, float y) { return {base.x + x, base.y + y}; }
// Mirrors point through about: (8, 6) about (10, 10) gives (12, 14).
ZnGPoint Reflect(const ZnGPoint& about, const ZnGPoint& point) {
  return {2.0f * about.x - point.x, 2.0f * about.y - point.y};
}

// The callback that ZnCanvasPathAddInstructions hands to the parser. It needs no operand count,
// since Parse delivers as many as the code calls for.
bool BuildCommand(void* context, uint32_t code, const float* n, uint32_t) {
  Builder& b = *static_cast<Builder*>(context);
  // Odd codes are relative to the current point.
  ZnGPoint base = (code & 1) != 0 ? b.current : ZnGPoint{0.0f, 0.0f};
  switch (code >> 1) {
    case 0: {  // move
      ZnGPoint p = Add(base, n[0], n[1]);
      ZnGPathMoveTo(b.path, p.x, p.y);
      b.start = b.current = p;
      break;
    }
    case 1: {  // line
      ZnGPoint p = Add(base, n[0], n[1]);
      ZnGPathLineTo(b.path, p.x, p.y);
      b.current = p;
      break;
    }
    case 2:  // horizontal
      // The height comes from current and not from base, whose y is 0 for the absolute form.
      ZnGPathLineTo(b.path, base.x + n[0], b.current.y);
      b.current.x = base.x + n[0];
      break;
    case 3:  // vertical
      ZnGPathLineTo(b.path, b.current.x, base.y + n[0]);
      b.current.y = base.y + n[0];
      break;
    case 4: {  // cubic
      ZnGPoint c1 = Add(base, n[0], n[1]);
      ZnGPoint c2 = Add(base, n[2], n[3]);
      ZnGPoint p = Add(base, n[4], n[5]);
      ZnGPathCubicTo(b.path, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
      b.control = c2;
      b.current = p;
      break;
    }
    case 5: {  // smooth cubic
      ZnGPoint c2 = Add(base, n[0], n[1]);
      ZnGPoint p = Add(base, n[2], n[3]);
      // Codes 8 to 11 are the cubic commands. Only after one of them is control a cubic's second
      // control point; otherwise the curve starts with its control point on the current point.
      ZnGPoint c1 = b.previous >= 8 && b.previous <= 11 ? Reflect(b.current, b.control) : b.current;
      ZnGPathCubicTo(b.path, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
      b.control = c2;
      b.current = p;
      break;
    }
    case 6: {  // quadratic
      ZnGPoint c = Add(base, n[0], n[1]);
      ZnGPoint p = Add(base, n[2], n[3]);
      ZnGPathQuadraticTo(b.path, c.x, c.y, p.x, p.y);
      b.control = c;
      b.current = p;
      break;
    }
    case 7: {  // smooth quadratic
      ZnGPoint p = Add(base, n[0], n[1]);
      ZnGPoint c = b.previous >= 12 && b.previous <= 15 ? Reflect(b.current, b.control) : b.current;
      ZnGPathQuadraticTo(b.path, c.x, c.y, p.x, p.y);
      // The reflected point is kept, so that a run of smooth quadratics reflects each from the one
      // before.
      b.control = c;
      b.current = p;
      break;
    }
    case 8: {  // elliptical arc
      // Only the end point is relative; radii, rotation and the two flags are taken as they are.
      ZnGPoint p = Add(base, n[5], n[6]);
      ZnGPathArcTo(b.path, {n[0], n[1]}, n[2], n[3] != 0.0f, n[4] != 0.0f, p);
      b.current = p;
      break;
    }
    default:  // close
      ZnGPathCloseSubpath(b.path);
      // A relative command after a close starts from the beginning of the subpath.
      b.current = b.start;
      break;
  }
  // Set last, because the smooth curves above still need the command before this one.
  b.previous = code;
  return ZnGPathIsValid(b.path);
}

// ---- Writing -------------------------------------------------------------------

struct Writer {
  // Owned by ZnCanvasPathInstructionsToString; ok turns false when appending to it fails.
  ZnStringRef text;
  uint32_t previous = 0;
  bool ok = true;
};

char LetterOf(uint32_t command) {
  switch (command) {
    case kZnGPathCommandMoveTo: return 'M';
    case kZnGPathCommandLineTo: return 'L';
    case kZnGPathCommandCubicTo: return 'C';
    case kZnGPathCommandQuadraticTo: return 'Q';
    default: return 'Z';
  }
}

bool WriteElement(void* context, uint32_t command, const ZnGPoint* points, uint32_t count) {
  Writer& w = *static_cast<Writer*>(context);
  bool after_letter = false;
  // Numbers after a move's own would read back as lines, so every move
  // writes its letter; other runs of one command write it once.
  if (command != w.previous || command == kZnGPathCommandMoveTo) {
    if (command == kZnGPathCommandEnd) return true;
    w.ok = ZnStringAppendNativeChar(w.text, LetterOf(command));
    w.previous = command;
    after_letter = true;
  }
  for (uint32_t i = 0; w.ok && i < count; ++i) {
    // A space parts numbers, except where a letter or a minus sign does.
    const char* x_format = after_letter || points[i].x < 0.0f ? "%f" : " %f";
    const char* y_format = points[i].y >= 0.0f ? " %f" : "%f";
    w.ok = ZnStringAppendFormat(w.text, x_format, double(points[i].x)) &&
           ZnStringAppendFormat(w.text, y_format, double(points[i].y));
    after_letter = false;
  }
  return w.ok;
}

}  // namespace

bool ZnCanvasPathParseInstructions(ZnStringRef text, ZnCanvasPathCommandCallback callback, void* context) {
  ZnStringRef native = nullptr;
  if (!ZnStringNativeCopy(text, &native)) return false;
  // The characters belong to native, which is therefore released only after the parse.
  const char* chars = ZnStringGetNativeCharPtr(native);
  // The text ends at its first NUL character.
  uint32_t length = chars != nullptr ? static_cast<uint32_t>(std::strlen(chars)) : 0;
  // Empty text is accepted and makes no callback.
  bool parsed = length == 0 || Parse(chars, length, callback, context);
  ZnValueRelease(native);
  return parsed;
}

// The pen starts at (0, 0) whatever the path already holds, so a leading "m 5 5" moves to (5, 5).
// If the text fails partway, the commands before the error stay in the path.
bool ZnCanvasPathAddInstructions(ZnStringRef text, ZnGPath* path) {
  Builder builder;
  builder.path = path;
  return ZnCanvasPathParseInstructions(text, BuildCommand, &builder);
}

bool ZnCanvasPathInstructionsToString(ZnGPath* path, ZnStringRef* r_text) {
  if (path == nullptr || ZnGPathIsEmpty(path)) return ZnStringCreateWithCString("", r_text);
  Writer writer;
  if (!ZnStringCreateMutable(0, &writer.text)) return false;
  ZnGPathIterate(path, WriteElement, &writer);
  // The outcome is taken from writer.ok, which WriteElement clears on a failed append.
  if (!writer.ok) {
    ZnValueRelease(writer.text);
    if (!ZnErrorIsPending()) ZnErrorThrowOutOfMemory();
    return false;
  }
  // The mutable text is given up here, so it must not be released again.
  return ZnStringCopyAndRelease(writer.text, r_text);
}
