// How a button paints itself in the engine's own looks (Motif, Macintosh,
// Windows 95): the background, the default ring, the border by style, the
// menu decorations (tabs, option and combo-box frames, the pulldown's
// border), the label lines with their accelerator text and mnemonic, the
// check-box and radio marks, the icon and the focus rectangle; and the
// sizes a button's text and marks need.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "images/bitmap.h"
#include "objects/button.h"
#include "objects/button_menu.h"
#include "objects/field.h"
#include "objects/font.h"
#include "objects/image.h"
#include "objects/looks.h"
#include "objects/object_drawing.h"
#include "objects/object_flags.h"
#include "render/drawing_context.h"
#include "script/exec_context_ops.h"

namespace {

constexpr int32_t kMarkSize = 13;
constexpr int32_t kRoundRadius = 15;
constexpr int32_t kIndicatorWidth = 12;
constexpr int32_t kIndicatorHeight = 8;
constexpr uint32_t kThemeLegacy = 2;
constexpr uint8_t kInkSrcCopy = 3;
constexpr uint8_t kInkReverse = 10;
constexpr uint8_t kMenuItemSeparator = 2;

ZnPoint P(int32_t x, int32_t y) { return ZnPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// Sizes are stored unsigned, so a negative one is raised to 0 first; -4 would otherwise become
// 65532. The position is cut to 16 bits without such a limit.
ZnRectangle R(int32_t x, int32_t y, int32_t width, int32_t height) {
  return ZnRectangle{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(std::max(width, 0)),
                     static_cast<uint16_t>(std::max(height, 0))};
}

// Goes through R, so a rectangle too small for the inset comes out empty: a width of 5 inset by 3
// gives 0.
ZnRectangle Inset(const ZnRectangle& r, int32_t by) { return R(r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by); }

const ZnGAffineTransform kIdentity = {1, 0, 0, 1, 0, 0};

// Returns at least one line. Empty text gives one empty line and a closing line break gives an
// empty last one, so callers that want nothing for empty text must test for it first.
std::vector<std::u16string> SplitLines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t from = 0;
  while (true) {
    size_t to = text.find(u'\n', from);
    if (to == std::u16string::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  return lines;
}

// No font, empty text and a failed string all measure 0. The error is dropped, so that a label
// that cannot be measured does not stop the script that caused the drawing.
int32_t Measure(ZnFont* font, const std::u16string& text) {
  if (font == nullptr || text.empty()) return 0;
  ZnStringRef string = ZnStringFromUnits(text);
  if (string == nullptr) {
    ZnExecDropPendingError();
    return 0;
  }
  const int32_t width = ZnFontMeasureText(font, string, kIdentity);
  ZnValueRelease(string);
  return width;
}

// Here y is the baseline, not the top. The text takes the context's current foreground, so the
// colour must be set before the call.
void DrawUnits(ZnDrawingContext& context, float x, int32_t y, const std::u16string& text, ZnFont* font) {
  if (font == nullptr || text.empty()) return;
  ZnStringRef string = ZnStringFromUnits(text);
  if (string == nullptr) {
    ZnExecDropPendingError();
    return;
  }
  context.DrawText(x, static_cast<int16_t>(y), string, font, false, 0, 0);
  ZnValueRelease(string);
}

}  // namespace

// The painter holds what one Draw works out once: the looks, the states,
// the body and the font's measures.
class ZnButtonPainter {
 public:
  ZnButtonPainter(ZnButton& button, ZnDrawingContext& context) : b_(button), c_(context) {
    look_ = Znlookandfeel;
    font_ = b_.GetFont();
    ascent_ = static_cast<int32_t>(std::lround(ZnFontGetAscent(font_)));
    descent_ = static_cast<int32_t>(std::lround(ZnFontGetDescent(font_)));
    leading_ = static_cast<int32_t>(std::lround(ZnFontGetLeading(font_)));
    hilited_ = b_.HasState(kZnButtonStateHilited);
    armed_ = b_.HasState(kZnButtonStateArmed);
    focused_ = b_.HasState(kZnButtonStateFocused);
    pressed_ = b_.HasState(kZnButtonStatePressed);
    disabled_ = b_.IsDisabled();
    // The stored code and not GetStyle, which would answer popup for a menu button in a stack with
    // HC addressing and miss the menu case of DrawBorderByStyle. Looks made from flags share code
    // 0 and are told apart by their border, opaque and shadow bits.
    style_ = b_.GetStyleCode();
    // A button that is not a menu button may still have a menu mode stored. Forcing it to none
    // here lets the later steps test the mode without testing the style again.
    mode_ = b_.IsMenuButton() ? b_.GetMenuMode() : kZnMenuModeNone;
    border_ = b_.GetBorderWidth();
  }

  void Draw(const ZnRectangle& dirty);

 private:
  bool Flag(uint32_t bit) const { return b_.HasFlag(bit); }
  bool Motif() const { return look_ == kLookMotif; }
  bool Mac() const { return look_ == kLookMacintosh; }
  bool Win95() const { return look_ == kLookWindows95; }
  bool ShowBorder() const { return Flag(kZnObjectFlagShowBorder); }
  bool Opaque() const { return Flag(kZnObjectFlagOpaque); }
  bool ThreeD() const { return Flag(kZnObjectFlagThreeD); }
  bool IsMark() const { return style_ == kZnButtonStyleCheckBox || style_ == kZnButtonStyleRadio; }
  bool FocusBorderShown() const { return (b_.GetExtraFlags() & kZnObjectExtraNoFocusBorder) == 0; }
  // Pressed the Windows 95 way: a push button held with the pointer inside.
  bool PressedWin95() const {
    return Win95() && style_ == kZnButtonStyleStandard && hilited_ && Flag(kZnButtonFlagAutoHilite) &&
           pressed_;
  }
  bool ArmedMenuLook() const { return armed_ && mode_ != kZnMenuModeNone && !ShowBorder(); }
  void Color(uint32_t index, bool hilited = false) { b_.SetDrawingColor(c_, index, hilited); }

  void DrawBackground();
  void DrawDefaultRing();
  void DrawBorderByStyle();
  void DrawPlainBorder(const ZnRectangle& rect);
  void DrawTabs();
  void DrawOptionFrame();
  void DrawComboFrame();
  void DrawMenuBorder();
  void ChooseTextColor();
  void DrawLabel();
  void DrawLabelLine(const std::u16string& line, int32_t x, int32_t y, uint32_t line_start);
  void DrawFocusRectangle(int32_t text_width, int32_t line_height, int32_t baseline);
  void DrawCheckMark(const ZnRectangle& box);
  void DrawRadioMark(const ZnRectangle& box);
  void DrawIcon(int32_t x, int32_t y);
  ZnImage* ShownIcon() const;

  ZnButton& b_;
  ZnDrawingContext& c_;
  uint16_t look_;
  ZnFont* font_;
  int32_t ascent_, descent_, leading_;
  bool hilited_, armed_, focused_, pressed_, disabled_;
  uint32_t style_;
  uint8_t mode_;
  int32_t border_;
  ZnRectangle body_ = {};
  int32_t centre_x_ = 0, centre_y_ = 0;
  bool icon_drawn_ = false;
  int32_t label_width_used_ = 0;
};

ZnImage* ZnButtonPainter::ShownIcon() const { return b_.ChooseIcon(); }

void ZnButtonPainter::DrawPlainBorder(const ZnRectangle& rect) { b_.DrawBorder(c_, rect, static_cast<uint16_t>(border_)); }

void ZnButtonPainter::DrawBackground() {
  if (!Opaque()) return;
  ZnRectangle fill = body_;
  // The fill stays inside the border. With a border of 4 it starts 4 pixels in, but 2 for a round
  // rectangle, whose outline is drawn with a line thinner than the border.
  if (ShowBorder()) fill = Inset(body_, style_ == kZnButtonStyleRoundRect ? border_ / 2 : border_);
  // Four things give the hilited colour: a hilite or an arm with its fill flag, an armed button
  // without a border outside Motif, and a push button held down in the Windows 95 look.
  const bool hilite = (hilited_ && Flag(kZnButtonFlagHiliteFill)) || (armed_ && Flag(kZnButtonFlagArmFill)) ||
                      (armed_ && !ShowBorder() && !Motif()) || PressedWin95();
  Color(kZnColorBackground, hilite);
  // A back pattern is tiled from the button's corner; the hilite fill stays
  // a colour.
  const bool patterned = !hilite && b_.DrawBackPattern(c_, kZnColorBackground, body_.x, body_.y, 0, 0);
  switch (style_) {
    case kZnButtonStyleRoundRect: c_.FillRoundRect(fill, kRoundRadius, false); break;
    case kZnButtonStyleOval: c_.FillArc(fill, 0, 360, false); break;
    default:
      if (mode_ == kZnMenuModeTabbed) {
        // A tabbed button leaves its tab row unfilled. The bottom edge stays put: with y 100,
        // height 80, no border and an ascent of 12, the fill starts at 119 and is 61 high, ending
        // at 180 as before.
        const int32_t top = body_.y + ascent_ + 7;
        fill = R(fill.x, top, fill.width, fill.y + fill.height - top);
      }
      c_.FillRect(fill, false);
      break;
  }
  // The back pattern stays set in the context, so plain filling is restored here; the borders and
  // marks drawn next would be patterned too.
  if (patterned) c_.SetFillStyle(0, nullptr, 0, 0);
}

void ZnButtonPainter::DrawDefaultRing() {
  // The ring lies outside body_ in each look: 4 pixels out for Motif, 3 for Macintosh and 1 for
  // the rest. It therefore needs room around the button and does not shrink the face.
  if (!b_.HasState(kZnButtonStateDefaultLook)) return;
  if (Motif()) {
    const ZnRectangle ring = R(body_.x - 4, body_.y - 4, body_.width + 8, body_.height + 8);
    b_.Draw3DBorder(c_, ring, 2, static_cast<uint16_t>(std::max(1, border_ / 2)));
    DrawPlainBorder(ring);
  } else if (Mac()) {
    c_.SetForeground(c_.GetBlack());
    uint16_t width, style, cap, join;
    // The line attributes belong to the context and not to this button, so they are saved and put
    // back around the thicker line.
    c_.GetLineAttributes(&width, &style, &cap, &join);
    c_.SetLineAttributes(2, 0, cap, join);
    c_.DrawRoundRect(R(body_.x - 3, body_.y - 3, body_.width + 6, body_.height + 6), kRoundRadius + 2, true);
    c_.SetLineAttributes(width, style, cap, join);
  } else {
    c_.SetForeground(c_.GetBlack());
    c_.DrawRect(R(body_.x - 1, body_.y - 1, body_.width + 2, body_.height + 2), true);
  }
}

void ZnButtonPainter::DrawMenuBorder() {
  // The raised border is at least 1 pixel wide even when the button's border width is 0, so an
  // armed pulldown still shows an edge.
  if (ThreeD()) b_.Draw3DBorder(c_, body_, 1, static_cast<uint16_t>(std::max(border_, 1)));
  else DrawPlainBorder(body_);
}

void ZnButtonPainter::DrawBorderByStyle() {
  // A cascade button with autoArm acts as a line in a menu. It skips the menu frames and falls
  // through to the ordinary border below.
  const bool cascade_armed = mode_ == kZnMenuModeCascade && Flag(kZnButtonFlagAutoArm);
  // A border is due when the button has one, or when the hilite, the arm or the focus brings one
  // through its flag.
  const bool plain_condition = (hilited_ && Flag(kZnButtonFlagHiliteBorder)) || ShowBorder() ||
                               ((armed_ || focused_) && Flag(kZnButtonFlagArmBorder));
  switch (style_) {
    case kZnButtonStyleRoundRect: {
      if (!plain_condition) return;
      Color(kZnColorForeground);
      uint16_t width, style, cap, join;
      c_.GetLineAttributes(&width, &style, &cap, &join);
      // The line is one pixel thinner than the border width: 2 gives 1, and both 1 and 0 give 0.
      c_.SetLineAttributes(static_cast<uint16_t>(std::max(border_ - 1, 0)), 0, cap, join);
      c_.DrawRoundRect(body_, kRoundRadius, true);
      c_.SetLineAttributes(width, style, cap, join);
      return;
    }
    case kZnButtonStyleOval:
      if (!plain_condition) return;
      Color(kZnColorForeground);
      c_.DrawArc(body_, 0, 360, true);
      return;
    case kZnButtonStyleMenu:
      if (!cascade_armed) {
        if (mode_ == kZnMenuModeTabbed) DrawTabs();
        else if (mode_ == kZnMenuModeOption) DrawOptionFrame();
        else if (mode_ == kZnMenuModeComboBox) DrawComboFrame();
        else if (mode_ == kZnMenuModePulldown && ((armed_ && !ShowBorder() && Motif()) || ShowBorder()))
          DrawMenuBorder();
        else if ((mode_ == kZnMenuModePopup || mode_ == kZnMenuModeNone) && ShowBorder())
          DrawMenuBorder();
        return;
      }
      [[fallthrough]];
    default: {
      // Drawn from the full rectangle and not from body_, which Draw has already shortened by the
      // shadow offset. It comes first so that the border lies on top.
      if (Flag(kZnObjectFlagShadow)) b_.DrawDropShadow(c_, b_.GetRect(), b_.GetShadowOffset());
      // The default button of the Windows 95 look, with a border of 2, gets a single dark line
      // here in place of the raised border.
      if (Win95() && b_.HasState(kZnButtonStateDefaultLook) && border_ == 2 && !IsMark()) {
        Color(kZnColorBottom);
        c_.DrawRect(body_, true);
        return;
      }
      if (!ThreeD()) {
        if (plain_condition) DrawPlainBorder(body_);
        return;
      }
      if (!ShowBorder() && !(hilited_ && Flag(kZnButtonFlagHiliteBorder)) &&
          !((armed_ || focused_) && Flag(kZnButtonFlagArmBorder)))
        return;
      // A hilite with hiliteBorder turns the relief from raised (1) to lowered (2). An armed or
      // focused button keeps the raised one.
      const bool lowered = hilited_ && Flag(kZnButtonFlagHiliteBorder);
      b_.Draw3DBorder(c_, body_, lowered ? 2 : 1, static_cast<uint16_t>(border_));
      return;
    }
  }
}

void ZnButtonPainter::DrawTabs() {
  const std::u16string text = ZnStringToUnits(b_.GetMenuString());
  // SplitLines would make one empty tab out of empty text, so that case is caught here and draws
  // just the pane.
  const std::vector<std::u16string> tabs = text.empty() ? std::vector<std::u16string>{} : SplitLines(text);
  const int32_t row = ascent_ + 10;
  // The pane begins 2 pixels above the end of the tab row. With an ascent of 12 the row is 22 high
  // and the pane starts at 20: the chosen tab runs from 0 to 22 and covers the pane's upper edge,
  // while the others run from 2 to 20 and stop at it.
  const ZnRectangle pane = R(body_.x, body_.y + row - 2, body_.width, body_.height - row + 2);
  b_.Draw3DBorder(c_, pane, 1, 2);
  int32_t x = body_.x + 2;
  const int32_t current = b_.GetMenuHistory();
  for (size_t i = 0; i < tabs.size(); ++i) {
    // A leading parenthesis marks a disabled tab. It is cut from the label and the text is drawn
    // in gray.
    const bool disabled = !tabs[i].empty() && tabs[i][0] == u'(';
    const std::u16string label = disabled ? tabs[i].substr(1) : tabs[i];
    const int32_t width = b_.TabWidth(font_, tabs[i]);
    // The menu history counts from 1 and the loop from 0.
    const bool chosen = static_cast<int32_t>(i) + 1 == current;
    const int32_t top = body_.y + (chosen ? 0 : 2);
    const int32_t bottom = body_.y + row - (chosen ? 0 : 2);
    const int32_t left = chosen ? x - 2 : x, right = chosen ? x + width + 2 : x + width;
    Color(kZnColorBackground);
    c_.FillRect(R(left, top, right - left, bottom - top), false);
    if (Mac()) {
      // Slanted sides.
      const int32_t slant = std::max(2, (bottom - top) / 3);
      Color(kZnColorBorder);
      const ZnPoint side[4] = {P(left, bottom - 1), P(left + slant, top), P(right - slant - 1, top),
                               P(right - 1, bottom - 1)};
      c_.DrawLines(side, 4, false);
    } else {
      Color(kZnColorTop);
      c_.DrawLine(static_cast<int16_t>(left), static_cast<int16_t>(bottom - 1), static_cast<int16_t>(left),
                  static_cast<int16_t>(top));
      c_.DrawLine(static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right - 2),
                  static_cast<int16_t>(top));
      Color(kZnColorBottom);
      c_.DrawLine(static_cast<int16_t>(right - 2), static_cast<int16_t>(top + 1), static_cast<int16_t>(right - 2),
                  static_cast<int16_t>(bottom - 1));
      c_.SetForeground(c_.GetBlack());
      c_.DrawLine(static_cast<int16_t>(right - 1), static_cast<int16_t>(top + 1), static_cast<int16_t>(right - 1),
                  static_cast<int16_t>(bottom - 1));
    }
    if (disabled) c_.SetForeground(c_.GetGray());
    else Color(kZnColorForeground);
    // Centres the text across the tab's painted width. The baseline below sits half of ascent
    // minus descent under the middle: for a tab 22 high with ascent 12 and descent 4, that is (22
    // + 8) / 2 = 15 below its top.
    const int32_t text_x = left + (right - left - Measure(font_, label)) / 2;
    DrawUnits(c_, static_cast<float>(text_x), top + (bottom - top + ascent_ - descent_) / 2, label, font_);
    // Advances by the plain width, without the 2 pixels that the chosen tab gains on each side, so
    // the tabs do not move when the choice changes.
    x += width;
  }
}

void ZnButtonPainter::DrawOptionFrame() {
  const ZnRectangle& r = body_;
  if (Motif()) {
    const int32_t ix = r.x + r.width - 6 - border_ - kIndicatorWidth + 2;
    const int32_t iy = r.y + (r.height - kIndicatorHeight) / 2;
    const ZnRectangle indicator = R(ix, iy, kIndicatorWidth, kIndicatorHeight);
    if (ThreeD()) b_.Draw3DBorder(c_, indicator, 1, 2);
    else b_.DrawBorder(c_, indicator, 2);
    if (ShowBorder()) {
      if (ThreeD()) b_.Draw3DBorder(c_, r, 1, static_cast<uint16_t>(border_));
      else DrawPlainBorder(r);
    }
    label_width_used_ = r.width - 25 - border_;
  } else if (Mac()) {
    b_.Draw3DBorder(c_, r, 1, 1);
    const int32_t size = r.height - 2;
    // A button 2 pixels high or less has no room for the arrow, and a size below 0 would wrap when
    // it is cast to unsigned.
    if (size > 0) {
      const int32_t x = r.x + r.width - size - 1;
      b_.DrawArrowButton(c_, static_cast<int16_t>(x), static_cast<int16_t>(r.y + 1), static_cast<uint16_t>(size), 1,
                         !disabled_, false);
    }
    // Leaves the space beside the arrow for the label. DrawLabel centres on half of this value: a
    // button 120 wide and 22 high gives 98, so the text is centred 49 pixels from the left. The
    // frame must therefore be drawn before the label.
    label_width_used_ = r.width - r.height;
  } else {
    DrawComboFrame();
    // Keeps free the square arrow and 4 pixels for the edges: 120 wide and 22 high gives 94.
    label_width_used_ = r.width - 4 - r.height;
  }
}

// Also called straight from Draw when the button has an entry field; the frame then goes down
// first and the field is painted over it.
void ZnButtonPainter::DrawComboFrame() {
  const ZnRectangle& r = body_;
  if (Motif()) {
    // In Motif the arrow is a square as high as the button, and the rest of the width is filled as
    // the text area.
    const int32_t size = r.height;
    Color(kZnColorBackground);
    c_.FillRect(R(r.x, r.y, r.width - size, r.height), false);
    b_.DrawArrowButton(c_, static_cast<int16_t>(r.x + r.width - size), r.y, static_cast<uint16_t>(size), 1,
                       !disabled_, false);
  } else if (Mac()) {
    b_.DrawBorder(c_, r, 1);
    const int32_t size = r.height - 2;
    if (size > 0)
      b_.DrawArrowButton(c_, static_cast<int16_t>(r.x + r.width - size - 1), static_cast<int16_t>(r.y + 1),
                         static_cast<uint16_t>(size), 1, !disabled_, false);
  } else {
    // At least 1 pixel is kept for the frame. With a height of 22 and a border of 2 the arrow is
    // 18 wide and begins 20 pixels from the right edge. The frame is drawn after it, and the arrow
    // shows as pressed while the menu is open.
    const int32_t inner = std::max(border_, 1);
    const int32_t size = std::max(r.height - 2 * inner, 0);
    b_.DrawArrowButton(c_, static_cast<int16_t>(r.x + r.width - inner - size), static_cast<int16_t>(r.y + inner),
                       static_cast<uint16_t>(size), 1, !disabled_, b_.HasState(kZnButtonStateMenuOpen));
    b_.Draw3DBorder(c_, r, 2, static_cast<uint16_t>(std::max(border_, 1)));
  }
}

// Draw calls this before the label and again after it, because DrawLabel may leave another colour
// behind, as in the two passes of a disabled label.
void ZnButtonPainter::ChooseTextColor() {
  if (disabled_) {
    if (Mac()) c_.SetForeground(c_.GetGray());
    else if (Win95()) Color(kZnColorTop);
    else Color(kZnColorForeground);
    return;
  }
  const bool armed_look = armed_ && mode_ != kZnMenuModeNone && Opaque() && !ShowBorder() && !Motif();
  if (armed_look) {
    Color(14);
    return;
  }
  // The hilited text colour is used on opaque buttons alone, because DrawBackground paints no
  // hilite behind the others and the text might not show up against what lies below.
  const bool hilite = ((hilited_ && Flag(kZnButtonFlagHiliteFill)) || (armed_ && Flag(kZnButtonFlagArmFill))) &&
                      Opaque() && !(Win95() && style_ == kZnButtonStyleStandard);
  Color(kZnColorForeground, hilite);
}

// The coordinates are the icon's centre, not its corner. With no icon to show, nothing happens.
void ZnButtonPainter::DrawIcon(int32_t x, int32_t y) {
  ZnImage* image = ShownIcon();
  if (image == nullptr) return;
  image->DrawCenteredAt(c_, static_cast<int16_t>(x), static_cast<int16_t>(y), hilited_);
  icon_drawn_ = true;
}

// Draws one line with its decorations in the current colour. line_start is the line's offset in
// the whole label and is needed to find the mnemonic; x and y are the text's left edge and
// baseline.
void ZnButtonPainter::DrawLabelLine(const std::u16string& line, int32_t x, int32_t y, uint32_t line_start) {
  if (mode_ == kZnMenuModeOption && !Win95()) x += 2;
  DrawUnits(c_, static_cast<float>(x), y, line, font_);
  const int32_t width = Measure(font_, line);
  // Accelerator text at the body's right.
  ZnStringRef accelerator = b_.GetAcceleratorText();
  if (accelerator != nullptr && !ZnStringIsEmpty(accelerator)) {
    const std::u16string text = ZnStringToUnits(accelerator);
    // The accelerator text ends at the right margin whatever the label's alignment, so its start
    // is found from its measured width.
    const int32_t right = body_.x + body_.width - b_.GetRightMargin();
    DrawUnits(c_, static_cast<float>(right - Measure(font_, text)), y, text, font_);
  }
  // Underline and strikeout styles.
  ZnNameRef font_name = nullptr;
  uint16_t size = 0, style = 0;
  b_.GetFontAttrs(&font_name, &size, &style);
  // Both lines are filled in the text's own colour. The underline lies 1 pixel below the baseline
  // and the strikeout a third of the ascent above it, so 4 pixels up for an ascent of 12.
  if ((style & kZnFontStyleUnderline) != 0) c_.FillRect(R(x, y + 1, width, 1), false);
  if ((style & kZnFontStyleStrikeout) != 0) c_.FillRect(R(x, y - ascent_ / 3, width, 1), false);
  // The mnemonic of this line, under the legacy theme.
  const uint32_t mnemonic = b_.GetMnemonic();
  if (mnemonic != 0 && !Mac() && b_.GetEffectiveTheme() == kThemeLegacy && mnemonic > line_start &&
      mnemonic <= line_start + line.size()) {
    // The mnemonic counts from 1 over the whole label, line breaks included. In the label
    // "Open\nSave" a mnemonic of 6 fails on the first line (0 to 4); on the second, which starts
    // at 5, it gives 6 - 1 - 5 = 0, the letter S.
    const uint32_t at = mnemonic - 1 - line_start;
    const int32_t before = Measure(font_, line.substr(0, at));
    const int32_t glyph = Measure(font_, line.substr(at, 1));
    c_.FillRect(R(x + before, y + 1, glyph, 1), false);
  }
}

// A text_width below 0 means that there is no single line to frame, and the ring then follows the
// body, 3 pixels in. For a check box or radio button with one line it goes round the text.
void ZnButtonPainter::DrawFocusRectangle(int32_t text_width, int32_t line_height, int32_t baseline) {
  if (!Win95() || !focused_ || Flag(kZnButtonFlagAutoArm) || ArmedMenuLook()) return;
  ZnRectangle ring = Inset(body_, 3);
  if (IsMark() && text_width >= 0) {
    // Repeats the label position that DrawLabel uses for marks, less one pixel. With a left margin
    // of 4 and a border of 2 the text starts 20 pixels in and the ring 19. A change to one sum
    // needs the same change in the other.
    const int32_t x = body_.x + b_.GetLeftMargin() - 2 + border_ + kMarkSize + b_.GetLeftMargin() - 1 - 1;
    ring = R(x, baseline - ascent_ - 1, text_width + 2, line_height + 1);
  }
  if (ring.width == 0 || ring.height == 0) return;
  // Dots of one pixel on and one off along the outline, reversing what
  // lies below so that they show on any face.
  std::vector<ZnRectangle> dots;
  const int32_t right = ring.x + ring.width - 1, bottom = ring.y + ring.height - 1;
  int32_t step = 0;
  auto dot = [&](int32_t x, int32_t y) {
    if ((step++ & 1) == 0) dots.push_back(R(x, y, 1, 1));
  };
  // Each side leaves its last corner to the next one, since a pixel reversed twice would vanish
  // again. The step count runs on round the corners, so the dots keep alternating: a ring of 4 by
  // 3 has 10 outline pixels and gets 5 dots.
  for (int32_t x = ring.x; x < right; ++x) dot(x, ring.y);
  for (int32_t y = ring.y; y < bottom; ++y) dot(right, y);
  for (int32_t x = right; x > ring.x; --x) dot(x, bottom);
  for (int32_t y = bottom; y > ring.y; --y) dot(ring.x, y);
  const uint8_t ink = c_.GetInk();
  c_.SetForeground(c_.GetBlack());
  c_.SetInk(kInkReverse);
  // FillRects takes a 16-bit count, so a long list goes out in parts: 70000 dots would be sent as
  // 65535 and 4465.
  for (size_t i = 0; i < dots.size(); i += 0xFFFF)
    c_.FillRects(dots.data() + i, static_cast<uint16_t>(std::min<size_t>(0xFFFF, dots.size() - i)));
  // If the ink was already reverse, plain copying is set instead, so that what is drawn next is
  // not reversed.
  c_.SetInk(ink == kInkReverse ? kInkSrcCopy : ink);
}

void ZnButtonPainter::DrawLabel() {
  ZnStringRef label = b_.CopyLabelText();
  const std::u16string text = label != nullptr ? ZnStringToUnits(label) : std::u16string();
  // CopyLabelText hands over a reference, which is given back as soon as the text has been
  // converted.
  if (label != nullptr) ZnValueRelease(label);
  ZnImage* icon = ShownIcon();
  const bool gravity = b_.GetIconGravity() != 0;
  // With no text to show, the icon goes to the centre and the focus ring follows the body. An icon
  // with a gravity is left out, because Draw has already placed it.
  if (!Flag(kZnButtonFlagShowName) || text.empty() || b_.GetMenuItemRole() == kMenuItemSeparator) {
    if (icon != nullptr && !gravity) DrawIcon(centre_x_ + (PressedWin95() ? 1 : 0), centre_y_ + (PressedWin95() ? 1 : 0));
    DrawFocusRectangle(-1, 0, 0);
    return;
  }
  const std::vector<std::u16string> lines = SplitLines(text);
  const int32_t line_height = ascent_ + descent_ + leading_;
  const int32_t count = static_cast<int32_t>(lines.size());
  // One line is centred by its letters and several by their whole block. With the centre at 50,
  // ascent 12, descent 4 and leading 2, a single line has its baseline at 54, and three lines of
  // 18 start at 50 - 27 + 12 = 35.
  int32_t baseline = count == 1 ? static_cast<int32_t>(std::lround(centre_y_ + (ascent_ - descent_) / 2.0))
                                : centre_y_ - (count * line_height) / 2 + ascent_;
  const uint32_t align = b_.GetFlags() & kZnObjectFlagTextAlign;
  // The two alignment bits are compared as one value: 0x400 is right, 0x200 is centred, and
  // anything else is treated as left.
  const bool right_aligned = align == 0x400;
  const bool centred = align == 0x200;
  if (icon != nullptr && !gravity) {
    uint32_t w = 0, h = 0;
    icon->GetDisplaySize(&w, &h);
    int32_t ix = centre_x_, iy = centre_y_;
    // The icon goes to the side that the text does not use: left for right-aligned text, right for
    // left-aligned text.
    if (right_aligned) {
      ix = body_.x + b_.GetLeftMargin() + static_cast<int32_t>(w) / 2;
    } else if (!centred) {
      ix = body_.x + body_.width - b_.GetRightMargin() - static_cast<int32_t>(w) / 2;
    } else {
      // The icon above, the label block down at the bottom margin.
      const int32_t block = count * line_height;
      baseline = body_.y + body_.height - b_.GetBottomMargin() - block + ascent_;
      // The icon is centred between the top margin and the text. In a button at 0 and 100 high,
      // with margins of 4 and one line of 18 with ascent 12, the baseline is 90 and the icon's
      // centre 4 + 74 / 2 = 41.
      iy = body_.y + b_.GetTopMargin() + (baseline - ascent_ - body_.y - b_.GetTopMargin()) / 2;
    }
    const int32_t shift = PressedWin95() ? 1 : 0;
    DrawIcon(ix + shift, iy + shift);
  }
  int32_t first_width = -1;
  uint32_t line_start = 0;
  for (int32_t i = 0; i < count; ++i) {
    const std::u16string& line = lines[static_cast<size_t>(i)];
    const int32_t width = Measure(font_, line);
    if (i == 0) first_width = width;
    int32_t x;
    if (centred) {
      int32_t cx = centre_x_;
      // The centre moves left to keep clear of what stands at the right: the arrow of an option
      // button through label_width_used_, otherwise half the indicator's width, or half the height
      // for a cascade arrow.
      if ((mode_ == kZnMenuModeOption && (Win95() || Mac()))) {
        cx = body_.x + (label_width_used_ > 0 ? label_width_used_ : body_.width - b_.GetLeftMargin()) / 2;
      } else if (mode_ == kZnMenuModeOption || mode_ == kZnMenuModeComboBox) {
        cx -= kIndicatorWidth / 2;
      } else if (mode_ == kZnMenuModeCascade) {
        cx -= body_.height / 2;
      }
      // An odd width leaves half a pixel, which always goes to the left: a centre of 50 and a
      // width of 15 give 42.
      x = static_cast<int32_t>(std::floor(cx - width / 2.0));
    } else if (right_aligned) {
      x = body_.x + body_.width - b_.GetRightMargin() - width - (border_ - 2);
      if (mode_ == kZnMenuModeOption) x -= 24;
      if (mode_ == kZnMenuModeCascade) x -= body_.height;
    } else {
      x = body_.x + b_.GetLeftMargin() - 2 + border_;
      // The text starts after the check or radio mark. An icon takes the place of the mark, so
      // with one the text keeps its ordinary start.
      if (IsMark() && icon == nullptr) {
        x += kMarkSize + b_.GetLeftMargin();
        if (Win95()) x -= 1;
      }
    }
    const int32_t y = baseline + (IsMark() && icon == nullptr && !centred && Win95() ? 1 : 0);
    // A disabled label is drawn twice in this look: the light copy, one pixel right and down, must
    // come first so that the dark one lies over it.
    if (disabled_ && Win95()) {
      Color(kZnColorTop);
      DrawLabelLine(line, x + 1, y + 1, line_start);
      Color(kZnColorBottom);
      DrawLabelLine(line, x, y, line_start);
    } else {
      DrawLabelLine(line, x, y, line_start);
    }
    if (mode_ == kZnMenuModeCascade) {
      const int32_t size = std::max(body_.height - 4, 4);
      Color(kZnColorForeground);
      const int32_t ax = body_.x + body_.width - b_.GetRightMargin() - size / 2;
      const ZnPoint arrow[3] = {P(ax, y - ascent_ + 1), P(ax, y), P(ax + size / 3 + 1, y - ascent_ / 2)};
      c_.FillPolygon(arrow, 3);
    }
    // The extra 1 stands for the line break that SplitLines removed; without it the mnemonic would
    // be off by one more letter on each further line.
    line_start += static_cast<uint32_t>(line.size()) + 1;
    baseline += line_height;
  }
  // The baseline is worked out anew, because the loop has already moved the variable on past the
  // last line.
  DrawFocusRectangle(count == 1 ? first_width : -1, line_height,
                     count == 1 ? static_cast<int32_t>(std::lround(centre_y_ + (ascent_ - descent_) / 2.0)) : 0);
}

void ZnButtonPainter::DrawCheckMark(const ZnRectangle& box) {
  // Needs both the held button and the pointer inside, so the pressed look goes away while the
  // pointer is dragged off the button.
  const bool pressed_inside = pressed_ && b_.IsPointerInside();
  // Motif has no tick: the hilite shows as a hilited fill and a lowered border.
  if (Motif()) {
    Color(kZnColorBackground, hilited_);
    c_.FillRect(Inset(box, 2), false);
    b_.Draw3DBorder(c_, box, hilited_ ? 2 : 1, 2);
    return;
  }
  if (Mac()) {
    const ZnRectangle frame = R(box.x, box.y, 12, 12);
    if (pressed_inside) c_.SetForeground(c_.GetGray());
    else c_.SetForeground(c_.GetWhite());
    c_.FillRect(frame, false);
    if (disabled_) c_.SetForeground(c_.GetGray());
    else c_.SetForeground(c_.GetBlack());
    c_.DrawRect(frame, true);
    b_.Draw3DBorder(c_, Inset(frame, 1), pressed_inside ? 2 : 1, 1);
    if (hilited_) {
      if (disabled_) c_.SetForeground(c_.GetGray());
      else c_.SetForeground(c_.GetBlack());
      const ZnPoint down[2] = {P(frame.x + 3, frame.y + 3), P(frame.x + 8, frame.y + 8)};
      const ZnPoint up[2] = {P(frame.x + 3, frame.y + 8), P(frame.x + 8, frame.y + 3)};
      c_.DrawLines(down, 2, false);
      c_.DrawLines(up, 2, false);
    }
    return;
  }
  if (pressed_inside) c_.SetForeground(ZnColor{0xC0C0, 0xC0C0, 0xC0C0, 0});
  else c_.SetForeground(c_.GetWhite());
  c_.FillRect(Inset(box, 2), false);
  b_.Draw3DBorder(c_, box, 2, 2);
  if (hilited_) {
    if (disabled_) c_.SetForeground(c_.GetGray());
    else c_.SetForeground(c_.GetBlack());
    // Draws the same bent line three times, each one pixel lower, which makes a tick 3 pixels
    // thick without changing the context's line width.
    for (int32_t d = 0; d < 3; ++d) {
      const ZnPoint tick[3] = {P(box.x + 3, box.y + 5 + d), P(box.x + 5, box.y + 7 + d), P(box.x + 9, box.y + 3 + d)};
      c_.DrawLines(tick, 3, false);
    }
  }
}

// The Macintosh look's radio mark: a 16 × 16 drawing of a round button in
// its four states (normal, pressed, hilited, hilited and pressed).
void ZnButtonPainter::DrawRadioMark(const ZnRectangle& box) {
  const bool pressed_inside = pressed_ && b_.IsPointerInside();
  if (Motif()) {
    // A diamond from two triangles, whose light and dark halves change places when the button is
    // hilited. It reaches 6 pixels from its centre, 13 in all as kMarkSize, and the smaller face
    // laid over it leaves the rest as a bevel.
    const int32_t cx = box.x + 6, cy = box.y + 6;
    const ZnPoint top[3] = {P(cx - 6, cy), P(cx, cy - 6), P(cx + 6, cy)};
    const ZnPoint bottom[3] = {P(cx - 6, cy), P(cx, cy + 6), P(cx + 6, cy)};
    Color(hilited_ ? kZnColorBottom : kZnColorTop);
    c_.FillPolygon(top, 3);
    Color(hilited_ ? kZnColorTop : kZnColorBottom);
    c_.FillPolygon(bottom, 3);
    Color(kZnColorBackground, hilited_);
    const ZnPoint face[4] = {P(cx - 3, cy), P(cx, cy - 3), P(cx + 3, cy), P(cx, cy + 3)};
    c_.FillPolygon(face, 4);
    return;
  }
  if (Mac()) {
    const ZnRectangle square = R(box.x - 1, box.y - 1, 16, 16);
    // The square starts one pixel outside the box and the ring one pixel inside the square, so the
    // ring begins exactly at the box. The dot of 5 leaves 4 pixels on each side of the 13.
    const ZnRectangle ring = R(square.x + 1, square.y + 1, 13, 13);
    c_.SetForeground(pressed_inside ? ZnColor{0xA0A0, 0xA0A0, 0xA0A0, 0} : c_.GetWhite());
    c_.FillArc(ring, 0, 360, false);
    c_.SetForeground(disabled_ ? c_.GetGray() : c_.GetBlack());
    c_.DrawArc(ring, 0, 360, true);
    if (hilited_) c_.FillArc(R(ring.x + 4, ring.y + 4, 5, 5), 0, 360, false);
    return;
  }
  const ZnRectangle outer = R(box.x, box.y, 12, 12);
  c_.SetForeground(pressed_inside ? ZnColor{0xC0C0, 0xC0C0, 0xC0C0, 0} : c_.GetWhite());
  c_.FillArc(Inset(outer, 2), 0, 360, false);
  Color(kZnColorBottom);
  // Two half circles in different colours make the outer edge, and two more, one pixel in, the
  // inner edge. Each pair starts at 45 and 225 degrees, so the change of colour lies on the
  // diagonal.
  c_.DrawArc(outer, 45, 180, true);
  Color(kZnColorTop);
  c_.DrawArc(outer, 225, 180, true);
  c_.SetForeground(c_.GetBlack());
  c_.DrawArc(Inset(outer, 1), 45, 180, true);
  c_.SetForeground(ZnColor{0xC0C0, 0xC0C0, 0xC0C0, 0});
  c_.DrawArc(Inset(outer, 1), 225, 180, true);
  if (hilited_) {
    c_.SetForeground(disabled_ ? c_.GetGray() : c_.GetBlack());
    // The dot is 4 wide with 4 pixels on each side, which centres it in the ring of 12.
    c_.FillArc(R(outer.x + 4, outer.y + 4, 4, 4), 0, 360, false);
  }
}

void ZnButtonPainter::Draw(const ZnRectangle& dirty) {
  // The order matters from here on: the body is settled first, since each later step measures from
  // it, then come background, ring, border, label and mark, each painted over the one before.
  body_ = b_.GetRect();
  const int32_t label_width = b_.GetLabelWidth();
  if (label_width > 0) body_ = R(body_.x + label_width, body_.y, body_.width - label_width, body_.height);
  if (Flag(kZnObjectFlagShadow)) {
    const int32_t offset = b_.GetShadowOffset();
    // The body gives up the room that the shadow takes. With an offset of 4 it loses 4 at the
    // right and bottom; with -4 it moves 4 right and down and loses the same size, leaving the
    // shadow at the upper left.
    if (offset >= 0) body_ = R(body_.x, body_.y, body_.width - offset, body_.height - offset);
    else body_ = R(body_.x - offset, body_.y - offset, body_.width + offset, body_.height + offset);
  }
  if (Motif() && focused_ && (ShowBorder() || !Flag(kZnButtonFlagAutoArm)) && FocusBorderShown() &&
      mode_ != kZnMenuModeTabbed)
    b_.DrawFocusBorder(c_, dirty);
  // An entry field shows the text itself, so the button adds the frame and leaves out its own
  // background, label, icon and mark.
  if (b_.GetEntryField() != nullptr) {
    DrawComboFrame();
    b_.GetEntryField()->Draw(c_, dirty, true, true);
    return;
  }
  // The middle of the space between the margins, not of the body: with a width of 100 and margins
  // of 10 and 4 it lies at 10 + 86 / 2 = 53.
  centre_x_ = body_.x + b_.GetLeftMargin() + (body_.width - b_.GetLeftMargin() - b_.GetRightMargin()) / 2;
  centre_y_ = body_.y + b_.GetTopMargin() + (body_.height - b_.GetTopMargin() - b_.GetBottomMargin()) / 2;
  DrawBackground();
  DrawDefaultRing();
  DrawBorderByStyle();
  ChooseTextColor();
  if (Opaque()) c_.SetAntialias(1);
  // An icon placed by its gravity.
  ZnImage* icon = ShownIcon();
  if (icon != nullptr && b_.GetIconGravity() != 0) {
    const int32_t inset = border_;
    // The icon's space is the body without border and margins. DrawLabel leaves an icon with a
    // gravity alone, so it is not drawn a second time there.
    const ZnRectangle area = R(body_.x + inset + b_.GetLeftMargin(), body_.y + inset + b_.GetTopMargin(),
                               body_.width - 2 * inset - b_.GetLeftMargin() - b_.GetRightMargin(),
                               body_.height - 2 * inset - b_.GetTopMargin() - b_.GetBottomMargin());
    icon->DrawInRect(c_, area, static_cast<uint32_t>(b_.GetIconGravity()));
    icon_drawn_ = true;
  }
  DrawLabel();
  ChooseTextColor();
  if (label_width > 0) {
    ZnNameRef name = b_.GetName();
    if (name != nullptr && !ZnNameIsEmpty(name)) {
      const std::u16string text = ZnStringToUnits(ZnNameGetString(name));
      const int32_t baseline = static_cast<int32_t>(std::lround(centre_y_ + (ascent_ - descent_) / 2.0));
      // Starts from the button's full rectangle, because body_ begins to the right of the strip in
      // which the name stands.
      DrawUnits(c_, static_cast<float>(b_.GetRect().x + b_.GetLeftMargin()), baseline, text, font_);
    }
  }
  // With showHilite set, an unhilited button shows no mark at all; without it the empty box or
  // ring is drawn too.
  const bool mark_shown = hilited_ || !Flag(kZnButtonFlagShowHilite);
  if (IsMark() && icon == nullptr && mark_shown) {
    const ZnRectangle box = R(body_.x + b_.GetLeftMargin() - 2, body_.y + (body_.height - kMarkSize) / 2, kMarkSize,
                              kMarkSize);
    if (style_ == kZnButtonStyleCheckBox) DrawCheckMark(box);
    else DrawRadioMark(box);
  }
  if (icon != nullptr && !icon_drawn_) DrawIcon(centre_x_, centre_y_);
  // Turns smoothing off again for whatever is drawn next in this context; it was turned on above
  // under the same condition.
  if (Opaque()) c_.SetAntialias(0);
}

void ZnButton::Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite) {
  // When the frame cannot be begun, nothing is drawn and EndDrawFrame is not called. The painter
  // is made after this, as it reads the button's states once in its constructor.
  if (!BeginDrawFrame(context, isolated, sprite)) return;
  ZnButtonPainter painter(*this, context);
  painter.Draw(dirty);
  EndDrawFrame(context, isolated);
}

