// Putting values into URLs: the scheme test, the local file schemes written
// into a temporary folder, and the "putURL" message for other schemes.
#include "engine/url_put.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "doubles/script_double.h"
#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/mode_hooks.h"
#include "engine/object_handle.h"
#include "engine/script_hooks.h"
#include "test_values.h"

namespace {

// What the scripts and the mode saw of the puts: the last message an object
// was sent and how many, and the requests of the mode's built-in store.
struct UrlDouble {
  // What every message answers (10: not handled, as with no handler).
  int32_t message_status = kZnExecStatusNotHandled;
  // Kept for comparison only; the record does not own the object.
  ZnObjectBase* target = nullptr;
  ZnNameRef message = nullptr;
  // Retained, as are the store's URL and data.
  ZnValueRef first = nullptr;
  ZnValueRef second = nullptr;
  // Znlockmessages as it stood when the message arrived.
  bool lock_messages = false;
  uint32_t message_count = 0;
  uint32_t builtin_store_count = 0;
  ZnValueRef builtin_store_url = nullptr;
  ZnValueRef builtin_store_data = nullptr;
};

// The record that UrlObject and StoreUrl write to. Reset points it at the fixture's own record,
// and TearDown clears it.
UrlDouble* g_url = nullptr;

// Replaces what a slot holds. The new value is retained before the old one is released, so putting
// the same value in again can't free it in between. A null value just empties the slot.
void Keep(ZnValueRef& slot, ZnValueRef value) {
  if (value != nullptr) ZnValueRetain(value);
  if (slot != nullptr) ZnValueRelease(slot);
  slot = value;
}

// Lets go of what the record holds and starts it afresh.
void Clear(UrlDouble& url) {
  // The slots are emptied first because the assignment below overwrites the pointers without
  // releasing them. It also sets the message status back to "not handled".
  Keep(url.first, nullptr);
  Keep(url.second, nullptr);
  Keep(url.builtin_store_url, nullptr);
  Keep(url.builtin_store_data, nullptr);
  url = UrlDouble();
}

// An object with a script that may handle "putURL": it records the message
// and answers the double's status; while "lockmessages" is set it is sent
// nothing (10).
class UrlObject : public ZnObjectBase {
 public:
  int32_t SendMessageWithValues(ZnNameRef message, ZnValueRef first, ZnValueRef second) override {
    // A locked message is neither recorded nor counted, so a count of 1 also shows that the lock
    // was off when it was sent.
    if (Znlockmessages) return kZnExecStatusNotHandled;
    g_url->target = this;
    g_url->message = message;
    Keep(g_url->first, first);
    Keep(g_url->second, second);
    g_url->lock_messages = Znlockmessages;
    g_url->message_count += 1;
    return g_url->message_status;
  }
};

// Stands in for the mode's store. It records its arguments and leaves the context and the result
// alone, so what the tests see there comes from the code under test.
void StoreUrl(ZnExecContext&, ZnDataRef data, ZnStringRef url) {
  g_url->builtin_store_count += 1;
  Keep(g_url->builtin_store_url, url);
  Keep(g_url->builtin_store_data, data);
}

// Sets the store hook and leaves the other hooks at their defaults.
const ZnEngineModeHooks kMode = {.store_url = StoreUrl};

TEST(ZnUrlScheme, Table) {
  // A scheme starts with a letter and has at least two characters, which is what keeps
  // "C:\folder\file" out. "+", "-" and "." may follow the first letter, "_" may not. Something has
  // to come after the colon: "ab:c" passes and "ab:" fails. Without a colon the whole text is
  // tested, so "abc" passes and "a" does not.
  const struct {
    const char* text;
    bool expected;
  } rows[] = {
      {"FILE:x.txt", true},
      {"file:x", true},
      {"a:b", false},
      {"ab:", false},
      {"ab:c", true},
      {"abc", true},
      {"a", false},
      {"", false},
      {"http://example.com/", true},
      {"mailto:someone", true},
      {"c+d-e.f:x", true},
      {"ab:c:d", true},
      {"1ab:c", false},
      {"+ab:c", false},
      {"ab_c:x", false},
      {"not a url", false},
      {"C:\\folder\\file", false},
      {"ab:\xE9", true},
      {"\xE9t\xE9:x", false},
  };
  for (const auto& row : rows) {
    // Each row goes through both entry points, the one for C text and the one for string values,
    // and they must agree.
    ZnCStringRef ref;
    ref.Set(row.text);
    EXPECT_EQ(ZnUtilHasUrlScheme(ref), row.expected) << row.text;
    Held string(MakeString(row.text));
    EXPECT_EQ(ZnUtilStringHasUrlScheme(string.get()), row.expected) << row.text;
  }
  ZnCStringRef null_ref{nullptr, 0};
  EXPECT_FALSE(ZnUtilHasUrlScheme(null_ref));
  // Only the given length counts.
  ZnCStringRef cut{"ab:cd", 3};
  // Three characters leave "ab:", with nothing after the colon. The whole text "ab:cd" would pass.
  EXPECT_FALSE(ZnUtilHasUrlScheme(cut));
}

// Gives each test a folder of its own, a script double and a fresh record of messages and stores.
class ZnStoreUrl : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnEngineInitializeConstantNames());
    ScriptDoubleInstall(&script_);
    Reset();
    ZnEngineSetModeHooks(&kMode);
    // A writable array, because mkdtemp replaces the X characters in place with the name it chose.
    char pattern[] = "/tmp/kestrova-url-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    ZnEngineSetModeHooks(nullptr);
    ScriptDoubleRemove();
    // Releases the retained values; destroying the record would not do it.
    Clear(url_);
    g_url = nullptr;
    Znlockmessages = false;
    ZnEngineFinalizeConstantNames();
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed clean-up does not fail the test.
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string PathOf(const char* name) const { return folder_ + "/" + name; }

  static std::string ReadFile(const std::string& path) {
    // Binary mode, so that returns and line feeds are compared exactly as written. A file that
    // can't be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  void Store(const std::string& url, ZnValueRef value) {
    Held url_string(MakeString(url));
    ZnEngineStoreUrl(ctx_, url_string.get(), value);
  }

  // A fresh record of what was sent and stored.
  void Reset() {
    // Tests that loop over URLs call this for each round, so the counts they check start from
    // zero.
    Clear(url_);
    g_url = &url_;
  }

  static std::string Result() { return ScriptDoubleResult(); }

  std::string folder_;
  ScriptDouble script_;
  UrlDouble url_;
  UrlObject object_;
  ZnExecContext ctx_{&object_, nullptr, nullptr};
};

