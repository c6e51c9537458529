// Visual effects: the effect words, durations, the frame steps of each kind
// and the clock-driven player.
#include "render/visual_effects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace {

struct WordRow {
  const char* name;
  uint32_t id;
};

// The effect words, sorted by name.
constexpr WordRow kWords[] = {
    {"barn", kZnVisualEffectBarnDoor},
    {"black", kZnVisualEffectBlack},
    {"blinds", kZnVisualEffectBlinds},
    {"bottom", kZnVisualEffectBottom},
    {"card", kZnVisualEffectCard},
    {"center", kZnVisualEffectCenter},
    {"checkerboard", kZnVisualEffectCheckerboard},
    {"close", kZnVisualEffectClose},
    {"curl", kZnVisualEffectCurl},
    {"dissolve", kZnVisualEffectDissolve},
    {"door", kZnVisualEffectDoor},
    {"down", kZnVisualEffectDown},
    {"effect", kZnVisualEffectWordEffect},
    {"fast", kZnVisualEffectFast},
    {"flip", kZnVisualEffectFlip},
    {"from", kZnVisualEffectFrom},
    {"gray", kZnVisualEffectGray},
    {"grey", kZnVisualEffectGray},
    {"in", kZnVisualEffectIn},
    {"inverse", kZnVisualEffectInverse},
    {"iris", kZnVisualEffectIris},
    {"left", kZnVisualEffectLeft},
    {"normal", kZnVisualEffectNormal},
    {"open", kZnVisualEffectOpen},
    {"option", kZnVisualEffectOption},
    {"out", kZnVisualEffectOut},
    {"plain", kZnVisualEffectPlain},
    {"push", kZnVisualEffectPush},
    {"reveal", kZnVisualEffectReveal},
    {"right", kZnVisualEffectRight},
    {"scroll", kZnVisualEffectScroll},
    {"shrink", kZnVisualEffectShrink},
    {"slow", kZnVisualEffectSlow},
    {"slowly", kZnVisualEffectSlow},
    {"sound", kZnVisualEffectSound},
    {"stretch", kZnVisualEffectStretch},
    {"to", kZnVisualEffectTo},
    {"top", kZnVisualEffectTop},
    {"up", kZnVisualEffectUp},
    {"venetian", kZnVisualEffectVenetian},
    {"very", kZnVisualEffectVery},
    {"white", kZnVisualEffectWhite},
    {"wipe", kZnVisualEffectWipe},
    {"with", kZnVisualEffectWith},
    {"zoom", kZnVisualEffectZoom},
};

// These range tests depend on the numeric order of the ids, so a new id must be placed with its
// group. The ids 47 and 48 are accepted as kinds by number.
bool IsKind(uint32_t id) { return (id >= kZnVisualEffectBarnDoor && id <= kZnVisualEffectZoom) || id == 47 || id == 48; }
bool IsDirection(uint32_t id) { return id >= kZnVisualEffectClose && id <= kZnVisualEffectTop; }
// "very" itself counts as a speed, which the parser relies on.
bool IsSpeed(uint32_t id) { return id >= kZnVisualEffectVery && id <= kZnVisualEffectVeryFast; }
bool IsImage(uint32_t id) { return id >= kZnVisualEffectBlack && id <= kZnVisualEffectWhite; }

// Splits at white space. A quote that begins a word takes everything up to the next quote as one
// word, spaces included and quotes removed. A quote further inside a word is an ordinary
// character.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) break;
    size_t start = i;
    if (text[i] == '"') {
      size_t end = text.find('"', i + 1);
      // An unclosed quote runs to the end of the text. The index then ends one past the size,
      // which still stops the loop.
      if (end == std::string::npos) end = text.size();
      words.push_back(text.substr(start + 1, end - start - 1));
      i = end + 1;
      continue;
    }
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    words.push_back(text.substr(start, i - start));
  }
  return words;
}

// ---- Compositing --------------------------------------------------------------------------

struct Rect {
  int32_t x, y, w, h;
};

