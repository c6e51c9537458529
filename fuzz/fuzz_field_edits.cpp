// Edit sequences on an open field: each step of the input is an operation
// byte and its arguments (offsets, a short text from the input) — replace
// a range, append, set the whole text in either mode, select, find, flag a
// range, split and join through line feeds, sort the lines, and switch the
// card the field shows; and keys (typing, deleting, return, tab, arrows
// with and without shift, undo), clicks, word clicks and drags at any
// point, presses and releases of a locked, list or plain field with drags
// started from them, and drawing into a small context. After every step every paragraph keeps its
// invariants, and the plain text agrees with the paragraphs: its length is
// the text length less one, and its lines are the paragraphs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "fuzz_text_support.h"
#include "objects/dispatch.h"
#include "objects/field.h"
#include "objects/font.h"
#include "objects/objects_startup.h"
#include "objects/undo_list.h"
#include "render/drawing_context.h"

namespace {

constexpr size_t kMaximumInput = 1 << 13;

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t Offset(int32_t limit) {
    const uint32_t raw = uint32_t{Byte()} << 8 | Byte();
    return limit <= 0 ? 0 : static_cast<int32_t>(raw % static_cast<uint32_t>(limit + 2));
  }
  // Up to 15 units, line feeds and a few scripts' letters among them.
  ZnStringRef Text() {
    static const ZnChar kUnits[] = {'a', 'b', ' ', '\n', '\t', 0x00E9, 0x05D0, 0x4E00, 0x000B, 0xD83D, 0xDE00, '.'};
    std::vector<ZnChar> units;
    const uint8_t count = Byte() & 15;
    for (uint8_t i = 0; i < count; ++i) units.push_back(kUnits[Byte() % (sizeof kUnits / sizeof kUnits[0])]);
    ZnStringRef text = nullptr;
    FuzzCheck(ZnStringCreateWithChars(units.data(), static_cast<uint32_t>(units.size()), &text), "a text");
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void CheckField(ZnField& field) {
  ZnParagraph* ring = field.GetCardParagraphs(0);
  const uint32_t paragraphs = FuzzCheckRing(ring);
  ZnStringRef text = nullptr;
  FuzzCheck(field.ExportPlainText(0, 0, kZnTextNone, &text), "the plain text");
  FuzzCheck(static_cast<int32_t>(ZnStringGetLength(text)) == ZnField::GetTextLength(ring) - 1,
            "the plain text is as long as the paragraphs");
  uint32_t line_feeds = 0;
  for (uint32_t i = 0; i < ZnStringGetLength(text); ++i)
    if (ZnStringGetCharAtIndex(text, i) == '\n') line_feeds += 1;
  FuzzCheck(line_feeds + 1 == paragraphs, "a line feed ends each paragraph but the last");
  ZnValueRelease(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = [] {
    ZnObjectsInitialize();
    ZnDispatch::DeleteFontTable();
    ZnFontSetPlatform(&kFuzzFontPlatform);
    // The undo list the keys' editing steps go to.
    ZnUndoList::Create();
    for (int i = 0; i < 16; ++i) g_fuzz_unit_widths[i] = static_cast<uint8_t>(3 + i);
    return true;
  }();
  (void)started;
  if (size > kMaximumInput) return 0;
  Reader in(data, size);
  ZnField field;
  field.SetRectRaw({0, 0, 60, 80});
  field.SetScrollbarFlag(false, true);
  field.SetFlagBits(true, kZnObjectFlagTraversalOn);
  field.Open();
  while (!in.AtEnd()) {
    const int32_t length = ZnField::GetTextLength(field.GetCardParagraphs(0));
    switch (in.Byte() % 14) {
      case 0:
      case 1: {
        ZnStringRef text = in.Text();
        int32_t start = in.Offset(length);
        int32_t end = start + in.Offset(length - start);
        FuzzCheck(field.ReplaceTextRange(0, start, end, text, false, true), "a range is replaced");
        ZnValueRelease(text);
        break;
      }
      case 2: {
        ZnStringRef text = in.Text();
        FuzzCheck(field.ReplaceTextRange(0, kZnTextNone, kZnTextNone, text, false, true), "text is appended");
        ZnValueRelease(text);
        break;
      }
      case 3: {
        ZnStringRef text = in.Text();
        FuzzCheck(field.SetText(0, text, in.Byte() % 2), "the text is set");
        ZnValueRelease(text);
        break;
      }
      case 4: {
        const int32_t start = in.Offset(length);
        field.SelectRange(start, start + in.Offset(length), false, true);
        int32_t from = 0;
        int32_t to = 0;
        if (field.GetSelectionRange(false, &from, &to, true, false)) FuzzCheck(from <= to, "a selection is in order");
        ZnStringRef selected = nullptr;
        FuzzCheck(field.GetSelectedText(&selected), "the selected text");
        ZnValueRelease(selected);
        break;
      }
      case 5: {
        ZnStringRef text = in.Text();
        field.FindText(1 + in.Byte() % 5, in.Byte() % 4, 0, text, true, in.Byte() % 2 == 0);
        ZnValueRelease(text);
        if (field.GetFoundLength() > 0)
          FuzzCheck(field.GetFoundStart() + field.GetFoundLength() <= length, "the found range is in the text");
        break;
      }
      case 6: {
        const int32_t first = in.Offset(length);
        field.SetFlaggedRanges(0, {{first, first + in.Offset(8)}});
        std::vector<std::pair<int32_t, int32_t>> ranges;
        field.GetFlaggedRanges(0, &ranges);
        break;
      }
      case 7: {
        const uint32_t count = field.CountParagraphsForSort(0);
        std::vector<uint32_t> order;
        for (uint32_t i = 0; i < count; ++i) order.push_back(count - 1 - i);
        FuzzCheck(field.SortParagraphs(0, order.data(), count), "the lines are reordered");
        break;
      }
      case 8:
        field.VScroll(static_cast<int8_t>(in.Byte()), false);
        FuzzCheck(field.GetVScroll() >= 0, "the scroll stays in the text");
        break;
      case 10: {
        // A key with shift, command or neither; text keys type their text.
        static const uint32_t kKeys[] = {0xFF08, 0xFFFF, 0xFF0D, 0xFF09, 0xFF51, 0xFF52, 0xFF53, 0xFF54,
                                         0xFF50, 0xFF57, 0xFF55, 0xFF56, 0xFF1C, 0xFF1D, 'a', 'z', 'x', 'c'};
        if (Znfocusedfield.Get() != &field) field.SelectRange(0, 0, true, false);
        const uint32_t key = kKeys[in.Byte() % (sizeof kKeys / sizeof kKeys[0])];
        Znmodifiers = static_cast<uint16_t>(in.Byte() % 3);
        ZnStringRef text = key < 256 ? in.Text() : nullptr;
        field.KeyDown(text, key);
        Znmodifiers = 0;
        ZnValueRelease(text);
        break;
      }
      case 11: {
        const int32_t x = static_cast<int8_t>(in.Byte()), y = static_cast<int8_t>(in.Byte());
        const uint8_t kind = in.Byte() % 4;
        if (kind == 3) {
          if (ZnUndoList* undo = ZnUndoList::Get()) undo->Undo();
        } else {
          field.ClickAt(x, y, kind == 1);
          if (kind == 2) field.TrackSelectionTo(static_cast<int8_t>(in.Byte()), static_cast<int8_t>(in.Byte()));
          field.EndSelectionDrag();
        }
        break;
      }
      case 13: {
        // The mouse as a locked, list or plain field takes it: presses on
        // links and selections, moves, drags and releases, with shift,
        // command or neither.
        const uint8_t flags = in.Byte();
        field.SetFlagBits((flags & 1) != 0, kZnFieldFlagLockText);
        field.SetFlagBits((flags & 2) != 0, kZnFieldFlagListBehavior);
        field.SetFlagBits((flags & 4) != 0, kZnFieldFlagMultipleHilites);
        field.SetFlagBits((flags & 8) != 0, kZnFieldFlagToggleHilites | kZnFieldFlagNoncontiguousHilites);
        Znmodifiers = static_cast<uint16_t>(in.Byte() % 3);
        field.SetMousePosition(static_cast<int8_t>(in.Byte()), static_cast<int8_t>(in.Byte()));
        field.MouseDown(1);
        field.MouseMove(static_cast<int8_t>(in.Byte()), static_cast<int8_t>(in.Byte()));
        if ((flags & 16) != 0) field.BeginDrag();
        field.MouseUp(1, (flags & 32) != 0 ? 1 : 0);
        field.MouseRelease();
        Znmodifiers = 0;
        break;
      }
      case 12: {
        std::vector<uint32_t> pixels(60 * 80);
        ZnGraphicsContext context(60, 80, 60 * 4, pixels.data(), true);
        field.Draw(context, {0, 0, 60, 80}, false, false);
        break;
      }
      default: {
        ZnStringRef lines = nullptr;
        const uint32_t first = 1 + in.Byte() % 8;
        FuzzCheck(field.CopyLines(0, first, first + in.Byte() % 3, &lines), "lines are copied");
        ZnValueRelease(lines);
        break;
      }
    }
    CheckField(field);
  }
  Zndragsource.Set(nullptr);
  field.Close();
  FuzzCheckNoPendingError("editing leaves nothing pending");
  return 0;
}