// ---- The icon shown -----------------------------------------------------------------------------

namespace {

// The borders that the hilite and the arm give a button of their own (their
// fills show only on an opaque one).
constexpr uint32_t kStateLookFlags = kZnButtonFlagHiliteBorder | kZnButtonFlagArmBorder;

}  // namespace

void ZnButton::GetShape(ZnObjectShape* r_shape) {
  ZnObject::GetShape(r_shape);
  const bool focus_look =
      HasFlag(kZnObjectFlagTraversalOn) && (GetExtraFlags() & kZnObjectExtraNoFocusBorder) == 0;
  // The icon's outline can stand for the button just when nothing else would be painted: no name,
  // border, fill, shadow, hilite or arm border, focus border or entry field. In other cases the
  // shape from ZnObject stays.
  const bool icon_only = HasFlag(kZnButtonFlagShowIcon) && !HasFlag(kZnButtonFlagShowName) &&
                         !HasFlag(kZnObjectFlagShowBorder) && !HasFlag(kZnObjectFlagOpaque) &&
                         !HasFlag(kZnObjectFlagShadow) && (GetFlags() & kStateLookFlags) == 0 &&
                         !focus_look && entry_field_ == nullptr;
  if (!icon_only) return;
  ZnImage* icon = ChooseIcon();
  uint32_t width = 0, height = 0;
  if (icon != nullptr) icon->GetDisplaySize(&width, &height);
  // An icon-only button with no picture to show has no shape at all, and not its rectangle.
  if (icon == nullptr || width == 0 || height == 0) {
    r_shape->kind = kZnShapeNone;
    return;
  }
  // Where the drawing puts it: centred in the margins, or by its gravity.
  const ZnRectangle& rect = GetRect();
  const int32_t left = rect.x + GetLeftMargin(), top = rect.y + GetTopMargin();
  const int32_t inner_width = rect.width - GetLeftMargin() - GetRightMargin();
  const int32_t inner_height = rect.height - GetTopMargin() - GetBottomMargin();
  int32_t x = left + inner_width / 2 - static_cast<int32_t>(width) / 2;
  int32_t y = top + inner_height / 2 - static_cast<int32_t>(height) / 2;
  // Gravity is taken apart into a column here and a row below; values in neither list stay
  // centred. With margins leaving 100 by 40 at (10, 20), an icon 32 by 16 with gravity 6 goes to x
  // = 10 + 100 - 32 = 78 and y = 20.
  switch (icon_gravity_) {
    case 1: case 5: case 7: x = left; break;
    case 3: case 6: case 8: x = left + inner_width - static_cast<int32_t>(width); break;
    default: break;
  }
  switch (icon_gravity_) {
    case 2: case 5: case 6: y = top; break;
    case 4: case 7: case 8: y = top + inner_height - static_cast<int32_t>(height); break;
    default: break;
  }
  // From 10 upwards the picture is taken to fill the whole space between the margins, so the mask
  // is asked for in that size.
  if (icon_gravity_ >= 10 && inner_width > 0 && inner_height > 0) {
    x = left;
    y = top;
    width = static_cast<uint32_t>(inner_width);
    height = static_cast<uint32_t>(inner_height);
  }
  const uint32_t size[2] = {width, height};
  ZnImageBitmap* bitmap = nullptr;
  r_shape->rect = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(width),
                   static_cast<uint16_t>(height)};
  // A picture already locked by another user counts as its rectangle.
  if (!icon->LockBitmap(false, false, size, &bitmap) || bitmap == nullptr) return;
  r_shape->kind = kZnShapeMask;
  r_shape->mask = bitmap;
  // The mask may differ in size from what was asked, and the rectangle must match its pixels.
  r_shape->rect.width = static_cast<uint16_t>(bitmap->width);
  r_shape->rect.height = static_cast<uint16_t>(bitmap->height);
}

