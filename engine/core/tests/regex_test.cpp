/*
 * Exercises the regex layer from the pattern string to the match ranges. Compiling gives a record
 * that the cache holds, and executing writes the ranges of a match into that same record, so a
 * later run overwrites them. A failed compile gives null and leaves a text as the last error.
 * Cache and last error are shared by the whole process, so the fixture clears both before and
 * after each test. The last tests run the same calls on small thread stacks and on fibers, where
 * the depth of recursion has to be limited.
 */
#include "engine/regex.h"
#include "winapi/fiber.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <pthread.h>

#include <string>
#include <vector>

#include "regex/regex_private.h"
#include "test_values.h"

namespace {

// A null pointer must not reach the std::string constructor, so a string without C text gets a
// visible marker that no expected text equals.
std::string Text(ZnStringRef string) {
  const char* chars = ZnStringGetCString(string);
  return chars != nullptr ? std::string(chars) : std::string("<no text>");
}

std::string LastError() {
  Held error;
  EXPECT_TRUE(ZnRegexGetLastError(error.out()));
  return Text(error.get());
}

// Passes on the holder's own string pointer. Calling it twice with the same holder therefore asks
// the cache for the same pattern, which equal text in another holder does not.
ZnRegex* Compile(const Held& pattern, bool case_sensitive = true) {
  return ZnRegexCompile(pattern.get(), case_sensitive);
}

class RegexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZnRegexClearCache();
    ZnRegexReleaseLastError();
  }
  void TearDown() override {
    ZnRegexClearCache();
    ZnRegexReleaseLastError();
  }
};

// Codes 0 to 17 have texts of their own. 18, 51 and the largest 32-bit value share the fallback,
// so a code past the end must not be used as an index.
TEST_F(RegexTest, ErrorTexts) {
  const struct {
    uint32_t code;
    const char* text;
  } cases[] = {
      {0, ""},
      {1, "internal error"},
      {2, "invalid repeat counts in {}"},
      {3, "pattern error"},
      {4, "? * + invalid"},
      {5, "unbalanced {}"},
      {6, "unbalanced []"},
      {7, "collation error - not relevant"},
      {8, "bad class"},
      {9, "bad escape sequence"},
      {10, "empty expression"},
      {11, "unbalanced ()"},
      {12, "bad range inside []"},
      {13, "expression too big"},
      {14, "failed to get memory"},
      {15, "bad back reference"},
      {16, "bad argument"},
      {17, "match failed"},
      {18, "unknown error code"},
      {51, "unknown error code"},
      {0xFFFFFFFF, "unknown error code"},
  };
  Held string(MakeString("old"));
  for (const auto& c : cases) {
    ZnStringRef s = string.get();
    ASSERT_TRUE(ZnRegexSetError(c.code, &s)) << c.code;
    // The call may replace the string behind s, so the holder first drops its old pointer and then
    // takes whichever one came back.
    string.release();
    *string.out() = s;
    EXPECT_EQ(Text(string.get()), c.text) << c.code;
  }
  // A null string is simply filled.
  ZnStringRef fresh = nullptr;
  ASSERT_TRUE(ZnRegexSetError(9, &fresh));
  Held owned(fresh);
  EXPECT_EQ(Text(owned.get()), "bad escape sequence");
}

TEST_F(RegexTest, LastErrorBeforeAnyErrorIsTheEmptyString) {
  Held error;
  ASSERT_TRUE(ZnRegexGetLastError(error.out()));
  // Compared by pointer: it is the shared empty string itself, not null and not a new string of
  // length 0.
  EXPECT_EQ(error.get(), kZnEmptyString);
}

