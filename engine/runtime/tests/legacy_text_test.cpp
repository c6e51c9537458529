// The legacy and text operations over a screen and an object model of the
// test's own: the old menu bar's item table, the visual-class names, the
// meta-font names before the screen's list, the language table and the
// measuring modes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "runtime/legacy_ops.h"
#include "runtime/text_ops.h"
#include "runtime_test_support.h"
#include "script/object_interface.h"
#include "test_values.h"

namespace {

// Answers from its public fields, which a test sets beforehand, and keeps in `asked` the font
// names it was given.
class FontScreen : public ZnScreen {
 public:
  uint16_t GetVisualClass() override { return visual; }
  uint8_t GetFontCharset(ZnStringRef font) override {
    asked.push_back(AsciiText(font));
    return charset;
  }
  bool ListFontNames(ZnStringRef, ZnStringRef* r_names) override {
    // The failing path leaves the output unset, so the caller has only the false result to go by.
    if (fail) return false;
    *r_names = MakeString(names);
    return true;
  }
  bool ListFontStyles(ZnStringRef font, uint16_t size, ZnStringRef* r_styles) override {
    // Font and size are joined as in "Times@65535", which shows the size after it was narrowed to
    // 16 bits.
    asked.push_back(AsciiText(font) + "@" + std::to_string(size));
    *r_styles = MakeString("plain");
    return true;
  }

  uint16_t visual = 5;
  uint8_t charset = 0;
  std::string names;
  bool fail = false;
  std::vector<std::string> asked;
};

// Every text is 7 pixels a character, with an ascent of 10 and a descent of
// 3; an object without a font has none (the null object here).
class MeasuringObjects : public ZnObjectInterface {
 public:
  // This method and the others up to `OpenStackAt` only satisfy the interface with neutral
  // answers. What the tests look at goes through `MeasureText`, `CanModifyDefaultStack` and
  // `ImportEps`.
  bool CopyText(ZnObjectBase*, uint32_t, ZnStringRef*) override { return false; }
  bool TakesText(ZnObjectBase*) override { return false; }
  bool ReplaceText(ZnObjectBase*, uint32_t, uint32_t, uint32_t, ZnStringRef) override { return false; }
  uint32_t CountObjects(ZnObjectBase*, uint32_t, uint32_t) override { return 0; }
  bool SetCardMark(ZnObjectBase*, bool) override { return false; }
  bool MarkCardsWhere(ZnExecContext&, ZnObjectBase*, ZnExpression*, bool) override { return false; }
  uint16_t Relayer(ZnObjectBase*, uint32_t, uint32_t, ZnObjectBase*, uint32_t) override { return 0; }
  ZnObjectBase* ControlAtLayer(ZnObjectBase*, uint32_t, uint32_t) override { return nullptr; }
  void GetRect(ZnObjectBase*, int32_t*, int32_t*, int32_t*, int32_t*) override {}
  bool IsWithin(ZnObjectBase*, int32_t, int32_t) override { return false; }
  bool Intersects(ZnObjectBase*, ZnObjectBase*, uint32_t) override { return false; }
  ZnObjectBase* ControlAtPoint(int32_t, int32_t) override { return nullptr; }
  uint32_t LayerOf(ZnObjectBase*) override { return 0; }
  ZnObjectBase* TopStack() override { return nullptr; }
  ZnObjectBase* OpenStackAt(uint32_t) override { return nullptr; }
  bool MeasureText(ZnObjectBase* object, ZnStringRef text, int32_t* r_width, int32_t* r_ascent,
                   int32_t* r_descent) override {
    // The outputs are not touched here, so the zeros expected for a text without a font do not
    // come from this fake.
    if (object == nullptr) return false;
    // Kept so that a test can see which characters arrived after any decoding.
    measured = AsciiText(text);
    *r_width = static_cast<int32_t>(ZnStringGetLength(text)) * 7;
    *r_ascent = 10;
    *r_descent = 3;
    return true;
  }
  bool CanModifyDefaultStack() override { return modifiable; }
  bool ImportEps(ZnStringRef path, const uint8_t* bytes, uint32_t size) override {
    // The bytes are taken by their size and not up to a terminator, so a wrong size would show in
    // the result.
    imported = AsciiText(path) + ":" + std::string(reinterpret_cast<const char*>(bytes), size);
    return accepts_eps;
  }
  std::string measured;
  bool modifiable = true;
  bool accepts_eps = true;
  std::string imported;
};

// Puts the test's own screen and object model in place of the global ones, and puts the earlier
// ones back afterwards.
class LegacyTextTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    saved_screen_ = Znscreen;
    Znscreen = &screen;
    saved_objects_ = ZnScriptGetObjectInterface();
    ZnScriptSetObjectInterface(&objects);
  }
  void TearDown() override {
    // Both replacements are members of the fixture, so the globals are restored while they still
    // exist.
    ZnScriptSetObjectInterface(saved_objects_);
    Znscreen = saved_screen_;
    RuntimeTest::TearDown();
  }

  // Gives the measured text, or "failed" if the operation put the context in a failed status. That
  // status stays, so a test has to call `Reset` before it measures again.
  std::string Measure(const char* text, const char* mode, bool unicode = false) {
    Held string(MakeString(text));
    Held mode_text(mode != nullptr ? MakeString(mode) : nullptr);
    Held measured;
    ZnTextEvalMeasureText(context, object_, static_cast<ZnStringRef>(string.get()),
                          static_cast<ZnStringRef>(mode_text.get()), unicode,
                          reinterpret_cast<ZnStringRef*>(measured.out()));
    // Checked before the value is read, as a failed call need not have set one.
    if (context.IsFailedStatus()) return "failed";
    return AsciiText(static_cast<ZnStringRef>(measured.get()));
  }

  FontScreen screen;
  MeasuringObjects objects;
  // Any non-null object has the test font.
  ZnObjectBase* object_ = reinterpret_cast<ZnObjectBase*>(&objects);

 private:
  ZnScreen* saved_screen_ = nullptr;
  ZnObjectInterface* saved_objects_ = nullptr;
};

