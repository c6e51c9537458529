// Visual effects: the animated transitions that scripts queue with the
// visual effect command. An effect is read from its words (kind, direction,
// speed, image, sound); it runs for a duration that the effect rate and its
// speed give, frame by frame, from a before image (the window as it was) to
// an after image (the new card, or a plain colour) inside an area of the
// window. The frame steps composite the two images onto a graphics context;
// the player drives the frames by a clock and waits that its host gives.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/context.h"
#include "graphics/image.h"

// Word ids of the effect words.
enum ZnVisualEffectWord : uint32_t {
  kZnVisualEffectWordEffect = 1,
  kZnVisualEffectClose = 3,
  kZnVisualEffectOpen = 4,
  kZnVisualEffectIn = 5,
  kZnVisualEffectOut = 6,
  kZnVisualEffectDown = 7,
  kZnVisualEffectLeft = 8,
  kZnVisualEffectRight = 9,
  kZnVisualEffectUp = 10,
  kZnVisualEffectBottom = 11,
  kZnVisualEffectCenter = 12,
  kZnVisualEffectTop = 13,
  kZnVisualEffectBarnDoor = 14,
  kZnVisualEffectDoor = 15,
  kZnVisualEffectCheckerboard = 16,
  kZnVisualEffectDissolve = 17,
  kZnVisualEffectIris = 18,
  kZnVisualEffectPlain = 19,
  kZnVisualEffectPush = 20,
  kZnVisualEffectReveal = 21,
  kZnVisualEffectScroll = 22,
  kZnVisualEffectShrink = 23,
  kZnVisualEffectStretch = 24,
  kZnVisualEffectVenetian = 25,
  kZnVisualEffectBlinds = 26,
  kZnVisualEffectWipe = 27,
  kZnVisualEffectZoom = 28,
  kZnVisualEffectVery = 29,
  kZnVisualEffectVerySlow = 30,
  kZnVisualEffectSlow = 31,
  kZnVisualEffectNormal = 32,
  kZnVisualEffectFast = 33,
  kZnVisualEffectVeryFast = 34,
  kZnVisualEffectTo = 35,
  kZnVisualEffectFrom = 36,
  kZnVisualEffectBlack = 37,
  kZnVisualEffectCard = 38,
  kZnVisualEffectGray = 39,
  kZnVisualEffectInverse = 40,
  kZnVisualEffectWhite = 41,
  kZnVisualEffectWith = 42,
  kZnVisualEffectSound = 43,
  kZnVisualEffectOption = 45,
  kZnVisualEffectCurl = 47,
  kZnVisualEffectFlip = 48,
};

struct ZnVisualEffect {
  uint32_t kind = 0;
  uint32_t direction = 0;
  uint32_t speed = kZnVisualEffectNormal;
  uint32_t image = kZnVisualEffectCard;
  // The sound named after "sound", empty for none.
  std::string sound;
};

// The id of an effect word (caseless), 0 for a word outside the table.
uint32_t ZnVisualEffectWordId(const std::string& word);
// The effect of a description ("dissolve very slowly to black with sound
// x"); false when it names no kind.
bool ZnVisualEffectParse(const std::string& description, ZnVisualEffect* r_effect);
// Milliseconds, at least 1: the effect rate divided by the speed's step
// (very slow 1 .. very fast 5), doubled for a dissolve. A "very" with no
// speed after it plays at normal speed.
uint32_t ZnVisualEffectDuration(uint32_t effect_rate, const ZnVisualEffect& effect);

// One frame: the before image (its origin at device (0, 0) of the window),
// the after image (its origin at the area's corner) or none, the area in
// device pixels, elapsed and total milliseconds.
struct ZnVisualEffectFrame {
  ZnGImageRef before;
  ZnGImageRef after;
  const ZnVisualEffect* effect;
  ZnGIntegerRectangle area;
  uint32_t elapsed;
  uint32_t duration;
};

// The before image over the area (copy).
void ZnVisualEffectDrawBefore(ZnGContextRef target, const ZnVisualEffectFrame& frame);
// One frame of the effect's kind; false (nothing drawn) for a kind without
// a step (door, blinds, curl, flip, plain).
bool ZnVisualEffectStep(ZnGContextRef target, const ZnVisualEffectFrame& frame);

// What the player needs of the window it plays in.
class ZnVisualEffectHost {
 public:
  virtual ~ZnVisualEffectHost() = default;
  // An image of the area's size with the effect's image: the card, or
  // black, gray, white, or the card inverted; none when it can't be made.
  virtual ZnGImageRef MakeAfterImage(const ZnVisualEffect& effect) = 0;
  // Draws one frame into the window's area through the callback and
  // shows it.
  virtual void Present(const ZnVisualEffectFrame& frame, bool first) = 0;
  virtual void PlaySound(const std::string& sound) = 0;
  // Seconds on a steady clock.
  virtual double Now() = 0;
  // Waits; true when the wait was broken off (quit or abort).
  virtual bool Wait(double seconds, bool any_event) = 0;
  // The window's shown opacity and the opacity it is to reach, in percent.
  // While they differ each frame sets the window's alpha a step between
  // them, and a plain effect has frames for it.
  virtual void GetOpacities(uint32_t* r_shown, uint32_t* r_target) { *r_shown = *r_target = 100; }
  virtual void SetWindowAlpha(uint8_t /*alpha*/) {}
};

// The window's alpha after elapsed of duration milliseconds on the way
// from the shown opacity to the target (percent).
uint8_t ZnVisualEffectRampAlpha(uint32_t shown, uint32_t target, uint32_t elapsed, uint32_t duration);

// Plays the effects in order from before (a reference the player takes
// over); answers the last image shown (a reference for the caller: the
// last after image, or none after "plain"). aborted when a wait was broken
// off: the effect in progress jumps to its end, and during the first pause
// the remaining effects are dropped.
ZnGImageRef ZnVisualEffectsPlay(ZnVisualEffectHost& host, const ZnVisualEffect* effects, uint32_t count,
                                ZnGImageRef before, const ZnGIntegerRectangle& area, uint32_t effect_rate,
                                uint32_t sync_rate, bool* r_aborted);