void ZnButton::ReleaseShape(ZnObjectShape& shape) {
  if (shape.kind != kZnShapeMask) return;
  // The icon is chosen anew here, so the button's state and icon ids must not change between
  // GetShape and this call if the same picture is to be unlocked.
  if (ZnImage* icon = ChooseIcon()) icon->UnlockBitmap();
  shape = ZnObjectShape{};
}

ZnImage* ZnButton::ChooseIcon() {
  if (!HasFlag(kZnButtonFlagShowIcon) || icons_ == nullptr) return nullptr;
  // Hovering counts only with a hover icon set; otherwise the armed or visited icon keeps its
  // turn.
  const bool inside_hover = hovering_ && GetIconId(kZnIconHover) != 0;
  uint32_t slot = kZnIconIcon;
  // The first state that applies decides: disabled, armed, hilited, hover, visited. Within armed,
  // a pressed button takes the hilited icon before the hover or armed one.
  if (IsDisabled()) {
    slot = kZnIconDisabled;
  } else if (HasState(kZnButtonStateArmed)) {
    slot = HasState(kZnButtonStatePressed) ? kZnIconHilited : inside_hover ? kZnIconHover : kZnIconArmed;
  } else if (HasState(kZnButtonStateHilited)) {
    slot = kZnIconHilited;
  } else if (inside_hover) {
    slot = kZnIconHover;
  } else if (HasState(kZnButtonStateVisited)) {
    slot = kZnIconVisited;
  }
  uint32_t id = GetIconId(slot);
  // A state without its own icon falls back to the plain one. A button that is hilited but has no
  // hilited icon therefore keeps its usual picture.
  if (id == 0) id = GetIconId(kZnIconIcon);
  if (id == 0) return nullptr;
  ZnObject* found = FindImageById(id);
  // An id may belong to another kind of object, so the type is checked before the cast.
  return found != nullptr && found->GetType() == kZnObjectTypeImage ? static_cast<ZnImage*>(found) : nullptr;
}