TEST_F(ZnStoreUrl, FileWritesTextWithReturnAndLineFeed) {
  Held text(MakeString("one\ntwo\n\xE9"));
  Store("file:" + PathOf("a.txt"), text.get());
  // Each line feed became a return and a line feed. The accented letter is the single native byte
  // 0xE9, not the two bytes of UTF-8.
  EXPECT_EQ(ReadFile(PathOf("a.txt")), "one\r\ntwo\r\n\xE9");
  EXPECT_EQ(Result(), "");
  EXPECT_EQ(ctx_.status, kZnExecStatusNormal);
  // The local file schemes are dealt with directly and no script hears of them.
  EXPECT_EQ(url_.message_count, 0u);
}

TEST_F(ZnStoreUrl, SchemeIsComparedCaselessly) {
  Held text(MakeString("x"));
  Store("FILE:" + PathOf("b.txt"), text.get());
  EXPECT_EQ(ReadFile(PathOf("b.txt")), "x");
  Store("BinFile:" + PathOf("c.bin"), text.get());
  EXPECT_EQ(ReadFile(PathOf("c.bin")), "x");
}

TEST_F(ZnStoreUrl, FileReplacesWhatWasThereAndTextIsNative) {
  Held longer(MakeString("a much longer first text"));
  Store("file:" + PathOf("d.txt"), longer.get());
  // A unit without a native character is written as "?".
  Held text(MakeUnicodeString(u"\x4E2D\x20AC"));
  Store("file:" + PathOf("d.txt"), text.get());
  // Two characters give a file of two bytes: nothing of the longer first text is left behind them.
  // The euro sign has the native byte 0x80.
  EXPECT_EQ(ReadFile(PathOf("d.txt")), "?\x80");
}