// The scripts are compared in full, including the line breaks and the runs of spaces within them,
// so indenting a script differently in the table breaks this test.
TEST_F(LegacyTextTest, MenuItemsAreFoundFromTheLastRowWithoutCase) {
  struct Case {
    const char* item;
    const char* script;
  };
  const Case kCases[] = {
      {"PASTE", "paste"},
      {"Quit HyperCard", "quit"},
      {"quit", "quit"},
      {"prev", "go to prev card"},
      {"Find...", "modeless \"Find\""},
      {"bring closer", "set the layer of the selobj to the layer of the selobj+1"},
      {"new background", "create background"},
      {"new stack...",
       "create stack\n                                set the mainStack of the topStack to \"Home\"\n"
       "                                modal \"Stack Properties\""},
  };
  for (const Case& c : kCases) {
    Held item(MakeString(c.item));
    const char* script = ZnLegacyMenuItemScript(static_cast<ZnStringRef>(item.get()));
    // Fatal, because building a string from a null pointer is undefined.
    ASSERT_NE(script, nullptr) << c.item;
    EXPECT_EQ(std::string(script), c.script) << c.item;
  }
  // The whole item must match: a trailing space or a missing "..." finds nothing, and neither does
  // the empty text.
  for (const char* missing : {"", "paste ", "open stack", "save as..."}) {
    Held item(MakeString(missing));
    EXPECT_EQ(ZnLegacyMenuItemScript(static_cast<ZnStringRef>(item.get())), nullptr) << missing;
  }
  Held open(MakeString("OPEN STACK..."));
  const std::string lines = ZnLegacyMenuItemScript(static_cast<ZnStringRef>(open.get()));
  // This script has several lines, so only its first line and its last word are compared.
  EXPECT_EQ(lines.substr(0, lines.find('\n')), "answer file \"Choose a stack to open...\"");
  EXPECT_EQ(lines.substr(lines.rfind(' ') + 1), "if");
}

