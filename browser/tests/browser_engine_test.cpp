// Browsers over the headless browser process, loading pages from a
// loopback test server.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "browser/browser.h"
#include "browser/browser_host.h"
#include "browser/browser_object.h"
#include "browser_test_server.h"
#include "chromium/cef_browser.h"
#include "chromium/cef_engine.h"
#include "engine/notify_queue.h"
#include "foundation/value.h"

namespace {

// One server for the whole suite: SetUpTestSuite starts it and TearDownTestSuite stops it, so
// s_server.Url is for tests of the BrowserEngine fixture. The tests after that fixture load
// nothing from it.
BrowserTestServer s_server;

// The context pointer given to both callbacks. It has to outlive the browser it is registered
// with, because Record and RecordCall write through it whenever an event is delivered.
struct Events {
  std::vector<std::string> seen;
  std::vector<std::string> calls;
};

// Turns a request event into one line that tests can compare, such as "documentLoad/begin frame "
// plus the URL for a child frame. The enum values index the two tables directly, so the tables
// must keep the order of the enums. The error text is appended only when there is one.
void Record(void* context, ZnBrowserRef, ZnBrowserRequestType type, ZnBrowserRequestState state, bool frame,
            const char* url, const char* error) {
  static const char* const kTypes[] = {"navigate", "documentLoad"};
  static const char* const kStates[] = {"begin", "complete", "failed", "unhandled"};
  std::string line = std::string(kTypes[type]) + "/" + kStates[state] + (frame ? " frame " : " ") + url;
  if (error != nullptr) line += std::string(" ") + error;
  static_cast<Events*>(context)->seen.push_back(line);
}

std::string Describe(ZnBrowserListRef list);
// Writes a dictionary as {key:value}, with a value in full only for integers: {k: 4} gives
// "{k:4}". Other values show just their type number, and nested dictionaries are not entered.
// Pairs have no separator between them.
std::string DescribeDictionary(ZnBrowserDictionaryRef dictionary) {
  uint32_t count = 0;
  ZnBrowserDictionaryGetKeyCount(dictionary, &count);
  std::string text = "{";
  for (uint32_t i = 0; i < count; ++i) {
    char* key = nullptr;
    ZnBrowserDictionaryGetKey(dictionary, i, &key);
    int32_t integer = 0;
    ZnBrowserValueType type = 0;
    ZnBrowserDictionaryGetType(dictionary, key, &type);
    text += std::string(key) + ":";
    if (type == kZnBrowserValueTypeInteger && ZnBrowserDictionaryGetInteger(dictionary, key, &integer))
      text += std::to_string(integer);
    else
      text += "type" + std::to_string(type);
    // The key is ours to free, and the getters above still need it, so it goes last in each round.
    ZnMemoryDeallocate(key);
  }
  return text + "}";
}

// Writes a list as text by trying the getters in turn, relying on each to return false for an
// element of another type. Nested lists recurse. An element that no getter accepts leaves an empty
// place between its commas.
std::string Describe(ZnBrowserListRef list) {
  uint32_t size = 0;
  ZnBrowserListGetSize(list, &size);
  std::string text = "[";
  for (uint32_t i = 0; i < size; ++i) {
    if (i != 0) text += ",";
    ZnBrowserValueType type = 0;
    ZnBrowserListGetType(list, i, &type);
    int32_t integer = 0;
    double real = 0;
    char* string = nullptr;
    bool boolean = false;
    ZnBrowserListRef inner = nullptr;
    ZnBrowserDictionaryRef dictionary = nullptr;
    // Integers are tried before doubles, so that 1 is written by to_string and 2.5 falls through
    // to the next branch.
    if (ZnBrowserListGetInteger(list, i, &integer)) {
      text += std::to_string(integer);
    } else if (ZnBrowserListGetDouble(list, i, &real)) {
      char digits[32];
      // %g drops trailing zeros, so 2.5 is written "2.5" and not "2.500000". Its longest results,
      // such as -1.79769e+308, fit the buffer easily.
      std::snprintf(digits, sizeof digits, "%g", real);
      text += digits;
    } else if (ZnBrowserListGetBoolean(list, i, &boolean)) {
      text += boolean ? "true" : "false";
    } else if (ZnBrowserListGetUTF8String(list, i, &string)) {
      text += std::string("\"") + string + "\"";
      ZnMemoryDeallocate(string);
    } else if (ZnBrowserListGetList(list, i, &inner)) {
      text += Describe(inner);
    } else if (ZnBrowserListGetDictionary(list, i, &dictionary)) {
      text += DescribeDictionary(dictionary);
    }
  }
  return text + "]";
}

// Joins the handler name and its arguments with nothing between, so report(1, 'two') is recorded
// as report[1,"two"].
void RecordCall(void* context, ZnBrowserRef, const char* handler, ZnBrowserListRef arguments) {
  static_cast<Events*>(context)->calls.push_back(std::string(handler) + Describe(arguments));
}

// Runs what the reader thread posted until the condition holds or the
// deadline passes.
template <typename Condition>
bool WaitFor(Condition condition, int milliseconds = 10000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // The condition is tested before the deadline, so one that already holds returns at once, and an
  // event delivered by the last wait still counts.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    ZnBrowserWaitOnce();
  }
  return true;
}

