// Density suffixes in file names, the density representation, and the path
// helpers.
#include "engine/extension_hooks.h"
#include "foundation/data.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"
#include "image_test_support.h"
#include "images/file_names.h"
#include "images/png.h"
#include "peer_tools.h"

namespace {

// The caller owns the returned string and releases it with ZnValueRelease.
ZnStringRef Text(const std::string& text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithCString(text.c_str(), &string));
  return string;
}

// Frees the converted bytes but not the string, which stays with the caller.
std::string Utf8(ZnStringRef string) {
  char* bytes = nullptr;
  EXPECT_TRUE(ZnStringConvertToUTF8String(string, &bytes));
  std::string text = bytes;
  ZnMemoryDeallocate(bytes);
  return text;
}

TEST(FileNames, TheSuffixTableAndItsParse) {
  // The cases fix the rules of the parse. The extension runs from the first dot of the last path
  // component, so b.tar.gz splits into b and .tar.gz, and dots or suffixes in a folder name don't
  // count. Only the last @ part can be a suffix, matched with its case; an unknown one such as @3x
  // stays in the base with scale 1.0. @medium also has scale 1.0, so the density flag is what
  // tells it from a name without a suffix.
  struct Case {
    const char* name;
    const char* base;
    const char* extension;
    bool density;
    float scale;
  } cases[] = {
      {"a/b@2x.png", "a/b", ".png", true, 2.0f},
      {"a/b@3x.png", "a/b@3x", ".png", false, 1.0f},
      {"b.tar.gz", "b", ".tar.gz", false, 1.0f},
      {"b@2X.png", "b@2X", ".png", false, 1.0f},
      {"me@home@extra-high.png", "me@home", ".png", true, 2.0f},
      {"x@ultra-low", "x", "", true, 0.25f},
      {"x@extra-low.gif", "x", ".gif", true, 0.5f},
      {"x@low.gif", "x", ".gif", true, 0.75f},
      {"x@medium.gif", "x", ".gif", true, 1.0f},
      {"x@high.gif", "x", ".gif", true, 1.5f},
      {"x@ultra-high.gif", "x", ".gif", true, 4.0f},
      {"dir@2x.d/pic", "dir@2x.d/pic", "", false, 1.0f},
      {"dir.d/pic@2x", "dir.d/pic", "", true, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZnStringRef name = Text(c.name), base = nullptr, extension = nullptr;
    bool density = false;
    float scale = 0;
    ASSERT_TRUE(ZnImageParseFileName(name, &base, &extension, &density, &scale));
    EXPECT_EQ(Utf8(base), c.base);
    EXPECT_EQ(Utf8(extension), c.extension);
    EXPECT_EQ(density, c.density);
    // Exact comparison works because each scale in the table, such as 0.75 or 1.5, is exact in
    // binary.
    EXPECT_EQ(scale, c.scale);
    ZnValueRelease(name);
    ZnValueRelease(base);
    ZnValueRelease(extension);
  }
  ZnStringRef base = nullptr, extension = nullptr;
  bool density = false;
  float scale = 0;
  EXPECT_FALSE(ZnImageParseFileName(kZnEmptyString, &base, &extension, &density, &scale));
  // One density can have several suffixes: @2x is the second spelling of the entry that
  // @extra-high parses to.
  EXPECT_EQ(kZnImageDensityTable[5].scale, 2.0f);
  EXPECT_STREQ(kZnImageDensityTable[5].suffixes[1], "@2x");
}

// Each file is filled with a single colour, so one pixel is enough to tell which variant the
// representation picked for a density.
class DensityVariants : public testing::Test {
 protected:
  void SetUp() override { ZnImageRepCacheInitialize(); }
  // The ASSERTs leave only this method when they fail; the calling test goes on.
  void Write(const std::string& name, uint32_t width, uint32_t height, uint32_t color) {
    BitmapHolder bitmap(MakeBitmap(width, height, std::vector<uint32_t>(width * height, Opaque(color))));
    ZnDataRef data = nullptr;
    ASSERT_TRUE(ZnImageBitmapEncodePNG(bitmap.bitmap, &data));
    ASSERT_TRUE(WriteFileBytes(folder_ / name, Bytes(ZnDataGetBytePtr(data), ZnDataGetBytePtr(data) + ZnDataGetLength(data))));
    ZnValueRelease(data);
  }
  // The call succeeds even when no file matches and then gives null, so tests check the result
  // themselves. A representation that is returned must be released.
  ZnImageRep* Open(const std::string& name) {
    ZnStringRef path = Text(folder_ / name);
    ZnImageRep* rep = nullptr;
    EXPECT_TRUE(ZnImageOpenFileWithDensities(path, &rep));
    ZnValueRelease(path);
    return rep;
  }
  // The scale handed back is that of the variant chosen, not the density asked for. It is read
  // before the unlock, while the frame is still held.
  uint32_t ColorAt(ZnImageRep* rep, double density, float* r_scale = nullptr) {
    ZnGImageFrame frame = {};
    EXPECT_TRUE(ZnImageRepLockFrame(rep, 0, density, &frame));
    uint32_t pixel = 0;
    EXPECT_TRUE(ZnGImageGetPixel(frame.image, 0, 0, &pixel));
    if (r_scale != nullptr) *r_scale = frame.x_scale;
    ZnImageRepUnlockFrame(rep, 0, &frame);
    return pixel;
  }

  ScratchFolder folder_;
};

// The lookup takes the smallest variant that is at least the requested density, or the largest if
// none reaches it. With variants at 1.0 and 2.0, a request for 0.5 gives 1.0, 1.5 gives 2.0, and
// 3.0 falls back to 2.0.
TEST_F(DensityVariants, APlainNameGathersEveryVariant) {
  Write("b.png", 10, 6, 0x111111);
  Write("b@extra-high.png", 20, 12, 0x222222);
  ZnImageRep* rep = Open("b.png");
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(rep->GetType(), uint32_t(kZnImageRepFile));
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(ZnImageRepGetGeometry(rep, &width, &height));
  EXPECT_EQ(width, 10u);
  EXPECT_EQ(height, 6u);
  float scale = 0;
  EXPECT_EQ(ColorAt(rep, 1.0, &scale), Opaque(0x111111));
  EXPECT_EQ(scale, 1.0f);
  EXPECT_EQ(ColorAt(rep, 1.5, &scale), Opaque(0x222222)) << "1.5 takes the 2.0 variant";
  EXPECT_EQ(scale, 2.0f);
  EXPECT_EQ(ColorAt(rep, 3.0), Opaque(0x222222)) << "and so does 3.0";
  EXPECT_EQ(ColorAt(rep, 0.5), Opaque(0x111111));
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnImageRepLockBitmap(rep, 0, 2.0, &bitmap));
  // The bitmap is measured in pixels, 20 for the 2.0 variant, while the geometry above stays at 10
  // points.
  EXPECT_EQ(bitmap->width, 20u);
  ZnImageRepUnlockBitmap(rep, 0, bitmap);
  EXPECT_EQ(rep->GetCompression(), kZnImageCompressionPNG);
  EXPECT_EQ(rep->GetFrameCount(), 1u);

  // Opened again by the same name: the same representation.
  ZnImageRep* again = Open("b.png");
  EXPECT_EQ(again, rep);
  // Both opens gave the same object, but each gave its own reference, so it is released twice.
  ZnImageRepRelease(again);
  ZnImageRepRelease(rep);
}