// Draws the source rectangle of image into the destination rectangle,
// kept inside the area.
void Composite(ZnGContextRef target, const ZnGIntegerRectangle& area, Rect dst, ZnGImageRef image, Rect src,
               float opacity, int32_t blend) {
  // Many steps reach a band of zero width or height at their first or last frame; those calls end
  // here, as do calls with a missing image.
  if (image == nullptr || dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
  ZnGContextSave(target);
  // The clip lets callers pass destinations that lie partly or wholly outside the area, as moved
  // images and checkerboard cells do.
  ZnGContextClipToRect(target, {float(area.x), float(area.y), float(area.width), float(area.height)});
  ZnGContextSetBlendMode(target, blend);
  ZnGContextSetOpacity(target, opacity);
  ZnGContextDrawRectOfImage(target, image, {float(src.x), float(src.y), float(src.w), float(src.h)},
                            {float(dst.x), float(dst.y), float(dst.w), float(dst.h)}, 0);
  ZnGContextRestore(target);
}

// The two images of a frame, each with its origin in window pixels.
class Painter {
 public:
  Painter(ZnGContextRef target, const ZnVisualEffectFrame& frame)
      : target_(target), f_(frame), a_(frame.area) {}

  int32_t X() const { return a_.x; }
  int32_t Y() const { return a_.y; }
  int32_t W() const { return a_.width; }
  int32_t H() const { return a_.height; }

  // The image's part of the area, drawn over the area.
  void Full(bool after, float opacity = 1, int32_t blend = kZnGBlendModeCopy) {
    Whole(after, {a_.x, a_.y, a_.width, a_.height}, opacity, blend);
  }
  // The image's part of the area moved or scaled into dst.
  void Whole(bool after, Rect dst, float opacity = 1, int32_t blend = kZnGBlendModeCopy) {
    // The source is the full area, so a dst of the same size moves the image and a dst of another
    // size scales it.
    Composite(target_, a_, dst, Image(after), {a_.x - OriginX(after), a_.y - OriginY(after), a_.width, a_.height},
              opacity, blend);
  }
  // The image where it lies, shown only inside dst.
  void InPlace(bool after, Rect dst) {
    // Source and destination have the same size, so nothing is scaled. With the area at (20, 30)
    // and dst at (25, 30), the after image is read from (5, 0) and the before image from (25, 30).
    Composite(target_, a_, dst, Image(after), {dst.x - OriginX(after), dst.y - OriginY(after), dst.w, dst.h}, 1,
              kZnGBlendModeCopy);
  }

 private:
  ZnGImageRef Image(bool after) const { return after ? f_.after : f_.before; }
  // The before image starts at the window's origin, while the after image starts at the corner of
  // the area.
  int32_t OriginX(bool after) const { return after ? a_.x : 0; }
  int32_t OriginY(bool after) const { return after ? a_.y : 0; }

  ZnGContextRef target_;
  // Held by reference, so the frame must outlive the painter.
  const ZnVisualEffectFrame& f_;
  ZnGIntegerRectangle a_;
};

constexpr bool kBefore = false;
constexpr bool kAfter = true;

// Shrink and stretch: the offset of a band of height h by direction.
int32_t BandOffset(uint32_t direction, int32_t H, int32_t h, uint32_t elapsed) {
  // With H 100 and h 40 the band starts at 60 for bottom, 30 for center and 0 for top.
  switch (direction) {
    case kZnVisualEffectBottom: return H - h;
    case kZnVisualEffectCenter: return (H - h) / 2;
    case kZnVisualEffectTop: return 0;
    // Any other direction moves the band down one pixel per unit of elapsed time, whatever the
    // height; the clip in Composite cuts off what leaves the area.
    default: return int32_t(elapsed);
  }
}

}  // namespace

// Compares in lower case, so the table's names must be lower case. The scan is linear and does not
// depend on the sorting. Zero means an unknown word.
uint32_t ZnVisualEffectWordId(const std::string& word) {
  std::string lower;
  for (char c : word) lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
  for (const WordRow& row : kWords) {
    if (lower == row.name) return row.id;
  }
  return 0;
}