// Lets events that might still come arrive.
void Settle(int milliseconds = 400) {
  // The condition never holds, so this runs for the whole time and the false result means nothing.
  // Tests call it before checking that no further event came.
  WaitFor([] { return false; }, milliseconds);
}

// Copies a string the library handed out and frees it, so the caller must not use the pointer
// again. Null becomes "<null>", which keeps it apart from an empty string in a failed comparison.
std::string Take(char* text) {
  std::string copy = text != nullptr ? text : "<null>";
  ZnMemoryDeallocate(text);
  return copy;
}

// Gives each test a browser and an event log of its own, while the engine and the server live for
// the whole suite. Whatever the browser process remembers, such as accepted credentials, therefore
// carries over from one test to the next.
class BrowserEngine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ZnNotifyInitialize();
    ASSERT_TRUE(s_server.Start());
  }
  // The library is finalised while the server is still up, so the browser process is shut down
  // before the pages it loads from go away.
  static void TearDownTestSuite() {
    ZnBrowserLibraryFinalize();
    s_server.Stop();
  }
  // Both handlers get the address of events_. TearDown releases the browser before the fixture,
  // and events_ with it, is destroyed.
  void SetUp() override {
    ZnBrowserFactoryRef factory = nullptr;
    ASSERT_TRUE(ZnBrowserFactoryGet("CEF", &factory));
    ASSERT_TRUE(ZnBrowserFactoryCreateBrowser(factory, nullptr, nullptr, &browser_));
    ASSERT_TRUE(ZnBrowserSetRequestHandler(browser_, Record, &events_));
    ASSERT_TRUE(ZnBrowserSetJavaScriptHandler(browser_, RecordCall, &events_));
  }
  void TearDown() override { ZnBrowserRelease(browser_); }

  // Starts a load and waits until the newest event line begins with last. Only the newest line is
  // looked at, so last should name the event at which the load ends or pauses. False means the
  // navigation was not accepted or the ten seconds ran out.
  bool Load(const std::string& url, const char* last) {
    // Without this, the "navigate/complete" of an earlier load would satisfy the wait before the
    // new load had begun.
    events_.seen.clear();
    if (!ZnBrowserGoToURL(browser_, url.c_str())) return false;
    return WaitFor([&] { return !events_.seen.empty() && events_.seen.back().rfind(last, 0) == 0; });
  }
  // Gives the script's result as text, or "<failed>" when the call fails. Scripts here that are
  // run for their effect end in ", 0", so their result is a plain "0" whatever the calls in them
  // return.
  std::string Evaluate(const char* script) {
    char* result = nullptr;
    if (!ZnBrowserEvaluateJavaScript(browser_, script, &result)) return "<failed>";
    return Take(result);
  }

  ZnBrowserRef browser_ = nullptr;
  Events events_;
};

// Names are matched without regard to case, and an empty or null name also gives the factory.
// Comparing pointers shows that it is the same object each time.
TEST_F(BrowserEngine, FactoryIdsGiveTheOneFactory) {
  ZnBrowserFactoryRef first = nullptr;
  ZnBrowserFactoryRef other = nullptr;
  ASSERT_TRUE(ZnBrowserFactoryGet("CEF", &first));
  for (const char* id : {"default", "DeFault", "", "cef"}) {
    ASSERT_TRUE(ZnBrowserFactoryGet(id, &other)) << id;
    EXPECT_EQ(other, first) << id;
  }
  ASSERT_TRUE(ZnBrowserFactoryGet(nullptr, &other));
  EXPECT_EQ(other, first);
}