TEST_F(DensityVariants, TheSecondSuffixIsFoundUnderTheFirst) {
  Write("c@2x.png", 8, 8, 0x333333);
  // No c.png exists; the name without a suffix still opens through its only variant.
  ZnImageRep* rep = Open("c.png");
  ASSERT_NE(rep, nullptr);
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(ZnImageRepGetGeometry(rep, &width, &height));
  EXPECT_EQ(width, 4u) << "8 pixels at 2.0 are 4 points";
  ZnStringRef key = Text(folder_ / "c@extra-high.png");
  ZnImageRep* variant = nullptr;
  EXPECT_TRUE(ZnImageRepFind(key, &variant)) << "the variant is keyed by the name with @extra-high";
  ZnValueRelease(key);
  EXPECT_EQ(ColorAt(variant, 1.0), Opaque(0x333333));
  // A name with a suffix opens exactly that variant.
  ZnImageRep* exact = Open("c@2x.png");
  // Opening by @2x leads to the same key as @extra-high, so both spellings share one
  // representation.
  EXPECT_EQ(exact, variant);
  ZnImageRepRelease(exact);
  ZnImageRepRelease(rep);
}

TEST_F(DensityVariants, ANameWithoutFilesGivesNothing) {
  ZnImageRep* rep = Open("missing.png");
  EXPECT_EQ(rep, nullptr);
  Write("d.png", 2, 2, 0x444444);
  ZnImageRep* medium = Open("d@medium.png");
  ASSERT_NE(medium, nullptr) << "@medium falls back on the name without a suffix";
  EXPECT_EQ(ColorAt(medium, 1.0), Opaque(0x444444));
  ZnImageRepRelease(medium);
}

