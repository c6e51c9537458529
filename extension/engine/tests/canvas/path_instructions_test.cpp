// Path instruction text: every command's parse forms, implicit repetition,
// the parse errors with their positions, and the written text.
#include <gtest/gtest.h>

#include <string>

#include "canvas_test_support.h"
#include "extension/canvas_paths.h"
#include "graphics/path.h"

namespace {

// Tests path instruction texts by parsing them into path values and then writing them back out,
// reading their geometry or taking their error. Parsed returns a reference the caller owns, or
// null, and may leave an error pending. Written and ErrorOf build on it and take that error, so
// that one bad text does not disturb the next. Comparing written text checks the parser and the
// writer together, while the square is written without parsing.
ZnValueRef Parsed(const char* text) {
  Held string(TestString(text));
  ZnValueRef path = nullptr;
  ZnCanvasPathMakeWithInstructionsAsString(string, &path);
  return path;
}

std::string Written(const char* text) {
  Held path(Parsed(text));
  // A failed parse becomes a text that no path is written as, so the comparison fails and shows
  // the parser's own message.
  if (path.get() == nullptr) return "<none: " + TestTakeError() + ">";
  Held written;
  ZnCanvasPathGetInstructionsAsString(path, written.slot());
  return TestNative(written);
}

// The error of a text that does not parse: its reason and position.
struct ParseError {
  std::string reason;
  uint32_t position = 0;
};

// Returns an empty reason and position 0 when nothing is pending; real positions start at 1. For
// "M 0" the message checked here is: Unable to parse path data: "Expected number value" at
// position 4.
ParseError ErrorOf(const char* text) {
  Held path(Parsed(text));
  ParseError result;
  ZnErrorRef error = nullptr;
  ZnTypeInfoRef type = nullptr;
  TestTakeError(&type, &error);
  if (error == nullptr) return result;
  EXPECT_EQ(type, kZnCanvasSVGPathParseErrorTypeInfo);
  EXPECT_EQ(path.get(), nullptr);
  // The info is read from the error, so everything needed from it is copied out before the release
  // below.
  ZnArrayRef info = ZnErrorGetInfo(error);
  ZnValueRef reason = nullptr, position = nullptr;
  ZnArrayFetchValue(info, false, ZnNAME("reason"), &reason);
  ZnArrayFetchValue(info, false, ZnNAME("position"), &position);
  result.reason = TestNative(reason);
  if (position != nullptr) result.position = ZnNumberFetchAsUnsignedInteger(position);
  std::string message = TestNative(ZnErrorGetMessage(error));
  EXPECT_EQ(message, "Unable to parse path data: \"" + result.reason + "\" at position " +
                         std::to_string(result.position));
  ZnValueRelease(error);
  return result;
}

}  // namespace

TEST(PathInstructions, EveryCommandAbsoluteAndRelative) {
  struct Row {
    const char* text;
    const char* written;
  };
  // The path keeps absolute points and basic segments: H and V come back as L, S as C, and T as Q.
  // The first control point of S or T mirrors the previous one about the current point: with
  // control (5, 5) and current point (10, 0), T gets (15, -5). With no curve before it, the
  // current point itself is used.
  const Row rows[] = {
      {"M 1 2", "M1.000000 2.000000"},
      {"m 1 2 m 1 1", "M1.000000 2.000000M2.000000 3.000000"},
      {"M 1 2 L 3 4", "M1.000000 2.000000L3.000000 4.000000"},
      {"M 1 2 l 3 4", "M1.000000 2.000000L4.000000 6.000000"},
      {"M 1 2 H 5", "M1.000000 2.000000L5.000000 2.000000"},
      {"M 1 2 h 5", "M1.000000 2.000000L6.000000 2.000000"},
      {"M 1 2 V 5", "M1.000000 2.000000L1.000000 5.000000"},
      {"M 1 2 v 5", "M1.000000 2.000000L1.000000 7.000000"},
      {"M 0 0 C 1 2 3 4 5 6", "M0.000000 0.000000C1.000000 2.000000 3.000000 4.000000 5.000000 6.000000"},
      {"M 1 1 c 1 2 3 4 5 6", "M1.000000 1.000000C2.000000 3.000000 4.000000 5.000000 6.000000 7.000000"},
      {"M 0 0 Q 1 2 3 4", "M0.000000 0.000000Q1.000000 2.000000 3.000000 4.000000"},
      {"M 1 1 q 1 2 3 4", "M1.000000 1.000000Q2.000000 3.000000 4.000000 5.000000"},
      {"M0 0 S 10 10 20 0", "M0.000000 0.000000C0.000000 0.000000 10.000000 10.000000 20.000000 0.000000"},
      {"M0 0 C 0 10 10 10 10 0 S 20 -10 30 0",
       "M0.000000 0.000000C0.000000 10.000000 10.000000 10.000000 10.000000 0.000000 10.000000-10.000000 "
       "20.000000-10.000000 30.000000 0.000000"},
      {"M0 0 C 0 10 10 10 10 0 s 10 -10 20 0",
       "M0.000000 0.000000C0.000000 10.000000 10.000000 10.000000 10.000000 0.000000 10.000000-10.000000 "
       "20.000000-10.000000 30.000000 0.000000"},
      {"M0 0 T 10 0", "M0.000000 0.000000Q0.000000 0.000000 10.000000 0.000000"},
      {"M0 0 Q 5 5 10 0 T 20 0", "M0.000000 0.000000Q5.000000 5.000000 10.000000 0.000000 15.000000-5.000000 "
                                 "20.000000 0.000000"},
      {"M0 0 Q 5 5 10 0 t 10 0", "M0.000000 0.000000Q5.000000 5.000000 10.000000 0.000000 15.000000-5.000000 "
                                 "20.000000 0.000000"},
      {"M 0 0 L 10 0 Z", "M0.000000 0.000000L10.000000 0.000000Z"},
      {"M 0 0 L 10 0 z", "M0.000000 0.000000L10.000000 0.000000Z"},
  };
  for (const Row& row : rows) EXPECT_EQ(Written(row.text), row.written) << row.text;
}