TEST_F(BrowserEngine, NavigationRaisesBeginThenCompleteEvents) {
  std::string url = s_server.Url("/plain.html");
  ASSERT_TRUE(Load(url, "navigate/complete"));
  // The whole list is compared, so a repeated, extra or misplaced event fails the test as well as
  // a missing one.
  EXPECT_EQ(events_.seen, (std::vector<std::string>{"navigate/begin " + url, "documentLoad/begin " + url,
                                                     "documentLoad/complete " + url, "navigate/complete " + url}));
  // The getter hands its string back through a pointer, so a lambda called on the spot turns it
  // into a value that Take can copy and free.
  EXPECT_EQ(Take([&] {
              char* text = nullptr;
              ZnBrowserGetStringProperty(browser_, kZnBrowserPropertyUrl, &text);
              return text;
            }()),
            url);
}

// A child frame adds its own pair of documentLoad events, inside the pair of the main page, but no
// navigate event. The page is complete only after its frame.
TEST_F(BrowserEngine, TwoFramesRaiseOneNavigationAndTwoDocumentLoads) {
  std::string url = s_server.Url("/frames.html");
  std::string child = s_server.Url("/child.html");
  ASSERT_TRUE(Load(url, "navigate/complete"));
  EXPECT_EQ(events_.seen,
            (std::vector<std::string>{"navigate/begin " + url, "documentLoad/begin " + url,
                                      "documentLoad/begin frame " + child, "documentLoad/complete frame " + child,
                                      "documentLoad/complete " + url, "navigate/complete " + url}));
}

TEST_F(BrowserEngine, RefusedConnectionRaisesTheFailedEventsWithTheEnginesText) {
  // A loopback port that nothing listens on: bind one and close it.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  // The braces leave the port zero, which makes bind pick a free one. getsockname then reads back
  // which port it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  close(fd);
  // The port is kept in network byte order. Without ntohs, port 8080 (0x1F90) would read as 36895
  // (0x901F) on a little-endian machine.
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
  ASSERT_TRUE(Load(url, "navigate/failed"));
  // A refused connection raises no begin event at all: the document fails first, then the
  // navigation, both with the same error text.
  EXPECT_EQ(events_.seen, (std::vector<std::string>{"documentLoad/failed " + url + " net::ERR_CONNECTION_REFUSED",
                                                     "navigate/failed " + url + " net::ERR_CONNECTION_REFUSED"}));
}

// The page stops its own load while the server still holds back the end
// of the page: the load ends as an ordinary one, without the end.
TEST_F(BrowserEngine, StoppedLoadRaisesTheOrdinaryCompleteEvents) {
  std::string url = s_server.Url("/held.html");
  // The server holds back the rest of the page, so the wait ends at the begin event instead of at
  // a complete one.
  ASSERT_TRUE(Load(url, "documentLoad/begin"));
  // The document begins before its parser has taken in the start of the page.
  EXPECT_TRUE(WaitFor([&] {
    return Evaluate("document.getElementById('start') !== null ? 'started' : 'empty'") == "started";
  }));
  EXPECT_EQ(Evaluate("window.stop(), 0"), "0");
  // Two events are there already, and the first of them also starts with "navigate/", hence the
  // test for more than two. Any final navigate event is accepted, so a wrong ending shows up in
  // the comparison below and not as a timeout.
  ASSERT_TRUE(WaitFor([&] { return !events_.seen.empty() && events_.seen.back().rfind("navigate/", 0) == 0 &&
                                   events_.seen.size() > 2; }));
  Settle();
  EXPECT_EQ(events_.seen, (std::vector<std::string>{"navigate/begin " + url, "documentLoad/begin " + url,
                                                     "documentLoad/complete " + url, "navigate/complete " + url}));
  EXPECT_EQ(Evaluate("document.getElementById('end') === null ? 'stopped' : 'whole'"), "stopped");
}