TEST_F(ZnStoreUrl, FileConvertsOtherValuesToText) {
  Held number;
  ASSERT_TRUE(ZnNumberCreateWithReal(2.5, number.out()));
  Store("file:" + PathOf("n.txt"), number.get());
  EXPECT_EQ(ReadFile(PathOf("n.txt")), "2.5");
  Store("file:" + PathOf("t.txt"), kZnTrue);
  EXPECT_EQ(ReadFile(PathOf("t.txt")), "true");
}

TEST_F(ZnStoreUrl, BinfileWritesBytesUnchanged) {
  const uint8_t bytes[] = {0x00, 0x0A, 0x0D, 0xFF, 0x0A};
  Held data;
  ASSERT_TRUE(ZnDataCreateWithBytes(bytes, sizeof(bytes), data.out()));
  Store("binfile:" + PathOf("e.bin"), data.get());
  // The expected text is built with its length, since it starts with a nul byte. Compared with
  // "file:", no return is put before the two line feeds.
  EXPECT_EQ(ReadFile(PathOf("e.bin")), std::string("\x00\x0A\x0D\xFF\x0A", 5));
  // Text keeps its line feeds too.
  Held text(MakeString("a\nb"));
  Store("binfile:" + PathOf("f.bin"), text.get());
  EXPECT_EQ(ReadFile(PathOf("f.bin")), "a\nb");
  EXPECT_EQ(Result(), "");
}

TEST_F(ZnStoreUrl, FileFailuresAreReportedInTheResult) {
  Held text(MakeString("x"));
  // The folder "missing" does not exist and is not created for the put.
  Store("file:" + PathOf("missing/x.txt"), text.get());
  EXPECT_EQ(Result(), "can't open file");
  // A failed put does not fail the context; the text in the result is how a script learns of it.
  EXPECT_EQ(ctx_.status, kZnExecStatusNormal);
  // Emptied by hand so that the next check can't pass on the text left by this failure.
  ZnEngineScriptSetResult(nullptr);
  // "file:" alone names no file.
  Store("file:", text.get());
  EXPECT_EQ(Result(), "can't open file");
  ZnEngineScriptSetResult(nullptr);
  // Names the folder itself, which can't be opened as a file.
  Store("binfile:" + folder_, text.get());
  EXPECT_EQ(Result(), "can't open file");
  EXPECT_FALSE(ZnErrorIsPending());
  // A later success clears the result.
  Store("binfile:" + PathOf("ok.bin"), text.get());
  EXPECT_EQ(Result(), "");
}

TEST_F(ZnStoreUrl, ResfileIsNotSupported) {
  Held text(MakeString("x"));
  Store("resfile:" + PathOf("r"), text.get());
  EXPECT_EQ(Result(), "not supported");
  EXPECT_FALSE(std::filesystem::exists(PathOf("r")));
}