// The ends are 20 apart with a radius of 10, so each arc is a half circle. The end point is
// compared with a tolerance because the arc is computed in floating point.
TEST(PathInstructions, ArcsEndWhereTheyAreSent) {
  for (const char* text : {"M 0 0 A 10 10 0 0 1 20 0", "M 0 0 a 10 10 0 1 0 20 0", "M0,0A10,10,0,0,1,20,0"}) {
    Held path(Parsed(text));
    ASSERT_NE(path.get(), nullptr) << text;
    ZnGPoint end = {};
    ASSERT_TRUE(ZnGPathGetCurrentPoint(ZnCanvasPathGetPath(path), &end));
    EXPECT_NEAR(end.x, 20.0f, 1e-4) << text;
    EXPECT_NEAR(end.y, 0.0f, 1e-4) << text;
  }
  // The flags choose the side: sweep 1 bulges one way, sweep 0 the other.
  Held up(Parsed("M 0 0 A 10 10 0 0 1 20 0")), down(Parsed("M 0 0 A 10 10 0 0 0 20 0"));
  ZnGRectangle up_bounds, down_bounds;
  ASSERT_TRUE(ZnGPathGetBoundingBox(ZnCanvasPathGetPath(up), &up_bounds));
  ASSERT_TRUE(ZnGPathGetBoundingBox(ZnCanvasPathGetPath(down), &down_bounds));
  // Both halves span the same width, so the difference shows in y: one box starts near -10 and the
  // other near 0.
  EXPECT_NE(up_bounds.y, down_bounds.y);
}

TEST(PathInstructions, SpacingAndCommasDoNotMatter) {
  Held spaced(Parsed("M 10 20 L 30 40"));
  Held packed(Parsed("M10,20L30,40"));
  Held mixed(Parsed("\tM10 , 20\r\nL 30,40  "));
  ASSERT_NE(spaced.get(), nullptr);
  // Equal paths are one interned value, so the references can be compared. The null check on one
  // is enough, as the other two must equal it.
  EXPECT_EQ(spaced.get(), packed.get());
  EXPECT_EQ(spaced.get(), mixed.get());
}

TEST(PathInstructions, ImplicitRepetition) {
  // Coordinates after a move draw lines.
  EXPECT_EQ(Written("M10 20 30 40"), "M10.000000 20.000000L30.000000 40.000000");
  // The first pair moves to (10, 20). The pairs after it are relative lines, each from the point
  // before: (15, 25), then (20, 30).
  EXPECT_EQ(Written("m10 20 5 5 5 5"), "M10.000000 20.000000L15.000000 25.000000 20.000000 30.000000");
  EXPECT_EQ(Written("M0 0 L1 1 2 2"), "M0.000000 0.000000L1.000000 1.000000 2.000000 2.000000");
  // H takes one number at a time, so three numbers make three lines. The writer gives a run of
  // lines a single L.
  EXPECT_EQ(Written("M0 0 H1 2 3"), "M0.000000 0.000000L1.000000 0.000000 2.000000 0.000000 3.000000 0.000000");
}