// The unhandled event stands alone, with no begin before it. Settling first gives a late failed or
// complete event the chance to show up.
TEST_F(BrowserEngine, UnhandledSchemeRaisesOnlyUnhandled) {
  ASSERT_TRUE(Load("kestrova-nothing://page", "navigate/unhandled"));
  Settle();
  EXPECT_EQ(events_.seen, (std::vector<std::string>{"navigate/unhandled kestrova-nothing://page"}));
}

// Strings come back without quotes. An object has no text form here and fails just as a thrown
// error does.
TEST_F(BrowserEngine, ScriptResultsAsText) {
  EXPECT_EQ(Evaluate("1+1"), "2");
  EXPECT_EQ(Evaluate("-7*3"), "-21");
  EXPECT_EQ(Evaluate("'a' + 'b'"), "ab");
  EXPECT_EQ(Evaluate("({})"), "<failed>");
  EXPECT_EQ(Evaluate("throw new Error('x')"), "<failed>");
}

// Setting an empty text still leaves a full, empty document, which is what the getter returns. The
// script finds the new paragraph without any wait, so the document must be in place when the
// setter returns.
TEST_F(BrowserEngine, HtmlTextRaisesNoEvents) {
  events_.seen.clear();
  ASSERT_TRUE(ZnBrowserSetStringProperty(browser_, kZnBrowserPropertyHtmlText, ""));
  char* text = nullptr;
  ASSERT_TRUE(ZnBrowserGetStringProperty(browser_, kZnBrowserPropertyHtmlText, &text));
  EXPECT_EQ(Take(text), "<html><head></head><body></body></html>");
  ASSERT_TRUE(ZnBrowserSetStringProperty(browser_, kZnBrowserPropertyHtmlText,
                                         "<html><body><p id=\"x\">hi</p></body></html>"));
  EXPECT_EQ(Evaluate("document.getElementById('x').textContent"), "hi");
  Settle();
  EXPECT_TRUE(events_.seen.empty());
}

TEST_F(BrowserEngine, ScrollbarPropertiesFollowTheBodysOverflow) {
  ASSERT_TRUE(Load(s_server.Url("/plain.html"), "navigate/complete"));
  for (ZnBrowserProperty property :
       {kZnBrowserPropertyVerticalScrollbarEnabled, kZnBrowserPropertyHorizontalScrollbarEnabled}) {
    bool value = false;
    ASSERT_TRUE(ZnBrowserGetBoolProperty(browser_, property, &value));
    EXPECT_TRUE(value);
    ASSERT_TRUE(ZnBrowserSetBoolProperty(browser_, property, false));
    ASSERT_TRUE(ZnBrowserGetBoolProperty(browser_, property, &value));
    EXPECT_FALSE(value);
    ASSERT_TRUE(ZnBrowserSetBoolProperty(browser_, property, true));
    ASSERT_TRUE(ZnBrowserGetBoolProperty(browser_, property, &value));
    EXPECT_TRUE(value);
  }
  // Both inline styles are empty again, leaving just the separator. Enabling a scrollbar has to
  // remove the override, not write another overflow value in its place.
  EXPECT_EQ(Evaluate("document.body.style.overflowY + '|' + document.body.style.overflowX"), "|");
}

// The property reads the page that is loaded, so after the set it still gives the blank page of a
// new browser.
TEST_F(BrowserEngine, SettingTheUrlDoesNotNavigate) {
  events_.seen.clear();
  ASSERT_TRUE(ZnBrowserSetStringProperty(browser_, kZnBrowserPropertyUrl, s_server.Url("/plain.html").c_str()));
  Settle();
  EXPECT_TRUE(events_.seen.empty());
  char* text = nullptr;
  ASSERT_TRUE(ZnBrowserGetStringProperty(browser_, kZnBrowserPropertyUrl, &text));
  EXPECT_EQ(Take(text), "about:blank");
}

