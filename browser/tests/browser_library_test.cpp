// The library's C interface: factories, handlers, hooks and null objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "browser/browser.h"
#include "browser/browser_object.h"

namespace {

// A browser that only records its events, standing in for the engine's.
class RecordingBrowser : public ZnBrowser {
 public:
  // Each override gives a fixed null or false answer and writes nothing through its pointer, so
  // whatever the tests observe comes from the handler code inherited from ZnBrowser.
  void* GetNativeLayer() override { return nullptr; }
  bool GetRect(ZnBrowserRect*) override { return false; }
  bool SetRect(const ZnBrowserRect&) override { return false; }
  bool GetBoolProperty(ZnBrowserProperty, bool*) override { return false; }
  bool SetBoolProperty(ZnBrowserProperty, bool) override { return false; }
  bool GetStringProperty(ZnBrowserProperty, char**) override { return false; }
  bool SetStringProperty(ZnBrowserProperty, const char*) override { return false; }
  bool GoBack() override { return false; }
  bool GoForward() override { return false; }
  bool GoToURL(const char*) override { return false; }
  bool EvaluateJavaScript(const char*, char**) override { return false; }
};

// Handed to the handlers as their context pointer, so it must stay alive for as long as a browser
// can still call them. The vector keeps arrival order, which lets one comparison check both
// content and sequence.
struct Seen {
  std::vector<std::string> events;
};

// Builds "type/state [frame ]url[ error]": type 1, state 2, a frame, url "u" and error "e" become
// "1/2 frame u e". A null error is tested before it is appended, because adding a null char
// pointer to a std::string is undefined; url has no such test and must not be null.
void RecordRequest(void* context, ZnBrowserRef, ZnBrowserRequestType type, ZnBrowserRequestState state, bool frame,
                   const char* url, const char* error) {
  static_cast<Seen*>(context)->events.push_back(std::to_string(type) + "/" + std::to_string(state) + " " +
                                                (frame ? "frame " : "") + url + (error != nullptr ? " " : "") +
                                                (error != nullptr ? error : ""));
}

// Notes only the handler's name and the number of arguments, so a list created with two untouched
// items reads "h 2".
void RecordCall(void* context, ZnBrowserRef, const char* handler, ZnBrowserListRef arguments) {
  uint32_t size = 0;
  ZnBrowserListGetSize(arguments, &size);
  static_cast<Seen*>(context)->events.push_back(std::string(handler) + " " + std::to_string(size));
}

TEST(BrowserLibrary, RequestHolderCallsWithFixedTypeAndState) {
  auto* browser = new RecordingBrowser();
  Seen seen;
  ASSERT_TRUE(ZnBrowserSetRequestHandler(browser, RecordRequest, &seen));
  browser->OnNavigationBegin(false, "u");
  browser->OnNavigationComplete(false, "u");
  browser->OnNavigationFailed(false, "u", "e");
  browser->OnDocumentLoadBegin(true, "u");
  browser->OnDocumentLoadComplete(true, "u");
  browser->OnDocumentLoadFailed(true, "u", "e");
  browser->OnNavigationRequestUnhandled(false, "u");
  // The first number is 0 for the navigation events and 1 for the document load events; the second
  // is 0 for begin, 1 for complete and 2 for failed. An unhandled request shares type 0 and has
  // its own state 3. These numbers are part of the C interface, so renumbering the constants
  // breaks this test.
  EXPECT_EQ(seen.events, (std::vector<std::string>{"0/0 u", "0/1 u", "0/2 u e", "1/0 frame u", "1/1 frame u",
                                                    "1/2 frame u e", "0/3 u"}));
  ZnBrowserRelease(browser);
}

TEST(BrowserLibrary, NullCallbackRemovesTheHandler) {
  auto* browser = new RecordingBrowser();
  Seen seen;
  ASSERT_TRUE(ZnBrowserSetRequestHandler(browser, RecordRequest, &seen));
  ASSERT_TRUE(ZnBrowserSetJavaScriptHandler(browser, RecordCall, &seen));
  browser->OnNavigationBegin(false, "a");
  ZnBrowserListRef list = nullptr;
  ASSERT_TRUE(ZnBrowserListCreate(&list, 2));
  // The call only borrows the list: the test passes the same one again further down and releases
  // it once at the end.
  browser->OnJavaScriptCall("h", list);
  // Removing a handler counts as success, so the setter returns true for a null callback just as
  // it does for a real one.
  ASSERT_TRUE(ZnBrowserSetRequestHandler(browser, nullptr, nullptr));
  ASSERT_TRUE(ZnBrowserSetJavaScriptHandler(browser, nullptr, nullptr));
  EXPECT_EQ(browser->RequestHandler(), nullptr);
  browser->OnNavigationBegin(false, "b");
  browser->OnJavaScriptCall("h", list);
  // Only the events sent before the removal appear; "b" and the second "h" leave no trace.
  EXPECT_EQ(seen.events, (std::vector<std::string>{"0/0 a", "h 2"}));
  ZnBrowserListRelease(list);
  ZnBrowserRelease(browser);
}

TEST(BrowserLibrary, NullBrowsersAnswerFalseOrNull) {
  // The output variables are valid, so a false answer below comes from the null browser and not
  // from a missing place to write.
  ZnBrowserRect rect{};
  bool flag = false;
  char* text = nullptr;
  EXPECT_EQ(ZnBrowserRetain(nullptr), nullptr);
  ZnBrowserRelease(nullptr);
  EXPECT_EQ(ZnBrowserGetNativeLayer(nullptr), nullptr);
  EXPECT_FALSE(ZnBrowserGetRect(nullptr, &rect));
  EXPECT_FALSE(ZnBrowserSetRect(nullptr, rect));
  EXPECT_FALSE(ZnBrowserGetBoolProperty(nullptr, 0, &flag));
  EXPECT_FALSE(ZnBrowserSetBoolProperty(nullptr, 0, true));
  EXPECT_FALSE(ZnBrowserGetStringProperty(nullptr, 4, &text));
  EXPECT_FALSE(ZnBrowserSetStringProperty(nullptr, 4, "x"));
  EXPECT_FALSE(ZnBrowserGoBack(nullptr));
  EXPECT_FALSE(ZnBrowserGoForward(nullptr));
  EXPECT_FALSE(ZnBrowserGoToURL(nullptr, "about:blank"));
  EXPECT_FALSE(ZnBrowserEvaluateJavaScript(nullptr, "1", &text));
  // A real callback is passed here, because a null one would mean removal and would blur what is
  // being refused.
  EXPECT_FALSE(ZnBrowserSetRequestHandler(nullptr, RecordRequest, nullptr));
  EXPECT_FALSE(ZnBrowserSetJavaScriptHandler(nullptr, RecordCall, nullptr));
  ZnBrowserRef browser = nullptr;
  EXPECT_FALSE(ZnBrowserFactoryCreateBrowser(nullptr, nullptr, nullptr, &browser));
  EXPECT_EQ(browser, nullptr);
}

// Shared by both counting hooks, so the test need not know which of the two a list creation goes
// through.
int s_custom_allocations = 0;
// A hook hands the block back through r_block and reports success separately, here by whether
// malloc gave a block.
bool CountingAllocate(size_t size, void** r_block) {
  ++s_custom_allocations;
  *r_block = std::malloc(size);
  return *r_block != nullptr;
}
bool CountingReallocate(void* block, size_t size, void** r_block) {
  ++s_custom_allocations;
  *r_block = std::realloc(block, size);
  return *r_block != nullptr;
}
// Leaves r_block unwritten, so the library has to go by the returned false and not by the pointer.
bool FailingReallocate(void*, size_t, void**) { return false; }

TEST(BrowserLibrary, AllocatorHooksAndTheirReset) {
  ZnBrowserLibrarySetAllocator(CountingAllocate);
  ZnBrowserLibrarySetReallocator(CountingReallocate);
  ZnBrowserListRef list = nullptr;
  ASSERT_TRUE(ZnBrowserListCreate(&list, 2));
  EXPECT_GT(s_custom_allocations, 0);
  ZnBrowserListRelease(list);
  ZnBrowserLibrarySetReallocator(FailingReallocate);
  // The counting allocator is still installed, so this failure shows that creating a list with two
  // items depends on the reallocator too.
  EXPECT_FALSE(ZnBrowserListCreate(&list, 2));
  // The hooks are global to the process. Null restores the defaults; without this reset, later
  // tests would run with a reallocator that always fails.
  ZnBrowserLibrarySetAllocator(nullptr);
  ZnBrowserLibrarySetReallocator(nullptr);
  // Taken after the failed creation, which may itself have raised the counter, so the comparison
  // covers the default hooks alone.
  int before = s_custom_allocations;
  ASSERT_TRUE(ZnBrowserListCreate(&list, 2));
  EXPECT_EQ(s_custom_allocations, before);
  ZnBrowserListRelease(list);
}

int s_runs = 0;
void CountRun(void* context) {
  ++s_runs;
  // A callback is registered under its function and context together, so removal must name the
  // same pair that was added.
  if (context != nullptr) ZnBrowserRunloopRemove(CountRun, context);
}

TEST(BrowserLibrary, RunloopRegistryCountsUsesAndRemovesDuringARun) {
  ZnBrowserRunloopCallback callback = nullptr;
  // Starts as a non-null value so that the null check below proves the call wrote it.
  void* context = reinterpret_cast<void*>(1);
  ASSERT_TRUE(ZnBrowserLibraryGetRunloopCallback(&callback, &context));
  EXPECT_EQ(context, nullptr);
  s_runs = 0;
  ASSERT_TRUE(ZnBrowserRunloopAdd(CountRun, nullptr));
  ASSERT_TRUE(ZnBrowserRunloopAdd(CountRun, nullptr));
  callback(nullptr);
  EXPECT_EQ(s_runs, 1);  // one record with two uses
  // Drops one of the two uses. The record stays, so the next run raises the count from 1 to 2; the
  // second removal ends it and the count stays at 2.
  ZnBrowserRunloopRemove(CountRun, nullptr);
  callback(nullptr);
  EXPECT_EQ(s_runs, 2);
  ZnBrowserRunloopRemove(CountRun, nullptr);
  callback(nullptr);
  EXPECT_EQ(s_runs, 2);
  // A record that removes itself while the callback runs is freed after it.
  int self = 0;
  ASSERT_TRUE(ZnBrowserRunloopAdd(CountRun, &self));
  // The first run counts 3 and removes the record from inside its own callback; the second finds
  // nothing to call, so the count stays at 3.
  callback(nullptr);
  callback(nullptr);
  EXPECT_EQ(s_runs, 3);
}

int s_waits = 0;
bool CountingWait() {
  ++s_waits;
  // The opposite of what ZnBrowserWaitOnce answers without a hook, so the result shows which of
  // the two was used.
  return false;
}

TEST(BrowserLibrary, WaitHookIsCalledAndCanBeCleared) {
  ZnBrowserLibrarySetWaitFunction(CountingWait);
  EXPECT_FALSE(ZnBrowserWaitOnce());
  EXPECT_EQ(s_waits, 1);
  ZnBrowserLibrarySetWaitFunction(nullptr);
  EXPECT_TRUE(ZnBrowserWaitOnce());
  EXPECT_EQ(s_waits, 1);
}

TEST(BrowserLibrary, UnknownFactoryIdFails) {
  ZnBrowserFactoryRef factory = nullptr;
  EXPECT_FALSE(ZnBrowserFactoryGet("WebKit", &factory));
  // Ids are matched whole: a known id with a character added is refused.
  EXPECT_FALSE(ZnBrowserFactoryGet("CEF2", &factory));
  // Here the id is known and the missing output pointer is what fails.
  EXPECT_FALSE(ZnBrowserFactoryGet("CEF", nullptr));
  EXPECT_EQ(factory, nullptr);
}

}  // namespace