TEST_F(ZnStoreUrl, OtherSchemesSendPutUrlWithMessagesUnlocked) {
  // "abc" has no colon but passes the scheme test, so it is sent as a message like the full URLs.
  const char* urls[] = {"http://example.com/x", "ftp://host/file", "mailto:someone", "abc"};
  for (const char* url : urls) {
    Reset();
    Znlockmessages = true;
    Held value(MakeString("payload"));
    Store(url, value.get());
    const UrlDouble& sent = url_;
    ASSERT_EQ(url_.message_count, 1u) << url;
    EXPECT_EQ(sent.target, &object_);
    EXPECT_EQ(sent.message, Znputurlname);
    // The message carries the very value that was passed in, not a copy or a converted one.
    EXPECT_EQ(sent.first, value.get());
    EXPECT_TRUE(ZnStringIsEqualToCString(static_cast<ZnStringRef>(sent.second), url, kZnStringOptionExact)) << url;
    // Cleared while the message went, restored afterwards.
    EXPECT_FALSE(sent.lock_messages);
    EXPECT_TRUE(Znlockmessages);
    // Nobody handled it: the built-in store was asked and did nothing, and
    // nothing is reported.
    EXPECT_EQ(url_.builtin_store_count, 1u);
    EXPECT_TRUE(
        ZnStringIsEqualToCString(static_cast<ZnStringRef>(url_.builtin_store_url), url, kZnStringOptionExact));
    // The built-in store gets the value as data: the seven bytes of "payload".
    EXPECT_EQ(ZnDataGetLength(static_cast<ZnDataRef>(url_.builtin_store_data)), 7u);
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(ctx_.status, kZnExecStatusNormal);
  }
}

TEST_F(ZnStoreUrl, LockMessagesStaysClearWhenItWasClear) {
  Held value(MakeString("v"));
  Store("http://example.com/", value.get());
  EXPECT_FALSE(url_.lock_messages);
  EXPECT_FALSE(Znlockmessages);
}

TEST_F(ZnStoreUrl, TheHandlersStatusDecides) {
  // An error from the handler fails the context and ends the put. "Pass" and "not handled" go on
  // to the built-in store and leave the context normal. "Exit handler" counts as handled, so the
  // store is not asked.
  const struct {
    int32_t answer;
    int32_t context_status;
    uint32_t builtin_store_count;
  } rows[] = {
      {kZnExecStatusError, kZnExecStatusError, 0},
      {kZnExecStatusNormal, kZnExecStatusNormal, 0},
      {kZnExecStatusPass, kZnExecStatusNormal, 1},
      {kZnExecStatusNotHandled, kZnExecStatusNormal, 1},
      {kZnExecStatusExitHandler, kZnExecStatusNormal, 0},
  };
  for (const auto& row : rows) {
    Reset();
    // Set after Reset, which puts the answer back to "not handled".
    url_.message_status = row.answer;
    // The context is shared by the rows, so the error of the first one would still be there in the
    // next.
    ctx_.status = kZnExecStatusNormal;
    Held value(MakeString("v"));
    Store("http://example.com/", value.get());
    EXPECT_EQ(url_.message_count, 1u) << row.answer;
    EXPECT_EQ(ctx_.status, row.context_status) << row.answer;
    EXPECT_EQ(url_.builtin_store_count, row.builtin_store_count) << row.answer;
  }
}

// A context without an object has nobody to send to. The put goes straight to the built-in store
// and is no error.
TEST_F(ZnStoreUrl, WithoutAnObjectNothingIsSent) {
  ZnExecContext empty;
  Held url(MakeString("http://example.com/"));
  Held value(MakeString("v"));
  ZnEngineStoreUrl(empty, url.get(), value.get());
  EXPECT_EQ(url_.message_count, 0u);
  EXPECT_EQ(url_.builtin_store_count, 1u);
  EXPECT_EQ(empty.status, kZnExecStatusNormal);
}

TEST_F(ZnStoreUrl, AnythingElseIsAnInvalidUrl) {
  const char* urls[] = {"a:b", "not a url", "ab:", "", "C:\\x"};
  for (const char* url : urls) {
    Reset();
    Held value(MakeString("v"));
    Store(url, value.get());
    // The rejected text is repeated in the message as it was given; for the empty URL nothing
    // follows the colon and space.
    EXPECT_EQ(Result(), std::string("invalid URL: ") + url);
    // Neither a script nor the built-in store is asked about a text that fails the scheme test.
    EXPECT_EQ(url_.message_count, 0u);
    EXPECT_EQ(url_.builtin_store_count, 0u);
    EXPECT_EQ(ctx_.status, kZnExecStatusNormal);
  }
}

}  // namespace