TEST_F(BrowserEngine, UserAgentReachesTheServer) {
  char* text = nullptr;
  ASSERT_TRUE(ZnBrowserGetStringProperty(browser_, kZnBrowserPropertyUserAgent, &text));
  EXPECT_EQ(Take(text), "");
  ASSERT_TRUE(ZnBrowserSetStringProperty(browser_, kZnBrowserPropertyUserAgent, "KestrovaTest/1.0"));
  ASSERT_TRUE(ZnBrowserGetStringProperty(browser_, kZnBrowserPropertyUserAgent, &text));
  EXPECT_EQ(Take(text), "KestrovaTest/1.0");
  ASSERT_TRUE(Load(s_server.Url("/agent"), "navigate/complete"));
  ASSERT_TRUE(Load(s_server.Url("/last-agent"), "navigate/complete"));
  // The text comes from a page the server sent, so this checks what went out with the request and
  // not merely the stored property.
  EXPECT_EQ(Evaluate("document.body.textContent"), "KestrovaTest/1.0");
}

TEST_F(BrowserEngine, PageScriptCallsReachTheJavaScriptCallback) {
  ASSERT_TRUE(Load(s_server.Url("/plain.html"), "navigate/complete"));
  // The property holds the handler names in one string, separated by newlines.
  ASSERT_TRUE(ZnBrowserSetStringProperty(browser_, kZnBrowserPropertyJavaScriptHandlers, "report\nnotify"));
  char* text = nullptr;
  ASSERT_TRUE(ZnBrowserGetStringProperty(browser_, kZnBrowserPropertyJavaScriptHandlers, &text));
  EXPECT_EQ(Take(text), "report\nnotify");
  EXPECT_EQ(Evaluate("report(1, 'two', true, 2.5, [3], {k: 4}), 0"), "0");
  // The script's result can arrive before the call is delivered, so the test waits for the
  // callback separately.
  ASSERT_TRUE(WaitFor([&] { return !events_.calls.empty(); }));
  EXPECT_EQ(events_.calls, (std::vector<std::string>{"report[1,\"two\",true,2.5,[3],{k:4}]"}));
  // A null argument cannot be converted: the call is dropped.
  events_.calls.clear();
  // The second call serves as a marker: once it has arrived alone, the null call made before it is
  // known to have been dropped.
  EXPECT_EQ(Evaluate("notify(null), notify('after'), 0"), "0");
  ASSERT_TRUE(WaitFor([&] { return !events_.calls.empty(); }));
  EXPECT_EQ(events_.calls, (std::vector<std::string>{"notify[\"after\"]"}));
  // The handlers stay for the next page.
  ASSERT_TRUE(Load(s_server.Url("/frames.html"), "navigate/complete"));
  events_.calls.clear();
  EXPECT_EQ(Evaluate("report({a: {b: 1}}), 0"), "0");
  ASSERT_TRUE(WaitFor([&] { return !events_.calls.empty(); }));
  // The inner dictionary appears as its type number because DescribeDictionary writes out only
  // integers.
  EXPECT_EQ(events_.calls, (std::vector<std::string>{"report[{a:type6}]"}));
}

TEST_F(BrowserEngine, HistoryGoesBackAndForward) {
  std::string first = s_server.Url("/plain.html");
  std::string second = s_server.Url("/child.html");
  ASSERT_TRUE(Load(first, "navigate/complete"));
  ASSERT_TRUE(Load(second, "navigate/complete"));
  // The second load left a "navigate/complete" as its last line, which would end the next wait at
  // once.
  events_.seen.clear();
  ASSERT_TRUE(ZnBrowserGoBack(browser_));
  ASSERT_TRUE(WaitFor([&] { return !events_.seen.empty() && events_.seen.back().rfind("navigate/complete", 0) == 0; }));
  EXPECT_EQ(events_.seen.back(), "navigate/complete " + first);
  events_.seen.clear();
  ASSERT_TRUE(ZnBrowserGoForward(browser_));
  ASSERT_TRUE(WaitFor([&] { return !events_.seen.empty() && events_.seen.back().rfind("navigate/complete", 0) == 0; }));
  EXPECT_EQ(events_.seen.back(), "navigate/complete " + second);
}

// The frame does get the handler function, and calling it raises no error, but the call is not
// delivered. The frame calls first and the main page second, and settling after the first arrival
// leaves time for a stray one.
TEST_F(BrowserEngine, HandlerCallsFromFramesAreDropped) {
  ASSERT_TRUE(ZnBrowserSetStringProperty(browser_, kZnBrowserPropertyJavaScriptHandlers, "report"));
  ASSERT_TRUE(Load(s_server.Url("/frames.html"), "navigate/complete"));
  EXPECT_EQ(Evaluate("typeof document.querySelector('iframe').contentWindow.report"), "function");
  EXPECT_EQ(Evaluate("document.querySelector('iframe').contentWindow.report('child'), report('main'), 0"), "0");
  ASSERT_TRUE(WaitFor([&] { return !events_.calls.empty(); }));
  Settle();
  EXPECT_EQ(events_.calls, (std::vector<std::string>{"report[\"main\"]"}));
}

