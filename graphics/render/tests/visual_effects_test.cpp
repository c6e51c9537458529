// Visual effects: the effect words, the durations by effect rate and speed,
// the frames of the kinds on a graphics context, and the player on a fake
// clock: the first pause, frames driven by the clock, effects in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/context.h"
#include "render/visual_effects.h"

namespace {

// Colours here are packed as 0xAARRGGBB. Each channel of these two is 0 or 255, so they can be
// compared exactly after drawing.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Each test gets its own initialise and finalise. TearDown runs after the test body has returned,
// so a Window local to the body has released its context while the library is still up.
class Library : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ZnGInitialize()); }
  void TearDown() override { ZnGFinalize(); }
};

// An opaque image of one colour.
ZnGImageRef Solid(uint32_t width, uint32_t height, uint32_t argb) {
  ZnGContextRef context = nullptr;
  EXPECT_TRUE(ZnGContextCreate(width, height, false, &context));
  // The context's setter truncates c * 255. Channels of 0 and 255 come back unchanged, while a
  // value in between would depend on float rounding.
  ZnGContextSetFillRGBAColor(context, ((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                             (argb & 0xFF) / 255.0f, 1);
  ZnGContextAddRectangle(context, {0, 0, float(width), float(height)});
  ZnGContextFill(context);
  ZnGImageRef image = nullptr;
  EXPECT_TRUE(ZnGContextCopyImage(context, &image));
  // The image is used after this release, so it must not depend on the context. The caller owns it
  // and has to release it.
  ZnGContextRelease(context);
  return image;
}

// A window of 40 x 20 pixels whose area is all of it.
struct Window {
  // Declared before context because the constructor passes pixels.data() to it. The destructor
  // releases the context before the vector goes, so the context never points at freed memory.
  std::vector<uint32_t> pixels = std::vector<uint32_t>(40 * 20, 0);
  ZnGContextRef context = nullptr;
  // The stride is in bytes: 40 pixels of 4 bytes. The context draws straight into the vector, so
  // At sees the result without copying anything out.
  Window() { EXPECT_TRUE(ZnGContextCreateWithPixels(40, 20, 40 * 4, pixels.data(), false, &context)); }
  ~Window() { ZnGContextRelease(context); }
  // The context is made without alpha, so the top byte carries no meaning. Setting it to 0xFF lets
  // a pixel be compared with an opaque colour. At(39, 19) reads index 19 * 40 + 39 = 799, the last
  // one.
  uint32_t At(int x, int y) const { return pixels[size_t(y) * 40 + x] | 0xFF000000u; }
};

ZnVisualEffect Effect(const char* words) {
  ZnVisualEffect effect;
  EXPECT_TRUE(ZnVisualEffectParse(words, &effect)) << words;
  return effect;
}

TEST(VisualEffectWords, KindDirectionSpeedImageAndSound) {
  ZnVisualEffect e = Effect("dissolve very slowly to black with sound \"ding dong\"");
  EXPECT_EQ(e.kind, kZnVisualEffectDissolve);
  EXPECT_EQ(e.speed, kZnVisualEffectVerySlow);
  EXPECT_EQ(e.image, kZnVisualEffectBlack);
  EXPECT_EQ(e.sound, "ding dong");
  e = Effect("barn door close fast");
  EXPECT_EQ(e.kind, kZnVisualEffectBarnDoor);
  EXPECT_EQ(e.direction, kZnVisualEffectClose);
  EXPECT_EQ(e.speed, kZnVisualEffectFast);
  // No "to" phrase was given, so the image falls back to the card.
  EXPECT_EQ(e.image, kZnVisualEffectCard);
  // Covers three spellings at once: capitals are accepted, the kind may be two words, and "grey"
  // means the same as "gray".
  e = Effect("Venetian Blinds very fast to grey");
  EXPECT_EQ(e.kind, kZnVisualEffectVenetian);
  EXPECT_EQ(e.speed, kZnVisualEffectVeryFast);
  EXPECT_EQ(e.image, kZnVisualEffectGray);
  // A trailing "very" with neither slowly nor fast after it is a speed of its own, not a parse
  // error.
  e = Effect("wipe left very");
  EXPECT_EQ(e.direction, kZnVisualEffectLeft);
  EXPECT_EQ(e.speed, kZnVisualEffectVery);
  EXPECT_EQ(Effect("effect zoom out").kind, kZnVisualEffectZoom);
  // Speed and image words without a kind do not make an effect.
  ZnVisualEffect none;
  EXPECT_FALSE(ZnVisualEffectParse("very slowly to black", &none));
}

// The speeds divide the rate by 1, 2, 3, 4 and 5, from very slowly to very fast, in whole numbers.
// A lone "very" lasts as long as no speed word. The doubling for a dissolve comes after the
// division: 2000 / 3 = 666, then 1332, not 4000 / 3 = 1333. A rate of 0 is raised to 1 ms before
// that doubling, so a dissolve gets 2.
TEST(VisualEffectWords, DurationsByRateAndSpeed) {
  struct Case {
    const char* words;
    uint32_t rate;
    uint32_t duration;
  };
  const Case cases[] = {
      {"wipe left very slowly", 2000, 2000}, {"wipe left slowly", 2000, 1000}, {"wipe left", 2000, 666},
      {"wipe left fast", 2000, 500},         {"wipe left very fast", 2000, 400}, {"dissolve", 2000, 1332},
      {"iris open very", 2000, 666},         {"wipe left", 0, 1},               {"dissolve very fast", 0, 2},
      {"push up very slowly", 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ZnVisualEffectDuration(c.rate, Effect(c.words)), c.duration) << c.words;
}

// The window's area after one step frame of the effect at elapsed of 100.
class StepTest : public Library {
 protected:
  // Draws the before image and then a single step, with no earlier steps, so a frame has to come
  // out right from its elapsed time alone. It returns void because ASSERT_TRUE may not be used in
  // a function that returns a value.
  void Frame(const char* words, uint32_t elapsed, Window& window) {
    effect_ = Effect(words);
    ZnGImageRef before = Solid(40, 20, kRed), after = Solid(40, 20, kBlue);
    // The last field is the duration. With 100 there, elapsed reads as a percentage.
    ZnVisualEffectFrame frame = {before, after, &effect_, {0, 0, 40, 20}, elapsed, 100};
    ZnVisualEffectDrawBefore(window.context, frame);
    ASSERT_TRUE(ZnVisualEffectStep(window.context, frame)) << words;
    ZnGImageRelease(before);
    ZnGImageRelease(after);
  }
  ZnVisualEffect effect_;
};

// At 50 of 100 a wipe's or push's edge lies in the middle, at x = 20 or y = 10. The points checked
// for these keep clear of it, so a rounding of one pixel cannot change a result. For "wipe right",
// x = 5 is already blue and x = 30 still red. For "push left" the after image enters from the
// right, so x = 25 is blue.
TEST_F(StepTest, FramesOfTheKindsAtHalfTimeAndAtTheEnd) {
  struct Case {
    const char* words;
    uint32_t elapsed;
    int x, y;
    uint32_t colour;
  };
  const Case cases[] = {
      {"wipe right", 50, 5, 10, kBlue},   {"wipe right", 50, 30, 10, kRed},   {"wipe up", 50, 20, 15, kBlue},
      {"wipe up", 50, 20, 5, kRed},       {"push left", 50, 5, 10, kRed},     {"push left", 50, 25, 10, kBlue},
      {"reveal down", 50, 20, 3, kBlue},  {"reveal down", 50, 20, 15, kRed},  {"scroll right", 50, 5, 5, kBlue},
      {"scroll right", 50, 30, 5, kRed},  {"iris open", 50, 20, 10, kBlue},   {"iris open", 50, 1, 1, kRed},
      {"iris close", 50, 20, 10, kRed},   {"iris close", 50, 1, 1, kBlue},    {"barn door open", 50, 20, 10, kBlue},
      {"barn door open", 50, 2, 10, kRed}, {"zoom in", 50, 20, 10, kRed},     {"zoom in", 50, 1, 1, kBlue},
      {"zoom open", 100, 1, 1, kBlue},    {"shrink to top", 50, 20, 15, kBlue}, {"shrink to top", 50, 20, 2, kRed},
      {"stretch from bottom", 50, 20, 15, kBlue}, {"stretch from bottom", 50, 20, 2, kRed},
      {"checkerboard", 50, 5, 10, kBlue}, {"venetian blinds", 100, 20, 19, kBlue},
      {"dissolve", 100, 20, 10, kBlue},   {"wipe left", 100, 1, 1, kBlue},
  };
  for (const Case& c : cases) {
    // A new window for each case, so no pixels of an earlier effect can pass for this one's.
    Window window;
    Frame(c.words, c.elapsed, window);
    EXPECT_EQ(window.At(c.x, c.y), c.colour) << c.words << " at " << c.x << "," << c.y;
  }
  // A dissolve halfway: the after image over the before at half strength.
  Window half;
  Frame("dissolve", 50, half);
  uint32_t p = half.At(20, 10);
  // An after image at alpha 127 gives a blue of 127 and leaves 255 - 127 = 128 of the red. The
  // tolerance of 2 allows for rounding in the blend.
  EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 2);
  EXPECT_NEAR(int(p & 0xFF), 127, 2);
}

TEST_F(StepTest, KindsWithoutAStepDrawNothing) {
  for (const char* words : {"plain", "curl", "flip", "door"}) {
    ZnVisualEffect effect = Effect(words);
    Window window;
    // Both images are null, so the step has to refuse by the effect's kind before it reads either
    // of them.
    ZnVisualEffectFrame frame = {nullptr, nullptr, &effect, {0, 0, 40, 20}, 0, 100};
    EXPECT_FALSE(ZnVisualEffectStep(window.context, frame)) << words;
  }
}

// The host of the player: a fake clock that moves 7 ms with every frame
// and by what each wait asks; frames are drawn into a window.
class FakeHost : public ZnVisualEffectHost {
 public:
  explicit FakeHost(Window& window) : window_(window) {}
  ZnGImageRef MakeAfterImage(const ZnVisualEffect& effect) override {
    made.push_back(effect.kind);
    // The kind is already in made, so the first call picks colours[1], blue, and the second
    // colours[0], red. Tests that check final pixels count on this order. An effect "to black"
    // ignores the list but still uses up a turn.
    uint32_t colour = effect.image == kZnVisualEffectBlack ? 0xFF000000u : colours[made.size() % colours.size()];
    ZnGImageRef image = Solid(40, 20, colour);
    // The pointer is noted without a retain. Use it for comparing identities, not for drawing
    // later on.
    afters.push_back(image);
    return image;
  }
  void Present(const ZnVisualEffectFrame& frame, bool first) override {
    // The first call for an effect shows its before image. It is kept out of elapsed, so that list
    // holds just the step frames.
    if (first) {
      befores.push_back(frame.before);
      ZnVisualEffectDrawBefore(window_.context, frame);
    } else {
      elapsed.push_back(frame.elapsed);
      // The result is ignored on purpose: plain gets frames during an opacity change, and for
      // plain the step draws nothing and returns false.
      ZnVisualEffectStep(window_.context, frame);
      // Drawing costs time on the fake clock. Without it, time would pass in the waits alone.
      now += 0.007;
    }
  }
  void PlaySound(const std::string& sound) override { sounds.push_back(sound); }
  double Now() override { return now; }
  bool Wait(double seconds, bool any_event) override {
    waits.push_back({seconds, any_event});
    // Returning true reports a break, and the clock then stays where it is. The count starts at 1,
    // since the wait has just been recorded, so the default of 0 never matches.
    if (abort_on_wait == int(waits.size())) return true;
    if (seconds > 0) now += seconds;
    return false;
  }

  void GetOpacities(uint32_t* r_shown, uint32_t* r_target) override {
    *r_shown = shown;
    *r_target = target;
  }
  void SetWindowAlpha(uint8_t alpha) override { alphas.push_back(alpha); }

  // Shown and target start out equal, so a test that leaves them alone gets no opacity ramp.
  uint32_t shown = 100;
  uint32_t target = 100;
  std::vector<uint8_t> alphas;
  std::vector<uint32_t> colours = {kRed, kBlue};
  std::vector<uint32_t> made;
  std::vector<ZnGImageRef> afters;
  std::vector<ZnGImageRef> befores;
  std::vector<uint32_t> elapsed;
  std::vector<std::string> sounds;
  std::vector<std::pair<double, bool>> waits;
  double now = 100;
  int abort_on_wait = 0;

 private:
  // Held by reference, so the window must be declared before the host and outlive it.
  Window& window_;
};

using PlayerTest = Library;

TEST_F(PlayerTest, ADissolveRunsItsDurationByTheClockAndEndsOnTheAfterImage) {
  Window window;
  FakeHost host(window);
  ZnVisualEffect effects[] = {Effect("dissolve fast")};
  ZnGImageRef before = Solid(40, 20, 0xFF00FF00u);
  // Starts as true so that the check below proves the player writes false itself.
  bool aborted = true;
  // The before image is handed over to the player. The caller releases just the image that comes
  // back.
  ZnGImageRef last = ZnVisualEffectsPlay(host, effects, 1, before, {0, 0, 40, 20}, 2000, 20, &aborted);
  EXPECT_FALSE(aborted);
  ASSERT_FALSE(host.waits.empty());
  EXPECT_DOUBLE_EQ(host.waits[0].first, 0.020) << "the first pause is the sync rate";
  EXPECT_TRUE(host.waits[0].second);
  ASSERT_GE(host.elapsed.size(), 3u);
  // The first step is drawn at time 0, and the last at exactly the duration, however far the clock
  // has run past it.
  EXPECT_EQ(host.elapsed.front(), 0u);
  EXPECT_EQ(host.elapsed.back(), 1000u) << "fast: 500 ms, doubled for a dissolve";
  for (size_t i = 1; i < host.elapsed.size(); ++i) EXPECT_GT(host.elapsed[i], host.elapsed[i - 1]);
  EXPECT_EQ(last, host.afters[0]);
  uint32_t colour = host.colours[1];
  for (int y = 0; y < 20; y += 5) {
    for (int x = 0; x < 40; x += 5) ASSERT_EQ(window.At(x, y), colour) << x << "," << y;
  }
  ZnGImageRelease(last);
}

TEST_F(PlayerTest, AnEffectRateOfZeroShowsTheLastFrameAtOnce) {
  Window window;
  FakeHost host(window);
  ZnVisualEffect effects[] = {Effect("wipe left")};
  bool aborted = false;
  ZnGImageRef last = ZnVisualEffectsPlay(host, effects, 1, Solid(40, 20, kRed), {0, 0, 40, 20}, 0, 20, &aborted);
  // The duration is 1 ms. The frame at 0 moves the clock by 7 ms, so the next one is already past
  // the end and is held at 1.
  EXPECT_EQ(host.elapsed, (std::vector<uint32_t>{0, 1}));
  ZnGImageRelease(last);
}

TEST_F(PlayerTest, TwoQueuedEffectsPlayInOrderTheSecondFromTheFirstsAfterImage) {
  Window window;
  FakeHost host(window);
  ZnVisualEffect effects[] = {Effect("iris open to black"), Effect("wipe right very fast")};
  ZnGImageRef before = Solid(40, 20, kRed);
  bool aborted = false;
  ZnGImageRef last = ZnVisualEffectsPlay(host, effects, 2, before, {0, 0, 40, 20}, 2000, 20, &aborted);
  EXPECT_EQ(host.made, (std::vector<uint32_t>{kZnVisualEffectIris, kZnVisualEffectWipe}));
  ASSERT_EQ(host.befores.size(), 2u);
  EXPECT_EQ(host.befores[1], host.afters[0]) << "the second starts from the first one's after image";
  EXPECT_EQ(last, host.afters[1]);
  // The second after image is red, like the starting image, but black lay between them. Red in the
  // far corner, the last place a wipe to the right reaches, shows that the wipe ran to its end.
  EXPECT_EQ(window.At(39, 19), host.colours[0]);
  ZnGImageRelease(last);
}

TEST_F(PlayerTest, PlainPausesAndPlaysItsSoundWithoutFrames) {
  Window window;
  FakeHost host(window);
  ZnVisualEffect effects[] = {Effect("plain with sound beep")};
  ZnGImageRef before = Solid(40, 20, kRed);
  bool aborted = false;
  ZnGImageRef last = ZnVisualEffectsPlay(host, effects, 1, before, {0, 0, 40, 20}, 2000, 35, &aborted);
  EXPECT_EQ(last, nullptr) << "no after image after plain";
  EXPECT_TRUE(host.made.empty());
  EXPECT_TRUE(host.elapsed.empty());
  EXPECT_EQ(host.sounds, (std::vector<std::string>{"beep"}));
  // The pause of 35 ms is the single wait. With no frames there is nothing else to wait for.
  ASSERT_EQ(host.waits.size(), 1u);
  EXPECT_DOUBLE_EQ(host.waits[0].first, 0.035);
  EXPECT_EQ(window.At(10, 10), kRed) << "the before image stays";
}

TEST(VisualEffectRamp, AlphaBetweenTheShownAndTheTargetOpacity) {
  // The arguments are shown, target, elapsed and duration, with opacities in percent. The ramp
  // starts at exactly the shown value: 100 * 255 / 100 = 255.
  EXPECT_EQ(ZnVisualEffectRampAlpha(100, 50, 0, 400), 255);
  EXPECT_EQ(ZnVisualEffectRampAlpha(100, 50, 200, 400), 191) << "(-50 * 255 / 2 + 25500) / 100, floored";
  EXPECT_EQ(ZnVisualEffectRampAlpha(100, 50, 400, 400), 127);
  // A third of the way from 0 to 100: 100 * 255 / 3 = 8500, and 8500 / 100 = 85.
  EXPECT_EQ(ZnVisualEffectRampAlpha(0, 100, 1, 3), 85);
  EXPECT_EQ(ZnVisualEffectRampAlpha(20, 100, 1, 1), 255);
}

TEST_F(PlayerTest, AnOpacityChangeRampsTheWindowsAlphaOverThePlainEffectsFrames) {
  Window window;
  FakeHost host(window);
  host.target = 50;
  ZnVisualEffect effects[] = {Effect("plain fast")};
  bool aborted = false;
  ZnGImageRef last = ZnVisualEffectsPlay(host, effects, 1, Solid(40, 20, kRed), {0, 0, 40, 20}, 2000, 20, &aborted);
  EXPECT_EQ(last, nullptr);
  ASSERT_GE(host.elapsed.size(), 3u) << "plain has frames while the opacity changes";
  // 2000 / 4 = 500; plain is not doubled as a dissolve is.
  EXPECT_EQ(host.elapsed.back(), 500u);
  // One alpha is set for each step frame.
  ASSERT_EQ(host.alphas.size(), host.elapsed.size());
  EXPECT_EQ(host.alphas.front(), 255);
  EXPECT_EQ(host.alphas.back(), 127);
  // Equal neighbours are allowed, because flooring can give two close frames the same byte.
  for (size_t i = 1; i < host.alphas.size(); ++i) EXPECT_LE(host.alphas[i], host.alphas[i - 1]);
  EXPECT_EQ(window.At(10, 10), kRed) << "plain still draws nothing over the before image";
}

TEST_F(PlayerTest, AnUnchangedOpacityLeavesTheAlphaAlone) {
  Window window;
  FakeHost host(window);
  // Equal but below 100, to show that a difference between the two starts the ramp, not a value
  // short of full.
  host.shown = host.target = 60;
  ZnVisualEffect effects[] = {Effect("wipe left fast")};
  bool aborted = false;
  ZnGImageRelease(ZnVisualEffectsPlay(host, effects, 1, Solid(40, 20, kRed), {0, 0, 40, 20}, 2000, 20, &aborted));
  EXPECT_FALSE(host.elapsed.empty());
  EXPECT_TRUE(host.alphas.empty());
}

TEST_F(PlayerTest, ABreakInTheFirstPauseDropsTheRestAndOneLaterEndsTheEffect) {
  Window window;
  FakeHost first(window);
  first.abort_on_wait = 1;
  ZnVisualEffect effects[] = {Effect("wipe left"), Effect("dissolve")};
  ZnGImageRef before = Solid(40, 20, kRed);
  bool aborted = false;
  ZnGImageRef last = ZnVisualEffectsPlay(first, effects, 2, before, {0, 0, 40, 20}, 2000, 20, &aborted);
  EXPECT_TRUE(aborted);
  // The after image is made before the first pause, so one exists even though no frame was drawn.
  // The second effect never gets that far.
  EXPECT_EQ(first.made.size(), 1u);
  EXPECT_TRUE(first.elapsed.empty());
  EXPECT_EQ(last, before) << "the before image is what was shown";
  ZnGImageRelease(last);

  FakeHost later(window);
  // Wait 1 is the first pause, so the break comes on the second wait after it, with the wipe under
  // way.
  later.abort_on_wait = 3;
  // The earlier before image was given up with the last release, so this run needs a new one.
  before = Solid(40, 20, kRed);
  last = ZnVisualEffectsPlay(later, effects, 1, before, {0, 0, 40, 20}, 2000, 20, &aborted);
  EXPECT_TRUE(aborted);
  ASSERT_GE(later.elapsed.size(), 2u);
  EXPECT_EQ(later.elapsed.back(), 666u) << "the effect in progress jumps to its last frame";
  // Few frames fit before the third wait. A larger count would mean the player went on stepping
  // after the break instead of jumping to the end.
  EXPECT_LE(later.elapsed.size(), 4u);
  ZnGImageRelease(last);
}

}  // namespace