TEST_F(RegexTest, CompileFailuresGiveTheirTexts) {
  const struct {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"(abc", "unbalanced ()"},
      {"abc)", "unbalanced ()"},
      {"[abc", "unbalanced []"},
      {"*a", "? * + invalid"},
      {"a{3,2}", "invalid repeat counts in {}"},
      {"a{99999}", "invalid repeat counts in {}"},
      {"[z-a]", "bad range inside []"},
      {"abc\\", "bad escape sequence"},
      {"[[:nothing:]]", "bad class"},
      {"[[.a.]]", "collation error - not relevant"},
      {"(a)\\2", "bad back reference"},
      {"(?<", "pattern error"},
      {"(?Q)", "pattern error"},
  };
  for (const auto& c : cases) {
    Held pattern(MakeString(c.pattern));
    EXPECT_EQ(Compile(pattern), nullptr) << c.pattern;
    // Each row overwrites the error of the row before, so neighbouring rows with the same text do
    // not prove that both were set; the null above shows that the compile failed.
    EXPECT_EQ(LastError(), c.text) << c.pattern;
  }
  // Nothing failed went into the cache.
  for (uint32_t i = 0; i < kZnRegexCacheSize; ++i) EXPECT_EQ(ZnRegexGetCacheSlot(i), nullptr) << i;
}

// Whatever the compiler reports, even -1 or a code it does not have, must land on 1 to 17. A 0
// would give an empty text for a real failure, and 18 the "unknown error code" text.
TEST_F(RegexTest, CompileFailureCodesMapIntoTheTable) {
  for (int code = -1; code < 200; ++code) {
    const uint32_t mapped = ZnRegexErrorCodeForCompileFailure(code);
    EXPECT_GE(mapped, 1u) << code;
    EXPECT_LE(mapped, 17u) << code;
  }
  EXPECT_EQ(ZnRegexErrorCodeForCompileFailure(21), kZnRegexErrorNoMemory);
  // A code far beyond the table falls back to the general pattern error.
  EXPECT_EQ(ZnRegexErrorCodeForCompileFailure(500), kZnRegexErrorPattern);
}

TEST_F(RegexTest, CompiledRecordHoldsPatternFlagAndCaptureCount) {
  Held pattern(MakeString("(a)(b(c))?"));
  ZnRegex* regex = Compile(pattern, false);
  ASSERT_NE(regex, nullptr);
  // The record keeps the very string it was given, which is what lets the cache compare patterns
  // by address.
  EXPECT_EQ(regex->pattern, pattern.get());
  EXPECT_EQ(regex->caseless, 1u);
  // Groups are counted by their opening brackets, nested and optional ones too: (a), (b(c)) and
  // (c) make 3. The whole match is not counted.
  EXPECT_EQ(regex->capture_count, 3u);
  EXPECT_NE(regex->pattern_code, nullptr);
  // Before the first run every range reads -1, so an unused record cannot be taken for a match at
  // 0.
  for (uint32_t i = 0; i < kZnRegexMaximumRanges; ++i) {
    EXPECT_EQ(regex->ranges[i].start, -1);
    EXPECT_EQ(regex->ranges[i].end, -1);
  }
  Held sensitive(MakeString("x"));
  ZnRegex* other = Compile(sensitive, true);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->caseless, 0u);
  EXPECT_EQ(other->capture_count, 0u);
}

// The key is the address of the pattern string together with the case flag. The same text in
// another string is a miss, and both case variants of one string stay cached side by side.
TEST_F(RegexTest, CacheHitsByIdentityAndFlag) {
  Held pattern(MakeString("ab+c"));
  Held equal(MakeString("ab+c"));
  ZnRegex* first = Compile(pattern);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Compile(pattern), first);
  ZnRegex* from_equal = Compile(equal);
  ASSERT_NE(from_equal, nullptr);
  EXPECT_NE(from_equal, first);
  ZnRegex* caseless = Compile(pattern, false);
  ASSERT_NE(caseless, nullptr);
  EXPECT_NE(caseless, first);
  EXPECT_EQ(Compile(pattern, false), caseless);
  EXPECT_EQ(Compile(pattern, true), first);
}