// Words may come in nearly any order and unknown ones are skipped. The first kind, direction and
// speed win, but the last image word does. Without a kind the result is false and *r_effect is
// left alone.
bool ZnVisualEffectParse(const std::string& description, ZnVisualEffect* r_effect) {
  ZnVisualEffect effect;
  std::vector<std::string> words = Words(description);
  bool speed_given = false;
  for (size_t i = 0; i < words.size(); ++i) {
    uint32_t id = ZnVisualEffectWordId(words[i]);
    if (id == kZnVisualEffectSound) {
      // The next word is taken as the sound's name without being looked up, so a sound called
      // "fast" does not set the speed. A final "sound" with nothing after it is ignored.
      if (i + 1 < words.size()) effect.sound = words[++i];
      continue;
    }
    if (IsKind(id)) {
      if (effect.kind == 0) {
        effect.kind = id;
        // "barn door" and "venetian blinds" are one effect.
        uint32_t next = i + 1 < words.size() ? ZnVisualEffectWordId(words[i + 1]) : 0;
        if (next == kZnVisualEffectDoor || next == kZnVisualEffectBlinds) ++i;
      }
    } else if (IsDirection(id)) {
      if (effect.direction == 0) effect.direction = id;
    } else if (IsSpeed(id) && !speed_given) {
      // "very" joins with the speed word after it: "very fast" becomes the very fast speed, and
      // any other speed word after "very" gives very slow. If no speed word follows, "very" stays
      // as it is and ZnVisualEffectDuration treats it as normal.
      speed_given = true;
      effect.speed = id;
      if (id == kZnVisualEffectVery) {
        uint32_t next = i + 1 < words.size() ? ZnVisualEffectWordId(words[i + 1]) : 0;
        if (next == kZnVisualEffectFast) {
          effect.speed = kZnVisualEffectVeryFast;
          ++i;
        } else if (IsSpeed(next)) {
          effect.speed = kZnVisualEffectVerySlow;
          ++i;
        }
      }
    } else if (IsImage(id)) {
      effect.image = id;
    }
  }
  if (effect.kind == 0) return false;
  *r_effect = effect;
  return true;
}

uint32_t ZnVisualEffectDuration(uint32_t effect_rate, const ZnVisualEffect& effect) {
  // A "very" with no speed word after it has no step of its own: normal.
  uint32_t speed = effect.speed == kZnVisualEffectVery ? kZnVisualEffectNormal : effect.speed;
  // The step is the distance of the speed's id from "very", so the order of the speed ids sets the
  // tempo. A speed outside that range, such as an unset one, uses 3.
  uint32_t step = speed > kZnVisualEffectVery && speed <= kZnVisualEffectVeryFast ? speed - kZnVisualEffectVery : 3;
  // Whole-number division, with at least 1 so that no later division meets zero. A rate of 2000
  // with step 3 gives 666, and a dissolve doubles it to 1332.
  uint32_t d = std::max<uint32_t>(effect_rate / step, 1);
  if (effect.kind == kZnVisualEffectDissolve) d *= 2;
  return d;
}

void ZnVisualEffectDrawBefore(ZnGContextRef target, const ZnVisualEffectFrame& frame) {
  Painter(target, frame).Full(kBefore);
}

