// A drawing context that draws nothing and writes down what it was asked:
// one line per call, with the values that the object drawing code decides
// (colours as 8-bit channels, rectangles, polygon points, line attributes).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "render/drawing_context.h"

namespace objects_test {

// Stands in for a real drawing context and appends a line to calls for the requests it notes, in
// the order they arrive; some lines carry the arguments, others just the name. Ink, opacity, fill
// style, line attributes and miter limit are also kept as state, so drawing code that reads a
// setting and later puts it back gets consistent answers. The remaining methods do nothing or give
// a fixed answer. Tests run object drawing code against it and then compare calls, or a part of it
// picked by prefix.
class RecordingDrawingContext : public ZnDrawingContext {
 public:
  std::vector<std::string> calls;

  // Only the calls whose line starts with the prefix.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> kept;
    // The match is purely textual: "DrawText" also keeps "DrawTextSubstring" lines, and
    // "DrawSegment" keeps "DrawSegments". Add the following space to select one call that has
    // arguments.
    for (const std::string& call : calls)
      if (call.compare(0, prefix.size(), prefix) == 0) kept.push_back(call);
    return kept;
  }

  void BeginLayer(bool) override { Note("BeginLayer"); }
  // Accepts the layer but notes nothing, while EndLayer does, so a recording can hold more
  // EndLayer lines than BeginLayer lines.
  bool BeginLayerWithEffects(const ZnBitmapEffects*, const ZnRectangle&) override { return true; }
  void EndLayer() override { Note("EndLayer"); }
  uint32_t GetKind() const override { return kZnDrawingContextRecording; }
  bool ChangeOpaque(bool) override { return true; }
  void SetPrintMode() override {}
  void Save() override { Note("Save"); }
  void Restore() override { Note("Restore"); }
  void ClipToRect(const ZnRectangle& rect) override { Note("ClipToRect " + Text(rect)); }
  void SetClip(const ZnRectangle& rect) override { Note("SetClip " + Text(rect)); }
  // Fixed, whatever SetClip or ClipToRect were given. It runs from -32768 to -32768 + 65535 =
  // 32767 on both axes, so code that skips objects outside the clip still draws those at ordinary
  // positions.
  ZnRectangle GetClip() const override { return ZnRectangle{-32768, -32768, 65535, 65535}; }
  void ClearClip() override {}
  void Translate(int16_t x, int16_t y) override { Note("Translate " + std::to_string(x) + "," + std::to_string(y)); }
  void ResetTransform() override {}
  void SetAntialias(uint8_t) override {}
  // Stored without a line; only GetInk shows it. Opacity and fill style work the same way.
  void SetInk(uint8_t ink) override { ink_ = ink; }
  uint8_t GetInk() const override { return ink_; }
  void SetOpacity(uint8_t opacity) override { opacity_ = opacity; }
  uint8_t GetOpacity() const override { return opacity_; }
  // Channels have 16 bits and the line shows the upper 8: 0xFFFF is written as 255 and 0x8080 as
  // 128.
  void SetForeground(const ZnColor& color) override {
    Note("SetForeground " + std::to_string(color.red >> 8) + "," + std::to_string(color.green >> 8) + "," +
         std::to_string(color.blue >> 8));
  }
  void SetBackground(const ZnColor&) override {}
  // Offset 0 with lengths 4 and 2 gives "SetDashes 0 4 2". With a count of 0 the line ends after
  // the offset and lengths is not read.
  void SetDashes(uint16_t offset, const uint8_t* lengths, uint16_t count) override {
    std::string text = "SetDashes " + std::to_string(offset);
    for (uint16_t i = 0; i < count; ++i) {
      text += ' ';
      text += std::to_string(lengths[i]);
    }
    Note(text);
  }
  // Only the style is kept. GetFillStyle answers with a null pattern and a zero origin, so a
  // pattern does not survive being read and set again.
  void SetFillStyle(uint16_t style, ZnPattern*, int16_t, int16_t) override { fill_style_ = style; }
  void GetFillStyle(uint16_t* r_style, ZnPattern** r_pattern, int16_t* r_x, int16_t* r_y) const override {
    *r_style = fill_style_;
    *r_pattern = nullptr;
    *r_x = *r_y = 0;
  }
  // Noted in the order width, style, cap, join, and kept so that GetLineAttributes returns the
  // same four numbers.
  void SetLineAttributes(uint16_t width, uint16_t style, uint16_t cap, uint16_t join) override {
    width_ = width, style_ = style, cap_ = cap, join_ = join;
    Note("SetLineAttributes " + std::to_string(width) + " " + std::to_string(style) + " " + std::to_string(cap) + " " +
         std::to_string(join));
  }
  void GetLineAttributes(uint16_t* r_width, uint16_t* r_style, uint16_t* r_cap, uint16_t* r_join) const override {
    *r_width = width_, *r_style = style_, *r_cap = cap_, *r_join = join_;
  }
  // Written in whole tenths to avoid the long decimals of std::to_string: 10.0 gives "100/10", and
  // 2.55 gives "25/10", as the cast cuts off the rest. GetMiterLimit still returns the exact
  // value.
  void SetMiterLimit(double limit) override {
    limit_ = limit;
    Note("SetMiterLimit " + std::to_string(static_cast<int>(limit * 10)) + "/10");
  }
  double GetMiterLimit() const override { return limit_; }
  void SetGradient(const ZnGradientRecord*) override {}
  // Only the fact of the call is noted here, as with the text, arc and path calls below; a test
  // cannot check their coordinates.
  void DrawLine(int16_t, int16_t, int16_t, int16_t) override { Note("DrawLine"); }
  void DrawLines(const ZnPoint*, uint16_t, bool) override { Note("DrawLines"); }
  void DrawSegments(const int16_t (*)[4], uint16_t) override { Note("DrawSegments"); }
  void DrawText(float, int16_t, ZnStringRef, ZnFont*, bool, uint32_t, uint32_t) override { Note("DrawText"); }
  void DrawTextSubstring(float, int16_t, ZnStringRef, uint32_t, uint32_t, ZnFont*, bool, uint32_t, uint32_t) override {
    Note("DrawTextSubstring");
  }
  // The flag becomes a suffix, as in "DrawRect 1,2,30,40 inside"; without it the line ends after
  // the height.
  void DrawRect(const ZnRectangle& rect, bool inside) override {
    Note("DrawRect " + Text(rect) + (inside ? " inside" : ""));
  }
  void FillRect(const ZnRectangle& rect, bool inside) override {
    Note("FillRect " + Text(rect) + (inside ? " inside" : ""));
  }
  void FillRects(const ZnRectangle*, uint16_t) override { Note("FillRects"); }
  // Points follow as x,y pairs in the order given: "FillPolygon 0,0 10,0 10,10". A count of 0
  // leaves the bare name.
  void FillPolygon(const ZnPoint* points, uint16_t count) override {
    std::string text = "FillPolygon";
    for (uint16_t i = 0; i < count; ++i) {
      // Appended piece by piece: g++ 12 warns of a false overlap in the
      // temporaries of " " + std::to_string(...).
      text += ' ';
      text += std::to_string(points[i].x);
      text += ',';
      text += std::to_string(points[i].y);
    }
    Note(text);
  }
  void DrawRoundRect(const ZnRectangle&, uint16_t, bool) override { Note("DrawRoundRect"); }
  void FillRoundRect(const ZnRectangle&, uint16_t, bool) override { Note("FillRoundRect"); }
  void DrawArc(const ZnRectangle&, uint16_t, uint16_t, bool) override { Note("DrawArc"); }
  void DrawSegment(const ZnRectangle&, uint16_t, uint16_t, bool) override { Note("DrawSegment"); }
  void FillArc(const ZnRectangle&, uint16_t, uint16_t, bool) override { Note("FillArc"); }
  void DrawPath(ZnPath*) override { Note("DrawPath"); }
  void FillPath(ZnPath*, bool) override { Note("FillPath"); }
  void DrawPicture(const void*, uint32_t, bool, uint32_t) override {}
  void ReservedDrawA(const uintptr_t (&)[21]) override {}
  void DrawImage(const ZnImageDescriptor&, int16_t, int16_t, uint16_t, uint16_t, int16_t, int16_t) override {
    Note("DrawImage");
  }
  void DrawLink(ZnStringRef, const ZnRectangle&) override {}
  void ReservedDrawB(uintptr_t, uintptr_t, uintptr_t) override {}
  bool DrawTheme(uint32_t, const ZnThemeDrawRecord*) override { return false; }
  // Clears the output as well as returning false, so the caller's variable never stays
  // uninitialised.
  bool LockGContext(ZnGContextRef* r_context) override {
    *r_context = nullptr;
    return false;
  }
  void UnlockGContext(ZnGContextRef) override {}
  ZnGAffineTransform GetDeviceTransform() const override { return ZnGAffineTransformMakeIdentity(); }
  uint32_t GetReplayWord() const override { return 0; }
  void SetReplayWord(uint32_t) override {}
  uint32_t GetDepth() const override { return 32; }
  // The colour getters return references, so the colours are members that live as long as the
  // context.
  const ZnColor& GetBlack() const override { return black_; }
  const ZnColor& GetWhite() const override { return white_; }
  const ZnColor& GetGray() const override { return gray_; }
  const ZnColor& GetBackgroundColor() const override { return light_gray_; }

 private:
  // The last two numbers are width and height, not the right and bottom edges.
  static std::string Text(const ZnRectangle& rect) {
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + "," +
           std::to_string(rect.height);
  }
  void Note(const std::string& call) { calls.push_back(call); }

  // Drawing code can read these before setting anything, so changing a default may change the
  // lines recorded after a setting is restored.
  uint8_t ink_ = 3;
  uint8_t opacity_ = 255;
  uint16_t fill_style_ = 0;
  uint16_t width_ = 0, style_ = 0, cap_ = 1, join_ = 2;
  double limit_ = 0.0;
  ZnColor black_ = {0, 0, 0, 0};
  ZnColor white_ = {0xFFFF, 0xFFFF, 0xFFFF, 0};
  ZnColor gray_ = {0x8080, 0x8080, 0x8080, 0};
  ZnColor light_gray_ = {0xC0C0, 0xC0C0, 0xC0C0, 0};
};

}  // namespace objects_test