TEST_F(RegexTest, CacheFillsFromSlotZeroAndEvictsByHash) {
  // Keeps all the strings alive to the end. The cache and the hash go by address, so no address
  // may be used again for another pattern meanwhile.
  std::vector<Held> patterns;
  // One pattern more than the cache has slots: twenty fill it and the last forces an eviction.
  for (int i = 0; i < 21; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "p%d", i);
    patterns.emplace_back(MakeString(text));
  }
  std::vector<ZnRegex*> records;
  for (int i = 0; i < 20; ++i) {
    ZnRegex* record = Compile(patterns[i]);
    ASSERT_NE(record, nullptr);
    records.push_back(record);
    EXPECT_EQ(ZnRegexGetCacheSlot(0), record) << i;
  }
  // Each new record took slot 0 and pushed the previous one into the last
  // empty slot: slot k holds the record made 20 - k-th.
  EXPECT_EQ(ZnRegexGetCacheSlot(0), records[19]);
  // After twenty compiles p19 is in slot 0, p18 in slot 1 and p0 in slot 19.
  for (uint32_t k = 1; k < kZnRegexCacheSize; ++k) EXPECT_EQ(ZnRegexGetCacheSlot(k), records[19 - k]) << k;

  // A hit does not reorder.
  std::vector<ZnRegex*> before;
  for (uint32_t k = 0; k < kZnRegexCacheSize; ++k) before.push_back(ZnRegexGetCacheSlot(k));
  EXPECT_EQ(Compile(patterns[7]), records[7]);
  for (uint32_t k = 0; k < kZnRegexCacheSize; ++k) EXPECT_EQ(ZnRegexGetCacheSlot(k), before[k]) << k;

  // The 21st: the record in the pattern's hash slot goes, slot 0's record
  // moves there, the new one takes slot 0.
  const uint32_t target = ZnHashPointer(patterns[20].get()) % kZnRegexCacheSize;
  // Read before the compile, because the record may be gone after it. The string itself is still
  // held by patterns.
  ZnStringRef evicted_pattern = before[target]->pattern;
  ZnRegex* newest = Compile(patterns[20]);
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(ZnRegexGetCacheSlot(0), newest);
  for (uint32_t k = 1; k < kZnRegexCacheSize; ++k) {
    // Only two slots change: the target now holds what was in slot 0, and slot 0 holds the newest.
    EXPECT_EQ(ZnRegexGetCacheSlot(k), k == target ? before[0] : before[k]) << k;
  }
  // The evicted pattern compiles anew: a miss, placed in slot 0.
  for (uint32_t k = 0; k < kZnRegexCacheSize; ++k) EXPECT_NE(ZnRegexGetCacheSlot(k)->pattern, evicted_pattern);
  ZnRegex* again = ZnRegexCompile(evicted_pattern, true);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ZnRegexGetCacheSlot(0), again);

  ZnRegexClearCache();
  for (uint32_t k = 0; k < kZnRegexCacheSize; ++k) EXPECT_EQ(ZnRegexGetCacheSlot(k), nullptr);
}

// The end is one past the last matched unit. "[a-c]+" on "xxABCa" matches 2 to 6 when case is
// ignored and only the final "a", 5 to 6, when it is not. Hex escapes and back references ignore
// case as well.
TEST_F(RegexTest, CaselessMatching) {
  const struct {
    const char* pattern;
    const char* subject;
    bool case_sensitive;
    bool matches;
    int32_t start, end;
  } cases[] = {
      {"hello", "say HeLLo", false, true, 4, 9},
      {"hello", "say HeLLo", true, false, -1, -1},
      {"HELLO", "hello", false, true, 0, 5},
      {"[a-c]+", "xxABCa", false, true, 2, 6},
      {"[a-c]+", "xxABCa", true, true, 5, 6},
      {"\\x41", "a", false, true, 0, 1},
      {"(ab)\\1", "abAB", false, true, 0, 4},
  };
  for (const auto& c : cases) {
    Held pattern(MakeString(c.pattern));
    Held subject(MakeString(c.subject));
    ZnRegex* regex = Compile(pattern, c.case_sensitive);
    ASSERT_NE(regex, nullptr) << c.pattern;
    EXPECT_EQ(ZnRegexExecute(regex, subject.get(), 0, ZnStringGetLength(subject.get())), c.matches) << c.pattern;
    if (c.matches) {
      EXPECT_EQ(regex->ranges[0].start, c.start) << c.pattern;
      EXPECT_EQ(regex->ranges[0].end, c.end) << c.pattern;
    }
  }
}