// The provider's signature has no context pointer, so tests steer it and read its prompt through
// these globals. They must be set before the load that raises the challenge.
bool s_offer_credentials = true;
std::string s_prompt_message;
bool Credentials(const ZnBrowserCredentialsPrompt& prompt, std::string* r_user, std::string* r_password) {
  // Recorded before the refusal below, so that a test which refuses can still check what the
  // prompt said.
  s_prompt_message = prompt.message + " / " + prompt.realm + " / " + prompt.security;
  if (!s_offer_credentials) return false;
  *r_user = "user";
  *r_password = "secret";
  return true;
}

TEST_F(BrowserEngine, BasicChallengeIsAnsweredByTheCredentialsProvider) {
  ZnBrowserHostSetCredentialsProvider(Credentials);
  s_offer_credentials = true;
  std::string url = s_server.Url("/secret.html");
  ASSERT_TRUE(Load(url, "navigate/complete"));
  EXPECT_EQ(Evaluate("document.body.textContent"), "secret");
  std::string host = url.substr(7, url.find('/', 7) - 7);
  EXPECT_EQ(s_prompt_message, "To view this page, you must log into this area on " + host +
                                  " / kestrova tests / Your password will be sent unencrypted.");
  // The provider is set for the host and not for one browser, so it has to be taken away again or
  // it would answer challenges in later tests.
  ZnBrowserHostSetCredentialsProvider(nullptr);
}

TEST_F(BrowserEngine, RefusedCredentialsShowTheChallengePage) {
  ZnBrowserHostSetCredentialsProvider(Credentials);
  s_offer_credentials = false;
  // A refused challenge is not a failed load: the server's reply is shown as an ordinary page, and
  // the navigation completes.
  ASSERT_TRUE(Load(s_server.Url("/guarded.html"), "navigate/complete"));
  EXPECT_EQ(Evaluate("document.body.textContent"), "denied");
  EXPECT_NE(s_prompt_message.find(" / guarded / "), std::string::npos);
  ZnBrowserHostSetCredentialsProvider(nullptr);
}

// Credentials with an empty user name or password are not sent: the
// challenge is cancelled and the load ends with the server's 401 page. (A
// page of its own: the browser process remembers accepted credentials.)
std::string s_given_user, s_given_password;
bool PartialCredentials(const ZnBrowserCredentialsPrompt&, std::string* r_user, std::string* r_password) {
  *r_user = s_given_user;
  *r_password = s_given_password;
  return true;
}

TEST_F(BrowserEngine, EmptyUserOrPasswordCancelsTheChallenge) {
  ZnBrowserHostSetCredentialsProvider(PartialCredentials);
  const struct {
    const char* user;
    const char* password;
  } kCases[] = {{"user", ""}, {"", "unanswered"}, {"", ""}};
  for (const auto& given : kCases) {
    // The provider reads these during the load, so they are set first. It returns true in all
    // three cases, which leaves the empty strings as the reason for cancelling.
    s_given_user = given.user;
    s_given_password = given.password;
    ASSERT_TRUE(Load(s_server.Url("/unanswered.html"), "navigate/complete")) << given.user << "/" << given.password;
    EXPECT_EQ(Evaluate("document.body.textContent"), "denied") << given.user << "/" << given.password;
  }
  ZnBrowserHostSetCredentialsProvider(nullptr);
}

TEST_F(BrowserEngine, WindowsOpenedByAPageAreRefused) {
  ASSERT_TRUE(Load(s_server.Url("/popup.html"), "navigate/complete"));
  // A window might open only after the page's load is complete, so this waits longer than usual
  // before listing the targets.
  Settle(800);
  ZnJsonValue targets;
  ASSERT_TRUE(ZnCefEngine::Get().Connection().Call("Target.getTargets", "{}", "", &targets));
  const ZnJsonValue* infos = targets.Find("targetInfos");
  ASSERT_NE(infos, nullptr);
  std::string opener = static_cast<ZnCefBrowserBase*>(browser_)->Target();
  // No target may name this browser as its opener. Text gives an empty string for a target without
  // an openerId, so such targets do not count as opened by the page.
  for (const ZnJsonValue& info : infos->items) EXPECT_NE(info.Text("openerId"), opener);
}