// Draws one frame from elapsed and duration alone and keeps nothing between calls, so the player
// may skip frames freely. Kinds without a case here, plain among them, draw nothing and return
// false.
bool ZnVisualEffectStep(ZnGContextRef target, const ZnVisualEffectFrame& frame) {
  Painter p(target, frame);
  // The 64-bit type keeps products such as e * W from overflowing, and a duration of 0 counts as
  // 1.
  const int64_t e = frame.elapsed, d = std::max<uint32_t>(frame.duration, 1);
  const float t = float(e) / float(d);
  const int32_t x = p.X(), y = p.Y(), W = p.W(), H = p.H();
  const uint32_t dir = frame.effect->direction;
  const bool horizontal = dir == kZnVisualEffectLeft || dir == kZnVisualEffectRight;
  const bool vertical = dir == kZnVisualEffectUp || dir == kZnVisualEffectDown;
  // The distance travelled so far, along the width for left and right and along the height
  // otherwise. At 250 of 1000 with a width of 300 it is 75.
  const int32_t o = int16_t(horizontal ? e * W / d : e * H / d);
  switch (frame.effect->kind) {
    case kZnVisualEffectBarnDoor:
      if (dir == kZnVisualEffectClose) {
        p.Full(kAfter);
        // The strip stays centred as it narrows: with W 200 at a quarter of the time it starts at
        // 25 and is 150 wide.
        p.InPlace(kBefore, {x + int32_t(e * (W / 2) / d), y, int32_t(W * (d - e) / d), H});
      } else {
        p.Full(kBefore);
        p.InPlace(kAfter, {x + int32_t((d - e) * (W / 2) / d), y, int32_t(e * W / d), H});
      }
      return true;
    case kZnVisualEffectCheckerboard: {
      p.Full(kBefore);
      // Cells are 64 wide and repeat every 128 down. The height grows from 0 to 128, so halfway
      // through the board shows equal squares and at the end the columns close up.
      const int32_t h = int32_t(128 * e / d);
      for (int32_t column = 0; column * 64 < W; ++column) {
        // Odd columns begin 64 above the area to stagger the pattern; the clip removes the part
        // that sticks out.
        for (int32_t row = column % 2 == 0 ? 0 : -64; row < H; row += 128) {
          p.InPlace(kAfter, {x + column * 64, y + row, 64, h});
        }
      }
      return true;
    }
    case kZnVisualEffectDissolve:
      // Both draws use source-over because the fade comes from the after image's opacity t laid on
      // the full before image.
      p.Full(kBefore, 1, kZnGBlendModeSourceOver);
      p.Full(kAfter, t, kZnGBlendModeSourceOver);
      return true;
    case kZnVisualEffectIris:
      if (dir == kZnVisualEffectClose) {
        p.Full(kAfter);
        p.InPlace(kBefore, {x + int32_t(t * float(W / 2)), y + int32_t(t * float(H / 2)), int32_t((1 - t) * W),
                            int32_t((1 - t) * H)});
      } else {
        p.Full(kBefore);
        // At half time in a 200 by 100 area the opening is 100 by 50, starting at (50, 25).
        p.InPlace(kAfter, {x + int32_t((1 - t) * float(W / 2)), y + int32_t((1 - t) * float(H / 2)),
                           int32_t(t * W), int32_t(t * H)});
      }
      return true;
    case kZnVisualEffectPush:
    case kZnVisualEffectReveal: {
      // Without one of the four directions there is no motion to compute, so the old picture
      // simply stays.
      if (!horizontal && !vertical) {
        p.Full(kBefore);
        return true;
      }
      const int32_t sign = dir == kZnVisualEffectLeft || dir == kZnVisualEffectUp ? -1 : 1;
      const int32_t bx = horizontal ? x + sign * o : x, by = vertical ? y + sign * o : y;
      if (frame.effect->kind == kZnVisualEffectPush) {
        p.Whole(kBefore, {bx, by, W, H});
        // The new image follows directly behind the old one. Pushing left with W 300 and o 75 puts
        // the old image at x - 75 and the new one at x + 225.
        p.Whole(kAfter, {horizontal ? bx - sign * W : x, vertical ? by - sign * H : y, W, H});
      } else {
        // Here just the old image moves; the new one lies still and is shown in the strip that has
        // been uncovered.
        p.Whole(kBefore, {bx, by, W, H});
        switch (dir) {
          case kZnVisualEffectLeft: p.InPlace(kAfter, {x + W - o, y, o, H}); break;
          case kZnVisualEffectRight: p.InPlace(kAfter, {x, y, o, H}); break;
          case kZnVisualEffectUp: p.InPlace(kAfter, {x, y + H - o, W, o}); break;
          default: p.InPlace(kAfter, {x, y, W, o}); break;
        }
      }
      return true;
    }
    case kZnVisualEffectScroll:
      // The reverse of reveal: the old image stays put and the new one slides over it from the
      // edge opposite the direction.
      p.Full(kBefore);
      switch (dir) {
        case kZnVisualEffectLeft: p.Whole(kAfter, {x + W - int32_t(float(W) * t), y, W, H}); break;
        case kZnVisualEffectRight: p.Whole(kAfter, {x + int32_t(float(W) * t) - W, y, W, H}); break;
        case kZnVisualEffectUp: p.Whole(kAfter, {x, y + H - int32_t(float(H) * t), W, H}); break;
        case kZnVisualEffectDown: p.Whole(kAfter, {x, y + int32_t(float(H) * t) - H, W, H}); break;
        default: break;
      }
      return true;
    case kZnVisualEffectShrink: {
      // The old image is squeezed into a band of height h and the new one fills the space around
      // it. With H 100 at a quarter of the time h is 75; for center the band starts at 12, leaving
      // 12 rows above and 13 below.
      const int32_t h = int32_t(H - e * H / d);
      const int32_t f = BandOffset(dir, H, h, frame.elapsed);
      p.Whole(kBefore, {x, y + f, W, h});
      if (f > 0) p.InPlace(kAfter, {x, y, W, f});
      p.InPlace(kAfter, {x, y + f + h, W, H - f - h});
      return true;
    }
    case kZnVisualEffectStretch: {
      p.Full(kBefore);
      // The new image is squeezed into a band that grows from nothing to the full height, over the
      // unmoved old one.
      const int32_t f = int32_t(e * H / d);
      p.Whole(kAfter, {x, y + BandOffset(dir, H, f, frame.elapsed), W, f});
      return true;
    }
    case kZnVisualEffectVenetian: {
      p.Full(kBefore);
      // Slats start every 64 rows and grow from 0 to 64, so they meet at the end. When H is a
      // multiple of 64 the last slat falls just below the area and is clipped.
      const int32_t h = int32_t(64 * e / d);
      for (int32_t row = 0; row <= H; row += 64) p.InPlace(kAfter, {x, y + row, W, h});
      return true;
    }
    case kZnVisualEffectWipe:
      // The two strips share the edge at o and together cover the area without overlap, so no full
      // background is drawn first. With no matching direction nothing is drawn.
      switch (dir) {
        case kZnVisualEffectRight:
          p.InPlace(kAfter, {x, y, o, H});
          p.InPlace(kBefore, {x + o, y, W - o, H});
          break;
        case kZnVisualEffectLeft:
          p.InPlace(kAfter, {x + W - o, y, o, H});
          p.InPlace(kBefore, {x, y, W - o, H});
          break;
        case kZnVisualEffectDown:
          p.InPlace(kAfter, {x, y, W, o});
          p.InPlace(kBefore, {x, y + o, W, H - o});
          break;
        case kZnVisualEffectUp:
          p.InPlace(kAfter, {x, y + H - o, W, o});
          p.InPlace(kBefore, {x, y, W, H - o});
          break;
        default: break;
      }
      return true;
    case kZnVisualEffectZoom:
      // Open and out grow the new image from the middle. Every other direction, none included,
      // shrinks the old image into the middle over the new one.
      if (dir == kZnVisualEffectOpen || dir == kZnVisualEffectOut) {
        p.Full(kBefore);
        const int32_t w = int32_t(t * W), h = int32_t(t * H);
        p.Whole(kAfter, {x + (W - w) / 2, y + (H - h) / 2, w, h});
      } else {
        p.Full(kAfter);
        const int32_t w = int32_t((1 - t) * W), h = int32_t((1 - t) * H);
        p.Whole(kBefore, {x + (W - w) / 2, y + (H - h) / 2, w, h});
      }
      return true;
    default:
      return false;
  }
}