// A join leaves one separator between the parts: leading slashes of the name are dropped, and a
// slash is added only if the folder doesn't already end in one. "C:" counts as ending in a
// separator, hence C:pic.png. An empty part adds no slash.
TEST(PathHelpers, JoinsAndTests) {
  struct Case {
    const char* folder;
    const char* name;
    const char* joined;
  } cases[] = {{"folder", "/pic.png", "folder/pic.png"}, {"C:", "pic.png", "C:pic.png"}, {"a/", "b", "a/b"},
               {"a", "//b", "a/b"},                     {"", "b", "b"},                 {"a", "", "a"}};
  for (const Case& c : cases) {
    ZnStringRef folder = Text(c.folder), name = Text(c.name), joined = nullptr;
    ASSERT_TRUE(ZnPathJoin(folder, name, &joined));
    EXPECT_EQ(Utf8(joined), c.joined);
    ZnValueRelease(folder);
    ZnValueRelease(name);
    ZnValueRelease(joined);
  }
  auto is = [](bool (*test)(ZnStringRef), const char* text) {
    ZnStringRef string = Text(text);
    bool answer = test(string);
    ZnValueRelease(string);
    return answer;
  };
  // The scheme is matched without regard to case, and a single slash after the colon, as in
  // file:/x, is not enough.
  EXPECT_TRUE(is(ZnPathIsURL, "HTTP://x"));
  EXPECT_TRUE(is(ZnPathIsURL, "https://x"));
  EXPECT_TRUE(is(ZnPathIsURL, "Ftp://x"));
  EXPECT_FALSE(is(ZnPathIsURL, "file:/x"));
  EXPECT_TRUE(is(ZnPathIsAbsolute, "/x"));
  // A drive prefix makes a path absolute even without a slash after it.
  EXPECT_TRUE(is(ZnPathIsAbsolute, "C:x"));
  EXPECT_FALSE(is(ZnPathIsAbsolute, "x/y"));
  EXPECT_TRUE(is(ZnPathEndsWithSeparator, "a/"));
  EXPECT_TRUE(is(ZnPathEndsWithSeparator, "C:"));
  EXPECT_FALSE(is(ZnPathEndsWithSeparator, "C:a"));
}

// A module's resource folder, as the extension language reports the module
// that is running.
ZnStringRef g_running_folder = nullptr;
ZnStringRef RunningFolder() { return g_running_folder; }

TEST(FileNames, AResourcePathJoinsTheRunningModulesFolder) {
  ZnStringRef name = Text("/images/logo.png"), path = nullptr;
  // The steps run from no hooks, to hooks without a running folder, to both. The first two must
  // fail without a path, so the order matters: each state adds one thing to the one before.
  EXPECT_FALSE(ZnImageResolveResourcePath(name, &path)) << "no extension language";
  ZnEngineExtensionLanguageHooks hooks;
  hooks.running_resource_folder = RunningFolder;
  ZnEngineSetExtensionLanguageHooks(&hooks);
  EXPECT_FALSE(ZnImageResolveResourcePath(name, &path)) << "no module runs";
  g_running_folder = Text("/opt/extensions/clock/");
  ASSERT_TRUE(ZnImageResolveResourcePath(name, &path));
  EXPECT_EQ(Utf8(path), "/opt/extensions/clock/images/logo.png");
  // The hooks are taken down before the folder string is released and before the local hooks
  // object ends, so nothing can ask for a folder that is gone and later tests start without an
  // extension language.
  ZnEngineSetExtensionLanguageHooks(nullptr);
  ZnValueRelease(g_running_folder);
  g_running_folder = nullptr;
  ZnValueRelease(path);
  ZnValueRelease(name);
}

}  // namespace