TEST_F(BrowserEngine, TwoBrowsersShareOneEngineAndDeliverOnlyTheirOwnEvents) {
  // Taken before the second browser is made. An unchanged count afterwards shows that it joined
  // the running engine and did not start another.
  uint32_t starts = ZnCefEngine::Get().StartCount();
  ZnBrowserFactoryRef factory = nullptr;
  ASSERT_TRUE(ZnBrowserFactoryGet(nullptr, &factory));
  ZnBrowserRef second = nullptr;
  ASSERT_TRUE(ZnBrowserFactoryCreateBrowser(factory, nullptr, nullptr, &second));
  EXPECT_EQ(ZnCefEngine::Get().StartCount(), starts);
  Events other;
  ASSERT_TRUE(ZnBrowserSetRequestHandler(second, Record, &other));
  ASSERT_TRUE(Load(s_server.Url("/plain.html"), "navigate/complete"));
  Settle();
  EXPECT_TRUE(other.seen.empty());
  // Released here because its handler points to the local variable other, which ends with this
  // test.
  ZnBrowserRelease(second);
}

TEST_F(BrowserEngine, RectangleStartsAtOneByOneAndSizesTheViewport) {
  ZnBrowserRect rect{};
  ASSERT_TRUE(ZnBrowserGetRect(browser_, &rect));
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 1);
  EXPECT_EQ(rect.bottom, 1);
  ASSERT_TRUE(ZnBrowserSetRect(browser_, ZnBrowserRect{10, 20, 330, 260}));
  // The viewport is the difference of the edges: 330 - 10 = 320 wide and 260 - 20 = 240 high. The
  // left and top offsets do not add to it.
  EXPECT_EQ(Evaluate("window.innerWidth + 'x' + window.innerHeight"), "320x240");
  ASSERT_TRUE(ZnBrowserGetRect(browser_, &rect));
  EXPECT_EQ(rect.right, 330);
}

// Numbers that name no property of the type asked for still return true, so a caller cannot tell
// from the result that nothing was read or set.
TEST_F(BrowserEngine, UnknownPropertyNumbersLeaveTheOutputAlone) {
  bool flag = true;
  EXPECT_TRUE(ZnBrowserGetBoolProperty(browser_, 5, &flag));
  EXPECT_TRUE(flag);
  // Any recognisable address would do as a starting value. It is only compared, never read as text
  // or freed.
  char* text = reinterpret_cast<char*>(&flag);
  EXPECT_TRUE(ZnBrowserGetStringProperty(browser_, 2, &text));
  EXPECT_EQ(text, reinterpret_cast<char*>(&flag));
  EXPECT_TRUE(ZnBrowserSetStringProperty(browser_, 9, "x"));
}

}  // namespace