TEST_F(LegacyTextTest, ScreenTypesNameTheVisualClasses) {
  // The position in this list is the visual class number. 6 lies past the last named class and
  // gives the empty text.
  const char* const kNames[] = {"StaticGray", "GrayScale", "StaticColor", "PseudoColor", "TrueColor", "DirectColor", ""};
  for (uint16_t visual = 0; visual < 7; ++visual) {
    screen.visual = visual;
    Held type;
    ZnLegacyEvalScreenType(context, type.out());
    EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(type.get())), kNames[visual]) << visual;
  }
}

TEST_F(LegacyTextTest, HeapSpaceIsFixedAndHasMemoryAllocates) {
  int32_t heap = 0, stack = 0;
  ZnLegacyEvalHeapSpace(context, &heap);
  ZnLegacyEvalStackSpace(context, &stack);
  EXPECT_EQ(heap, 1000000);
  EXPECT_EQ(stack, 1000000);
  bool available = false;
  // 1 << 20 is 1,048,576, more than the 1,000,000 reported as heap space, so the answer does not
  // come from comparing the two.
  ZnLegacyEvalHasMemory(context, 1 << 20, &available);
  EXPECT_TRUE(available);
  EXPECT_FALSE(context.IsFailedStatus());
}

TEST_F(LegacyTextTest, UserModifyReadsTrueWhateverIsSet) {
  const bool saved = Znusermodify;
  // Both the global and the value set below are false, so the true that is read back can come from
  // neither.
  Znusermodify = false;
  bool value = false;
  ZnLegacySetUserModify(context, false);
  ZnLegacyGetUserModify(context, &value);
  EXPECT_TRUE(value);
  Znusermodify = saved;
}

TEST_F(LegacyTextTest, FontNamesStartWithTheMetaFonts) {
  // The seven names are joined by line breaks with none at the end. The empty screen list below
  // must therefore give exactly this text, without a trailing break.
  const std::string kMeta = "(Default)\n(Styled Text)\n(Menu)\n(Text)\n(Message)\n(Tooltip)\n(System)";
  screen.names = "Arial\nCourier";
  Held names;
  ZnTextEvalFontNames(context, kZnEmptyString, reinterpret_cast<ZnStringRef*>(names.out()));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(names.get())), kMeta + "\nArial\nCourier");
  screen.names = "";
  names.reset();
  ZnTextEvalFontNames(context, kZnEmptyString, reinterpret_cast<ZnStringRef*>(names.out()));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(names.get())), kMeta);
  screen.fail = true;
  // Without this the final check would see the list from the call before, not what the failing
  // call left.
  names.reset();
  ZnTextEvalFontNames(context, kZnEmptyString, reinterpret_cast<ZnStringRef*>(names.out()));
  EXPECT_TRUE(context.IsFailedStatus());
  EXPECT_EQ(names.get(), nullptr);
}

TEST_F(LegacyTextTest, FontLanguageTakesTheNameBeforeTheFirstComma) {
  struct Case {
    uint8_t script;
    const char* language;
  };
  // The last two rows, 19 and 255, are charsets without a language; they give the empty name and
  // no error.
  const Case kCases[] = {{0, "ansi"},  {1, "roman"},         {5, "arabic"},  {13, "simpleChinese"},
                         {17, "unicode"}, {18, "utf8"}, {15, "vietnamese"}, {19, ""}, {255, ""}};
  for (const Case& c : kCases) {
    screen.charset = c.script;
    Held font(MakeString("Arial,12,bold"));
    Held language;
    ZnTextEvalFontLanguage(context, font.get(), language.out());
    // The charset is a uint8_t, which a stream would print as a character, hence the int.
    EXPECT_EQ(AsciiText(ZnNameGetString(static_cast<ZnNameRef>(language.get()))), c.language) << int(c.script);
  }
  EXPECT_EQ(screen.asked.back(), "Arial");
  Held font(MakeString("Times"));
  Held styles;
  // 70000 does not fit the screen's 16-bit size. It is held at 65535, where a plain cast would
  // wrap it to 70000 - 65536 = 4464.
  ZnTextEvalFontStyles(context, static_cast<ZnStringRef>(font.get()), 70000,
                       reinterpret_cast<ZnStringRef*>(styles.out()));
  EXPECT_EQ(screen.asked.back(), "Times@65535");
}