TEST_F(RegexTest, CaptureRanges) {
  // start and length cut a window out of the subject, and the ranges count from the start of that
  // window. Searching "aab" from 1 for "b" looks at "ab" and gives 1 to 2, not 2 to 3.
  struct Case {
    const char* pattern;
    const char* subject;
    uint32_t start, length;
    std::vector<ZnRegexMatchRange> ranges;  // the rest must be -1, -1
  };
  const Case cases[] = {
      {"(a)(b)", "xabx", 0, 4, {{1, 3}, {1, 2}, {2, 3}}},
      {"(a)?(b)", "xb", 0, 2, {{1, 2}, {-1, -1}, {1, 2}}},
      {"(a)|(b)", "b", 0, 1, {{0, 1}, {-1, -1}, {0, 1}}},
      {"(a)|b", "b", 0, 1, {{0, 1}}},
      {"b", "aab", 1, 2, {{1, 2}}},   // relative to the start index
      {"^a", "bab", 1, 2, {{0, 1}}},  // the start index is the subject's start
      {"", "abc", 3, 0, {{0, 0}}},
      {"", "abc", 10, 10, {{0, 0}}},  // clamped to the end
      {"c", "abc", 1, 1000, {{1, 2}}},
  };
  for (const auto& c : cases) {
    Held pattern(MakeString(c.pattern));
    Held subject(MakeString(c.subject));
    ZnRegex* regex = Compile(pattern);
    ASSERT_NE(regex, nullptr) << c.pattern;
    ASSERT_TRUE(ZnRegexExecute(regex, subject.get(), c.start, c.length)) << c.pattern;
    EXPECT_EQ(regex->error_offset, -1);
    for (uint32_t i = 0; i < kZnRegexMaximumRanges; ++i) {
      // Slot 0 is the whole match and slot n is group n. A group that took no part keeps -1 even
      // between groups that did, as in "(a)?(b)" on "xb", and so does every slot past the last
      // group.
      const ZnRegexMatchRange expected = i < c.ranges.size() ? c.ranges[i] : ZnRegexMatchRange{-1, -1};
      EXPECT_EQ(regex->ranges[i].start, expected.start) << c.pattern << " range " << i;
      EXPECT_EQ(regex->ranges[i].end, expected.end) << c.pattern << " range " << i;
    }
  }
}

// The match may not look beyond the window. In "aab" with length 2 the "b" at index 2 is out of
// reach, and from start 2 the two "a" lie before it. A start past the end leaves an empty window.
TEST_F(RegexTest, MatchOutsideTheLengthFails) {
  const struct {
    const char* pattern;
    const char* subject;
    uint32_t start, length;
  } cases[] = {
      {"b", "aab", 0, 2},
      {"a", "aab", 2, 1},
      {"x", "abc", 10, 5},
      {"a$", "ab", 0, 2},
  };
  for (const auto& c : cases) {
    Held pattern(MakeString(c.pattern));
    Held subject(MakeString(c.subject));
    ZnRegex* regex = Compile(pattern);
    ASSERT_NE(regex, nullptr);
    EXPECT_FALSE(ZnRegexExecute(regex, subject.get(), c.start, c.length)) << c.pattern;
  }
}

// No match is an ordinary answer and not an error, so only the failed compile shows in the last
// error and its text stays through later runs.
TEST_F(RegexTest, FailedMatchLeavesTheLastErrorAlone) {
  Held bad(MakeString("[x"));
  EXPECT_EQ(Compile(bad), nullptr);
  EXPECT_EQ(LastError(), "unbalanced []");
  Held pattern(MakeString("z"));
  Held subject(MakeString("abc"));
  ZnRegex* regex = Compile(pattern);
  ASSERT_NE(regex, nullptr);
  EXPECT_FALSE(ZnRegexExecute(regex, subject.get(), 0, 3));
  EXPECT_EQ(LastError(), "unbalanced []");
  // A successful match leaves it too.
  Held hit(MakeString("xzx"));
  EXPECT_TRUE(ZnRegexExecute(regex, hit.get(), 0, 3));
  EXPECT_EQ(LastError(), "unbalanced []");
}

