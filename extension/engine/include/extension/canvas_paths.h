// The canvas module's paths: made from shapes, point lists and path
// instruction text (the SVG path-data grammar), read back as subpaths,
// bounds and instruction text, and altered. Each operation builds on a
// mutable path of its own and makes a new immutable value from it.
#pragma once

#include "extension/canvas_values.h"

// Called for each instruction read: its code (even absolute, odd relative;
// M m 0 1, L l 2 3, H h 4 5, V v 6 7, C c 8 9, S s 10 11, Q q 12 13,
// T t 14 15, A a 16 17, Z z 18) and its operands. False stops the parse.
using ZnCanvasPathCommandCallback = bool (*)(void* context, uint32_t code, const float* operands, uint32_t count);

// Reads instruction text. A text that does not parse throws SVGPathParseError
// with its reason and 1-based position; a callback's failure fails the
// parse with nothing thrown of its own.
bool ZnCanvasPathParseInstructions(ZnStringRef text, ZnCanvasPathCommandCallback callback, void* context);
// Builds the instructions of a text into a mutable path.
bool ZnCanvasPathAddInstructions(ZnStringRef text, ZnGPath* path);
// The path as instruction text in absolute moves, lines, cubics,
// quadratics and closes, each letter written once for a run of its
// command (every move writes its own); the empty path gives the empty
// string.
bool ZnCanvasPathInstructionsToString(ZnGPath* path, ZnStringRef* r_text);

// ---- Making -----------------------------------------------------------------------
ZN_API void ZnCanvasPathMakeEmpty(ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithInstructionsAsString(ZnValueRef text, ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithRectangle(ZnValueRef rectangle, ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithRoundedRectangle(ZnValueRef rectangle, float radius, ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithRoundedRectangleWithRadii(ZnValueRef rectangle, float rx, float ry,
                                                         ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithRoundedRectangleWithRadiiAsList(ZnValueRef rectangle, ZnValueRef radii,
                                                               ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithEllipse(ZnValueRef centre, float rx, float ry, ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithEllipseWithRadiiAsList(ZnValueRef centre, ZnValueRef radii, ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithCircle(ZnValueRef centre, float radius, ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithLine(ZnValueRef start, ZnValueRef end, ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithPoints(bool close, ZnValueRef points, ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithArcWithRadius(ZnValueRef centre, float radius, float start, float end,
                                              ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithArcWithRadiiAsList(ZnValueRef centre, ZnValueRef radii, float start, float end,
                                                   ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithSectorWithRadius(ZnValueRef centre, float radius, float start, float end,
                                                 ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithSectorWithRadiiAsList(ZnValueRef centre, ZnValueRef radii, float start, float end,
                                                      ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithSegmentWithRadius(ZnValueRef centre, float radius, float start, float end,
                                                  ZnValueRef* r_path);
ZN_API void ZnCanvasPathMakeWithSegmentWithRadiiAsList(ZnValueRef centre, ZnValueRef radii, float start, float end,
                                                       ZnValueRef* r_path);

// ---- Reading --------------------------------------------------------------------
ZN_API void ZnCanvasPathGetSubpaths(int32_t first, int32_t last, ZnValueRef path, ZnValueRef* r_path);
ZN_API void ZnCanvasPathGetSubpath(int32_t index, ZnValueRef path, ZnValueRef* r_path);
ZN_API void ZnCanvasPathGetBoundingBox(ZnValueRef path, ZnValueRef* r_rectangle);
ZN_API void ZnCanvasPathGetInstructionsAsString(ZnValueRef path, ZnValueRef* r_text);

// ---- Altering ---------------------------------------------------------------------
ZN_API void ZnCanvasPathTransform(ZnValueRef* x_path, ZnValueRef transform);
ZN_API void ZnCanvasPathScale(ZnValueRef* x_path, float sx, float sy);
ZN_API void ZnCanvasPathScaleWithList(ZnValueRef* x_path, ZnValueRef list);
ZN_API void ZnCanvasPathRotate(ZnValueRef* x_path, float angle);
ZN_API void ZnCanvasPathTranslate(ZnValueRef* x_path, float tx, float ty);
ZN_API void ZnCanvasPathTranslateWithList(ZnValueRef* x_path, ZnValueRef list);
ZN_API void ZnCanvasPathAddPath(ZnValueRef source, ZnValueRef* x_path);
ZN_API void ZnCanvasPathMoveTo(ZnValueRef point, ZnValueRef* x_path);
ZN_API void ZnCanvasPathLineTo(ZnValueRef point, ZnValueRef* x_path);
ZN_API void ZnCanvasPathCurveThroughPoint(ZnValueRef control, ZnValueRef end, ZnValueRef* x_path);
ZN_API void ZnCanvasPathCurveThroughPoints(ZnValueRef first, ZnValueRef second, ZnValueRef end, ZnValueRef* x_path);
ZN_API void ZnCanvasPathArcTo(ZnValueRef corner, ZnValueRef end, float radius, ZnValueRef* x_path);
ZN_API void ZnCanvasPathEllipticArcToWithRadiiAsList(ZnValueRef end, ZnValueRef radii, float rotation,
                                                     ZnValueRef* x_path);
ZN_API void ZnCanvasPathEllipticArcToWithFlagsWithRadiiAsList(ZnValueRef end, ZnValueRef radii, float rotation,
                                                              bool largest, bool clockwise, ZnValueRef* x_path);
ZN_API void ZnCanvasPathClosePath(ZnValueRef* x_path);