// With the fake's metrics "abc" is 3 * 7 = 21 wide and 10 + 3 = 13 high. The bounds are left, top,
// right and bottom around the baseline, so the ascent appears as -10 and the descent as 3.
TEST_F(LegacyTextTest, MeasuringModes) {
  EXPECT_EQ(Measure("abc", nullptr), "21");
  EXPECT_EQ(Measure("abc", "WIDTH"), "21");
  EXPECT_EQ(Measure("abc", "Size"), "21,13");
  EXPECT_EQ(Measure("abc", "bounds"), "0,-10,21,3");
  // Empty text has no width but keeps the height of its font.
  EXPECT_EQ(Measure("", "bounds"), "0,-10,0,3");
  EXPECT_EQ(Measure("", "width"), "0");
  // "height" is not a mode, and an unknown mode fails instead of falling back to the width.
  EXPECT_EQ(Measure("abc", "height"), "failed");
  Reset();
  // The Unicode form reads its text as UTF-16 bytes; an odd last byte goes.
  Held units(MakeString(std::string("a\0b\0c", 5)));
  Held measured;
  // The five bytes hold two whole units, "a" and "b", and half of a third. Two characters at 7
  // pixels give 14.
  ZnTextEvalMeasureText(context, object_, static_cast<ZnStringRef>(units.get()), nullptr, true,
                        reinterpret_cast<ZnStringRef*>(measured.out()));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(measured.get())), "14");
  EXPECT_EQ(objects.measured, "ab");
  // Without a font the text measures nothing.
  object_ = nullptr;
  EXPECT_EQ(Measure("abc", "bounds"), "0,0,0,0");
}

// Each step makes one check fail: a default stack that cannot be modified gives 264, a file that
// cannot be read 262, and a refusal by the object model 263. The last part combines two failures
// to show which is checked first.
TEST_F(LegacyTextTest, ImportingEpsChecksInOrder) {
  char folder[] = "/tmp/kestrova-eps-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/page.eps";
  FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("%!PS", out);
  std::fclose(out);
  Held path(MakeString(file));
  Held missing(MakeString(std::string(folder) + "/missing.eps"));
  // Clears the error before each call, so the number returned belongs to that call alone.
  auto import = [&](const Held& from) {
    Reset();
    ZnLegacyExecImportEps(context, static_cast<ZnStringRef>(from.get()));
    return FirstErrorNumber();
  };
  objects.modifiable = false;
  EXPECT_EQ(import(path), 264);
  // The object model was never handed the file, so the refusal came before the import.
  EXPECT_EQ(objects.imported, "");
  objects.modifiable = true;
  EXPECT_EQ(import(missing), 262);
  objects.accepts_eps = false;
  EXPECT_EQ(import(path), 263);
  objects.accepts_eps = true;
  EXPECT_EQ(import(path), 0);
  EXPECT_FALSE(context.IsFailedStatus());
  EXPECT_EQ(objects.imported, file + ":%!PS");
  // Disk access comes first.
  const uint32_t flags = Znsecurityflags;
  Znsecurityflags = kZnSecurityFlagsAll;
  objects.modifiable = false;
  // The stack is not modifiable either, which alone would give 264; getting 679 shows that disk
  // access is checked before it.
  EXPECT_EQ(import(path), 679);
  // The flags are global and outlive this test, so they are put back here.
  Znsecurityflags = flags;
  // The folder can only be removed once it is empty.
  std::remove(file.c_str());
  rmdir(folder);
}

}  // namespace
