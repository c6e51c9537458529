// Link runs in a field: a press on one in a locked field (or with command
// held) marks its runs pressed; while the button is down the marks follow
// whether the pointer is over the link; a release over it marks the runs
// visited and sends "linkClicked" with the link text of its first run, or
// else with the text the link covers. The press is kept as a character
// range of the field, so that a script changing the text in between
// leaves no run behind that the release would touch.
#include "foundation/foundation.h"
#include "objects/field.h"
#include "objects/font.h"
#include "objects/paragraph.h"
#include "objects/text_block.h"
#include "script/exec_context_ops.h"

namespace {

struct LinkPress {
  const ZnField* field = nullptr;
  int32_t start = 0;
  int32_t end = 0;
  bool pressed = false;
};

LinkPress g_press;

bool IsLinkRun(const ZnBlock* block) {
  uint16_t style = 0;
  return block->GetTextStyle(&style) && (style & kZnFontStyleLink) != 0;
}

// The runs inside the range, all of them link runs of one paragraph, in
// order; false when the range no longer holds such runs.
template <typename Visit>
bool EachLinkRun(ZnParagraph* view, int32_t start, int32_t end, Visit visit) {
  if (view == nullptr || end <= start) return false;
  int32_t from = start, to = end;
  uint32_t number = 0;
  ZnParagraph* paragraph = ZnField::FindParagraph(view, &from, &to, &number);
  if (paragraph == nullptr || to > paragraph->GetLength() || from >= to) return false;
  ZnBlock* first = paragraph->GetBlocks();
  ZnBlock* block = paragraph->BlockAtIndex(from, false, false);
  if (block == nullptr) return false;
  for (ZnBlock* each = block;; each = each->NextBlock()) {
    if (!IsLinkRun(each)) return false;
    if (each->GetEnd() >= to || each->NextBlock() == first) break;
  }
  for (ZnBlock* each = block;; each = each->NextBlock()) {
    visit(each);
    if (each->GetEnd() >= to || each->NextBlock() == first) break;
  }
  return true;
}

}  // namespace

bool ZnField::PressLinkAt(int32_t x, int32_t y) {
  g_press = LinkPress();
  int32_t start = 0, end = 0;
  const bool found = view_ != nullptr && LocateAtPoint(x, y, false, false, true, false, &start, &end);
  if (!found || end <= start) return false;
  int32_t from = start, to = end;
  uint32_t number = 0;
  ZnParagraph* paragraph = FindParagraph(view_, &from, &to, &number);
  ZnBlock* block = paragraph != nullptr ? paragraph->BlockAtIndex(from, false, false) : nullptr;
  if (block == nullptr || !IsLinkRun(block)) return false;
  int32_t link_start = 0, link_end = 0;
  paragraph->LinkStart(block, &link_start);
  paragraph->LinkEnd(block, &link_end);
  g_press = {this, start - from + link_start, start - from + link_end, true};
  EachLinkRun(view_, g_press.start, g_press.end, [](ZnBlock* run) { run->SetLinkPressed(true); });
  RedrawAll();
  return true;
}

bool ZnField::HasPressedLink() const { return g_press.field == this; }

void ZnField::TrackLinkPress(int32_t x, int32_t y) {
  if (g_press.field != this) return;
  int32_t start = 0, end = 0;
  const bool over = view_ != nullptr && LocateAtPoint(x, y, false, false, true, false, &start, &end) && end > start &&
                    start >= g_press.start && start < g_press.end;
  if (over == g_press.pressed) return;
  g_press.pressed = over;
  if (!EachLinkRun(view_, g_press.start, g_press.end, [over](ZnBlock* run) { run->SetLinkPressed(over); })) {
    g_press = LinkPress();
    return;
  }
  RedrawAll();
}

bool ZnField::ReleaseLink(bool inside) {
  if (g_press.field != this) return false;
  LinkPress press = g_press;
  press.pressed = press.pressed && inside;
  g_press = LinkPress();
  ZnStringRef link = nullptr;
  const bool runs = EachLinkRun(view_, press.start, press.end, [&](ZnBlock* run) {
    run->SetLinkPressed(false);
    if (press.pressed) run->SetVisited(true);
    if (link == nullptr && run->GetLinkText() != nullptr && !ZnStringIsEmpty(run->GetLinkText()))
      link = static_cast<ZnStringRef>(ZnValueRetain(run->GetLinkText()));
  });
  if (!runs) return false;
  RedrawAll();
  if (!press.pressed) {
    ZnValueRelease(link);
    return false;
  }
  if (link == nullptr && !ExportPlainText(0, press.start, press.end, &link)) {
    ZnExecDropPendingError();
    return false;
  }
  const int32_t status = SendMessageWithValue(ZnNAME("linkClicked"), link);
  ZnValueRelease(link);
  return status == kZnExecStatusNormal;
}