// Moves from one opacity in percent to another and returns it as 0 to 255. From 100 to 50 at half
// the duration the exact value is 191.25, so the result is 191.
uint8_t ZnVisualEffectRampAlpha(uint32_t shown, uint32_t target, uint32_t elapsed, uint32_t duration) {
  // Exact: ((target - shown) x 255 x e / d + shown x 255) / 100, floored.
  const int64_t d = std::max<uint32_t>(duration, 1);
  // Time past the end holds the target value.
  const int64_t e = std::min<int64_t>(elapsed, d);
  const int64_t numerator = (int64_t(target) - int64_t(shown)) * 255 * e + int64_t(shown) * 255 * d;
  const int64_t denominator = 100 * d;
  int64_t alpha = numerator / denominator;
  // Division in C++ truncates towards zero, so a negative quotient with a remainder is lowered by
  // one to make it a floor.
  if (numerator % denominator != 0 && numerator < 0) alpha -= 1;
  return uint8_t(std::clamp<int64_t>(alpha, 0, 255));
}

// Takes over before and returns an image that the caller must release. Each effect's after image
// becomes the next effect's before image. A plain effect has none, so the result is null when the
// last completed effect is plain.
ZnGImageRef ZnVisualEffectsPlay(ZnVisualEffectHost& host, const ZnVisualEffect* effects, uint32_t count,
                                ZnGImageRef before, const ZnGIntegerRectangle& area, uint32_t effect_rate,
                                uint32_t sync_rate, bool* r_aborted) {
  *r_aborted = false;
  for (uint32_t i = 0; i < count; ++i) {
    const ZnVisualEffect& effect = effects[i];
    const uint32_t d = ZnVisualEffectDuration(effect_rate, effect);
    const bool plain = effect.kind == kZnVisualEffectPlain;
    ZnGImageRef after = plain ? nullptr : host.MakeAfterImage(effect);
    ZnVisualEffectFrame frame = {before, after, &effect, area, 0, d};
    host.Present(frame, true);
    if (!effect.sound.empty()) host.PlaySound(effect.sound);
    // The first frame stays up for sync_rate milliseconds. Wait takes seconds and returns true
    // when the run is to be broken off.
    if (host.Wait(double(sync_rate) / 1000.0, true)) {
      // Broken off in the first pause: this effect and the rest are dropped.
      *r_aborted = true;
      // The frames of this effect have not run, so its new image is released and the picture
      // before it is returned.
      ZnGImageRelease(after);
      break;
    }
    // Both start at 100, so a host that leaves them alone gets no ramp.
    uint32_t shown = 100, target = 100;
    host.GetOpacities(&shown, &target);
    const bool ramp = shown != target;
    // A plain effect has no steps to show and enters the loop just to carry an opacity ramp.
    if (!plain || ramp) {
      uint32_t e = 0;
      double t0 = 0;
      bool started = false;
      for (;;) {
        frame.elapsed = e;
        host.Present(frame, false);
        if (ramp) host.SetWindowAlpha(ZnVisualEffectRampAlpha(shown, target, e, d));
        // The clock starts once the first frame has been presented, so the time spent drawing it
        // does not shorten the effect.
        if (!started) {
          t0 = host.Now();
          started = true;
        }
        if (e == d) break;
        // Picks the next whole millisecond from the clock, so slow drawing skips steps instead of
        // stretching the effect. If e is 10 and 24.2 ms have passed, the next frame is 25.
        double n = std::ceil((host.Now() - t0) * 1000.0);
        uint32_t next = n <= 0 ? 0 : n >= double(d) ? d : uint32_t(n);
        // Forces progress even when the clock has not moved; the cap at d ensures that the final
        // frame is shown.
        if (next <= e) next = e + 1;
        e = std::min(next, d);
        // Sleeps for what remains until the chosen frame is due. A break jumps to the last frame
        // instead of stopping midway, and since the flag stays set, later effects go from their
        // first frame straight to their last.
        if (*r_aborted || host.Wait(t0 + double(e) / 1000.0 - host.Now(), false)) {
          *r_aborted = true;
          e = d;
        }
      }
    }
    // Released only now because the frames drawn above still refer to it.
    ZnGImageRelease(before);
    before = after;
  }
  return before;
}