// After z the current point is (10, 10) again, not (15, 15), so the relative line ends at (11,
// 11).
TEST(PathInstructions, CloseReturnsToTheSubpathStart) {
  EXPECT_EQ(Written("m 10 10 l 5 5 z l 1 1"),
            "M10.000000 10.000000L15.000000 15.000000ZM10.000000 10.000000L11.000000 11.000000");
}

TEST(PathInstructions, ErrorsWithTheirPositions) {
  struct Row {
    const char* text;
    const char* reason;
    uint32_t position;
  };
  // Positions count from 1, and a text that ends too soon reports one past its length: three
  // spaces give 4. A missing number is reported just after the command letter, before any space is
  // skipped, so "Lx" and "L x" both give 8. After a finished move an unknown letter is taken for a
  // further coordinate, but after Z, which takes none, a command is expected.
  const Row rows[] = {
      {"L 10 10", "Path must begin with moveto command", 2},
      {"10 10", "Path must begin with moveto command", 1},
      {"   ", "Path must begin with moveto command", 4},
      {"M 0 0 Z 5 5", "Path command character expected", 9},
      {"M 0 0 Lx", "Expected number value", 8},
      {"M 0 0 L x", "Expected number value", 8},
      {"M 0", "Expected number value", 4},
      {"M 0 0 L 1e999 0", "Expected number value", 8},
      {"M 0 0 X", "Expected number value", 7},
  };
  for (const Row& row : rows) {
    ParseError error = ErrorOf(row.text);
    EXPECT_EQ(error.reason, row.reason) << row.text;
    EXPECT_EQ(error.position, row.position) << row.text;
  }
}

TEST(PathInstructions, TheSquaresWrittenText) {
  ZnGPathRef square = nullptr;
  ASSERT_TRUE(ZnGPathCreateMutable(&square));
  ZnGPathMoveTo(square, 0, 0);
  ZnGPathLineTo(square, 10, 0);
  ZnGPathLineTo(square, 10, 10);
  ZnGPathLineTo(square, 0, 10);
  ZnGPathCloseSubpath(square);
  ZnStringRef text = nullptr;
  ASSERT_TRUE(ZnCanvasPathInstructionsToString(square, &text));
  EXPECT_EQ(TestNative(text), "M0.000000 0.000000L10.000000 0.000000 10.000000 10.000000 0.000000 10.000000Z");
  ZnValueRelease(text);
  ZnGPathRelease(square);
}

TEST(PathInstructions, EveryMoveWritesItsLetter) {
  // Written as one run, the second move would read back as a line.
  const char* text = "M0.000000 0.000000M1.000000 1.000000L2.000000 2.000000";
  EXPECT_EQ(Written("M 0 0 M 1 1 L 2 2"), text);
  // Written text must read back to itself, with the second move still a move.
  EXPECT_EQ(Written(text), text);
}

// A minus sign already separates two numbers, so the writer puts a space only before one without a
// sign.
TEST(PathInstructions, NegativeNumbersNeedNoSpace) {
  EXPECT_EQ(Written("M -1 -2 L 3 -4 -5 6"), "M-1.000000-2.000000L3.000000-4.000000-5.000000 6.000000");
}

TEST(PathInstructions, ACallbackThatFailsStopsWithoutAnErrorOfItsOwn) {
  Held text(TestString("M 0 0 L 1 1 L 2 2"));
  uint32_t calls = 0;
  bool parsed = ZnCanvasPathParseInstructions(
      text,
      [](void* context, uint32_t code, const float*, uint32_t) {
        *static_cast<uint32_t*>(context) += 1;
        // The move is let through and the first line refused, so the count stops at 2 and the
        // second line is not reached.
        return code != 2;
      },
      &calls);
  EXPECT_FALSE(parsed);
  EXPECT_EQ(calls, 2u);
  // A false result does not imply a pending error, so a callback that wants one has to throw it.
  EXPECT_FALSE(ZnErrorIsPending());
}

TEST(PathInstructions, ATextThatLeavesThePathInvalidGivesNoValueAndNoError) {
  // A float overflow: the graphics library refuses the point.
  Held path(Parsed("M 1e39 0"));
  // 1e39 is a valid double, so the text parses, unlike 1e999, which is refused as a number.
  // Callers must therefore check for null even when no error is pending.
  EXPECT_EQ(path.get(), nullptr);
  EXPECT_FALSE(ZnErrorIsPending());
}