namespace {

// Stands outside the fixture because it kills the engine that the fixture's tests share. It sets
// up the queue and finalises the library itself, so it also runs on its own.
TEST(BrowserEngineEnd, WaitsEndWhenTheBrowserProcessEnds) {
  ZnNotifyInitialize();
  ZnBrowserFactoryRef factory = nullptr;
  ZnBrowserRef browser = nullptr;
  ASSERT_TRUE(ZnBrowserFactoryGet("CEF", &factory));
  ASSERT_TRUE(ZnBrowserFactoryCreateBrowser(factory, nullptr, nullptr, &browser));
  char* result = nullptr;
  ASSERT_TRUE(ZnBrowserEvaluateJavaScript(browser, "6*7", &result));
  EXPECT_EQ(Take(result), "42");
  // SIGKILL cannot be caught, so the process ends without a chance to close its side in order.
  ASSERT_EQ(kill(ZnCefEngine::Get().Connection().ProcessId(), SIGKILL), 0);
  auto start = std::chrono::steady_clock::now();
  // The script never answers; the wait ends with the process, well before
  // its deadline.
  EXPECT_FALSE(ZnBrowserEvaluateJavaScript(browser, "while (true) {}", &result));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // Starts as true so that the false checked below must have been written by the getter, which
  // reports success even with the process gone.
  bool flag = true;
  ASSERT_TRUE(ZnBrowserGetBoolProperty(browser, kZnBrowserPropertyVerticalScrollbarEnabled, &flag));
  EXPECT_FALSE(flag);  // a failed round trip reads false
  ZnBrowserRelease(browser);
  // A new browser starts the engine again.
  ASSERT_TRUE(ZnBrowserFactoryCreateBrowser(factory, nullptr, nullptr, &browser));
  ASSERT_TRUE(ZnBrowserEvaluateJavaScript(browser, "'again'", &result));
  EXPECT_EQ(Take(result), "again");
  ZnBrowserRelease(browser);
  ZnBrowserLibraryFinalize();
}

TEST(BrowserEngineEnd, AMissingBrowserProgramMakesTheFactoryFail) {
  ZnBrowserFactoryRef started = nullptr;
  ASSERT_TRUE(ZnBrowserFactoryGet("CEF", &started));
  // The process number is read first, since finalising ends the connection it comes from.
  pid_t process = ZnCefEngine::Get().Connection().ProcessId();
  ZnBrowserLibraryFinalize();
  // Finalise shut the engine down: its process is gone.
  EXPECT_FALSE(ZnCefEngine::Get().IsReady());
  // Signal 0 sends nothing and only asks whether the process exists. A process that has ended but
  // has not been waited for still counts as existing, so this also needs the shutdown to have
  // collected it.
  EXPECT_NE(kill(process, 0), 0);
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  std::string saved = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
  // characters.
  char folder[] = "/tmp/kestrova-no-browser-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  setenv("PATH", folder, 1);
  ZnBrowserFactoryRef factory = nullptr;
  // The results are kept and checked only after PATH is restored and the folder removed, so
  // nothing between the two setenv calls can leave the test early.
  bool got = ZnBrowserFactoryGet("CEF", &factory);
  bool got_default = ZnBrowserFactoryGet("default", &factory);
  setenv("PATH", saved.c_str(), 1);
  rmdir(folder);
  EXPECT_FALSE(got);
  EXPECT_FALSE(got_default);
  // The failure is not remembered: with PATH restored, the same call succeeds.
  ASSERT_TRUE(ZnBrowserFactoryGet("CEF", &factory));
  ZnBrowserLibraryFinalize();
}

// The prompt is built from the URL alone, with no browser. The password counts as sent securely
// over https or with digest, and an empty realm reads "(unknown)". A port with a letter in it, an
// empty host or a text without a scheme gives false.
TEST(BrowserCredentials, PromptShowsThePortOnlyWhenTheUrlHasOne) {
  ZnBrowserCredentialsPrompt prompt;
  ASSERT_TRUE(ZnBrowserMakeCredentialsPrompt("http://example.test:8080/a", "", 0, &prompt));
  EXPECT_EQ(prompt.message, "To view this page, you must log into this area on example.test:8080");
  EXPECT_EQ(prompt.realm, "(unknown)");
  EXPECT_EQ(prompt.security, "Your password will be sent unencrypted.");
  EXPECT_EQ(prompt.caption, "Authentication Required");
  EXPECT_EQ(prompt.ok_label, "Log In");
  ASSERT_TRUE(ZnBrowserMakeCredentialsPrompt("https://example.test", "R", 0, &prompt));
  EXPECT_EQ(prompt.message, "To view this page, you must log into this area on example.test");
  EXPECT_EQ(prompt.realm, "R");
  EXPECT_EQ(prompt.security, "Your password will be sent securely.");
  ASSERT_TRUE(ZnBrowserMakeCredentialsPrompt("http://example.test/", "R", 1, &prompt));  // digest
  EXPECT_EQ(prompt.security, "Your password will be sent securely.");
  EXPECT_FALSE(ZnBrowserMakeCredentialsPrompt("http://example.test:8x/", "R", 0, &prompt));
  EXPECT_FALSE(ZnBrowserMakeCredentialsPrompt("http:///path", "R", 0, &prompt));
  EXPECT_FALSE(ZnBrowserMakeCredentialsPrompt("no url", "R", 0, &prompt));
}

}  // namespace