TEST_F(RegexTest, MoreGroupsThanRangesKeepsTheFirstFifty) {
  std::string pattern_text;
  for (int i = 0; i < 60; ++i) pattern_text += "(a)";
  Held pattern(MakeString(pattern_text));
  Held subject(MakeString(std::string(60, 'a')));
  ZnRegex* regex = Compile(pattern);
  ASSERT_NE(regex, nullptr);
  // The count tells how many groups the pattern has, not how many ranges fit. The fifty slots hold
  // the whole match and groups 1 to 49; the other eleven match but are not recorded.
  EXPECT_EQ(regex->capture_count, 60u);
  ASSERT_TRUE(ZnRegexExecute(regex, subject.get(), 0, 60));
  EXPECT_EQ(regex->ranges[0].start, 0);
  EXPECT_EQ(regex->ranges[0].end, 60);
  for (uint32_t i = 1; i < kZnRegexMaximumRanges; ++i) {
    EXPECT_EQ(regex->ranges[i].start, static_cast<int32_t>(i - 1)) << i;
    EXPECT_EQ(regex->ranges[i].end, static_cast<int32_t>(i)) << i;
  }
}

TEST_F(RegexTest, UnitsMatchOneByOne) {
  // No UTF mode: a pair is two units, each matched by its own ".".
  Held subject(MakeUnicodeString(u"x\U0001F600y\u263A"));
  // The subject has five units: x at 0, the pair at 1 and 2, y at 3 and U+263A at 4. So "x.y"
  // fails, "x..y" spans 0 to 4, and \x{D83D} finds the first half of the pair alone.
  const struct {
    const char* pattern;
    bool matches;
    int32_t start, end;
  } cases[] = {
      {"x.y", false, -1, -1},
      {"x..y", true, 0, 4},
      {"\\x{263A}", true, 4, 5},
      {"\\x{D83D}", true, 1, 2},
  };
  for (const auto& c : cases) {
    Held pattern(MakeString(c.pattern));
    ZnRegex* regex = Compile(pattern);
    ASSERT_NE(regex, nullptr) << c.pattern;
    EXPECT_EQ(ZnRegexExecute(regex, subject.get(), 0, 5), c.matches) << c.pattern;
    if (c.matches) {
      EXPECT_EQ(regex->ranges[0].start, c.start) << c.pattern;
      EXPECT_EQ(regex->ranges[0].end, c.end) << c.pattern;
    }
  }
  // A UTF-16 pattern works the same way.
  Held wide(MakeUnicodeString(u"\u263A$"));
  ZnRegex* regex = Compile(wide);
  ASSERT_NE(regex, nullptr);
  EXPECT_TRUE(ZnRegexExecute(regex, subject.get(), 0, 5));
  EXPECT_EQ(regex->ranges[0].start, 4);
}

// Runs `body` on a thread with a stack of `stack_size` bytes.
template <typename Body>
void RunOnStack(size_t stack_size, Body body) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, stack_size), 0);
  pthread_t thread;
  // The lambda captures nothing, so it can become the plain function pointer that pthread_create
  // takes. The body travels as the argument.
  auto entry = [](void* argument) -> void* {
    (*static_cast<Body*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, entry, &body), 0);
  // body is a local of this function, so the thread has to be finished before the function
  // returns. Joining also makes the values it wrote visible to the caller.
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attributes);
}

constexpr size_t kFiberStackSize = 1024 * 1024;

// Each turn of the group recurses, so 100000 turns hit the limit before the stack runs out, while
// 500 turns and the "c" fit.
TEST_F(RegexTest, DeepRecursionOnASmallStackFailsCleanly) {
  Held pattern(MakeString("(a|b)*c"));
  ZnRegex* regex = Compile(pattern);
  ASSERT_NE(regex, nullptr);
  Held long_subject(MakeString(std::string(100000, 'a')));
  Held short_subject(MakeString(std::string(500, 'a') + "c"));
  ASSERT_NE(ZnStringGetCharPtr(long_subject.get()), nullptr);
  ASSERT_NE(ZnStringGetCharPtr(short_subject.get()), nullptr);

  // Both flags start as the opposite of what is expected, so a body that did not run cannot pass.
  bool long_matched = true;
  bool short_matched = false;
  RunOnStack(kFiberStackSize, [&] {
    long_matched = ZnRegexExecute(regex, long_subject.get(), 0, 100000);
    // Uses the same record right after the failed run, which shows that reaching the limit leaves
    // it usable.
    short_matched = ZnRegexExecute(regex, short_subject.get(), 0, 501);
  });
  EXPECT_FALSE(long_matched);
  // The long subject has no "c" and could not match anyway. This text is what tells a run that was
  // cut short from a plain no match, and the good run after it does not remove it.
  EXPECT_EQ(LastError(), "internal error");
  EXPECT_TRUE(short_matched);
  EXPECT_EQ(regex->ranges[0].start, 0);
  EXPECT_EQ(regex->ranges[0].end, 501);
}