// ---- Measured sizes -----------------------------------------------------------------------------

int32_t ZnButton::MarkSize() const { return 13; }

int32_t ZnButton::FormattedHeight() {
  // A closed button measures 0, here and in FormattedWidth, before its font is asked for.
  if (!IsOpen()) return 0;
  ZnFont* font = GetFont();
  // Counts one line of text and rounds the sum once: ascent 12.4, descent 3.3 and margins of 4
  // give 23.7, so 24. Icon and mark stand beside this and can raise the height, not add to it.
  int32_t height = static_cast<int32_t>(
      std::lround(ZnFontGetAscent(font) + ZnFontGetDescent(font) + GetTopMargin() + GetBottomMargin()));
  ZnImage* icon = ChooseIcon();
  if (icon != nullptr) {
    uint32_t w = 0, h = 0;
    icon->GetDisplaySize(&w, &h);
    height = std::max(height, static_cast<int32_t>(h));
  }
  const uint32_t style = GetStyleCode();
  if (style == kZnButtonStyleCheckBox || style == kZnButtonStyleRadio) height = std::max(height, MarkSize());
  if (IsMenuButton() && menu_mode_ == kZnMenuModeTabbed) height += 8;
  return height;
}

int32_t ZnButton::FormattedWidth() {
  if (!IsOpen()) return 0;
  ZnFont* font = GetFont();
  if (IsMenuButton() && menu_mode_ == kZnMenuModeTabbed) {
    const std::u16string text = ZnStringToUnits(menu_string_);
    if (text.empty()) return 0;
    int32_t width = 0;
    // Tabs are measured with the same TabWidth that DrawTabs uses to place them, so the sum is the
    // length of the row. The button's margins are not added.
    for (const std::u16string& tab : SplitLines(text)) width += TabWidth(font, tab);
    return width;
  }
  ZnStringRef label = CopyLabelText();
  int32_t widest = 0;
  if (label != nullptr) {
    for (const std::u16string& line : SplitLines(ZnStringToUnits(label))) widest = std::max(widest, Measure(font, line));
    ZnValueRelease(label);
  }
  int32_t width = widest + GetLeftMargin() + GetRightMargin();
  const uint32_t style = GetStyleCode();
  // Matches the shift of the text in DrawLabel: a widest line of 60 with margins of 4 gives 68,
  // and a check box adds 13 + 4 for 85.
  if (style == kZnButtonStyleCheckBox || style == kZnButtonStyleRadio) width += MarkSize() + GetLeftMargin();
  ZnImage* icon = ChooseIcon();
  if (icon != nullptr) {
    uint32_t w = 0, h = 0;
    icon->GetDisplaySize(&w, &h);
    // The icon can widen the button but is not added to the text. The room for the option
    // indicator or cascade arrow is added after this, so it is kept free beside a wide icon too.
    width = std::max(width, static_cast<int32_t>(w));
  }
  if (IsMenuButton() && menu_mode_ == kZnMenuModeOption) width += 18;
  if (IsMenuButton() && menu_mode_ == kZnMenuModeCascade) width += GetRect().height;
  return width;
}