TEST_F(RegexTest, DeeplyNestedPatternOnASmallStack) {
  Held pattern(MakeString(std::string(1000, '(') + "a" + std::string(1000, ')')));
  // A value that is neither null nor a real record, so the null checked below has to come from the
  // compile.
  ZnRegex* regex = reinterpret_cast<ZnRegex*>(1);
  RunOnStack(kFiberStackSize, [&] { regex = Compile(pattern); });
  EXPECT_EQ(regex, nullptr);
  EXPECT_EQ(LastError(), "expression too big");
}

// Runs `body` on a fiber with a stack of `stack_size` bytes, made from the
// calling thread (turned into a fiber for the while).
template <typename Body>
void RunOnFiber(size_t stack_size, Body body) {
  // Carries to the new fiber both the work and the fiber to go back to, since a fiber's entry
  // takes a single pointer.
  struct Run {
    Body* body;
    void* caller;
  };
  // A thread must be a fiber itself before it can switch to another one, and this gives the
  // address to switch back to.
  void* caller = ConvertThreadToFiber(nullptr);
  ASSERT_NE(caller, nullptr);
  Run run{&body, caller};
  auto entry = [](void* parameter) {
    Run* run = static_cast<Run*>(parameter);
    (*run->body)();
    // The entry must switch away and not return: when a fiber's function returns, the thread
    // running it exits.
    SwitchToFiber(run->caller);
  };
  void* fiber = CreateFiberEx(64 * 1024, stack_size, 0, entry, &run);
  ASSERT_NE(fiber, nullptr);
  // Comes back only when the entry has switched to the caller. run lives on this stack and stays
  // valid all that time.
  SwitchToFiber(fiber);
  // Deleted from the caller's side, once nothing runs on its stack any more. Turning the thread
  // back comes last, so the next call can convert it again.
  DeleteFiber(fiber);
  ConvertFiberToThread();
}

// Scripts run on fibers whose stacks lie outside the thread's: the
// recursion limit comes from the running fiber's own stack, so patterns
// that recurse match there as they do on the thread.
TEST_F(RegexTest, MatchesOnAFiberAsOnTheThread) {
  Held pattern(MakeString("(\\d+)\\.(\\d+)\\.(\\d+)"));
  Held subject(MakeString("app-2.17.3"));
  Held spaces(MakeString("^\\s+|\\s+$"));
  Held padded(MakeString("   x   "));
  ZnRegex* regex = Compile(pattern);
  ZnRegex* trim = Compile(spaces);
  ASSERT_NE(regex, nullptr);
  ASSERT_NE(trim, nullptr);

  bool thread_matched = ZnRegexExecute(regex, subject.get(), 0, 10);
  bool fiber_matched = false;
  bool trim_matched = false;
  int32_t fiber_start = -1;
  unsigned long small_limit = 0;
  unsigned long large_limit = 0;
  RunOnFiber(kFiberStackSize, [&] {
    fiber_matched = ZnRegexExecute(regex, subject.get(), 0, 10);
    // Read inside the fiber because the record is shared and holds only its latest match. The
    // thread's run wrote the same slot before.
    fiber_start = regex->ranges[1].start;
    trim_matched = ZnRegexExecute(trim, padded.get(), 0, 7);
    large_limit = ZnRegexMatchRecursionLimit();
  });
  // A quarter of the stack with the same question, so the two limits can be compared.
  RunOnFiber(kFiberStackSize / 4, [&] { small_limit = ZnRegexMatchRecursionLimit(); });
  EXPECT_TRUE(thread_matched);
  EXPECT_TRUE(fiber_matched);
  EXPECT_EQ(fiber_start, 4);
  EXPECT_TRUE(trim_matched);
  // The limit follows the fiber's stack size.
  EXPECT_GT(small_limit, 1u);
  // Four times the stack should allow about four times the depth. Asking for more than three
  // leaves room for a part of the stack that does not grow with it.
  EXPECT_GT(large_limit, 3 * small_limit);
}

}  // namespace
