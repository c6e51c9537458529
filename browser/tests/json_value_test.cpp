// The reader of the browser process's JSON, compared with nlohmann's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "devtools/json_value.h"

namespace {

// The expected answer comes from nlohmann, so a new case needs only its text. The list covers
// malformed numbers, trailing commas, a raw tab inside a string, unfinished input and extra text
// after a complete value.
TEST(JsonReader, AcceptsWhatAStrictReaderAccepts) {
  const std::vector<std::string> texts = {
      "{}", "[]", " [1, 2.5, -3e2, true, false, null] ", "{\"a\":{\"b\":[{}]}}", "\"\\u00e9\\ud83d\\ude00\"",
      "0", "-0", "1.", ".5", "01", "[1,]", "{\"a\":1,}", "{a:1}", "[1 2]", "\"\\x\"", "\"tab\there\"",
      "tru", "nul", "[", "{\"a\"", "\"open", "1e", "1e+", "-", "[] []", "\"\\u12\"", "{\"a\":1}x"};
  for (const std::string& text : texts) {
    ZnJsonValue value;
    EXPECT_EQ(ZnJsonRead(text, &value), nlohmann::json::accept(text)) << text;
  }
}

TEST(JsonReader, ValuesMatchTheOracle) {
  std::string text = R"({"id":7,"result":{"s":"a\"b\\c\n\u00e9\ud83d\ude00","n":-12.5,"l":[true,null,{"k":"v"}]}})";
  ZnJsonValue value;
  ASSERT_TRUE(ZnJsonRead(text, &value));
  nlohmann::json oracle = nlohmann::json::parse(text);
  EXPECT_EQ(value.Number("id", 0), oracle["id"].get<double>());
  const ZnJsonValue* result = value.Find("result");
  ASSERT_NE(result, nullptr);
  // Covers the escapes, including a surrogate pair that must join into one four-byte UTF-8
  // character.
  EXPECT_EQ(result->Text("s"), oracle["result"]["s"].get<std::string>());
  EXPECT_EQ(result->Number("n", 0), -12.5);
  const ZnJsonValue* list = result->Find("l");
  ASSERT_NE(list, nullptr);
  // A null element still takes a place in the list, so the object after it is at index 2.
  ASSERT_EQ(list->items.size(), 3u);
  EXPECT_TRUE(list->items[1].IsNull());
  EXPECT_EQ(list->items[2].Text("k"), "v");
}

TEST(JsonReader, DepthIsLimited) {
  // The brackets balance, so only the limit decides: 200 levels exceed 128 but fit within 256.
  std::string deep(200, '[');
  deep += std::string(200, ']');
  ZnJsonValue value;
  EXPECT_FALSE(ZnJsonRead(deep, &value, 128));
  EXPECT_TRUE(ZnJsonRead(deep, &value, 256));
}

TEST(JsonReader, QuotingReadsBack) {
  // Seven characters are written out; the length of 8 also takes in the literal's closing NUL, so
  // quoting must escape that too.
  std::string text = std::string("a\"\\\n\t\x01z", 8);
  std::string quoted;
  ZnJsonAppendQuoted(&quoted, text);
  EXPECT_TRUE(nlohmann::json::accept(quoted));
  ZnJsonValue value;
  ASSERT_TRUE(ZnJsonRead(quoted, &value));
  EXPECT_EQ(value.string, text);
}

TEST(DevToolsFramer, SplitsAtNulAndJoinsPieces) {
  std::vector<std::string> seen;
  ZnDevToolsFramer framer(16);
  auto sink = [&](std::string_view message) { seen.emplace_back(message); };
  std::string stream = std::string("{\"a\":1}\0{\"b\"", 12) + std::string(":2}\0\0", 5);
  // The cut after five bytes falls inside the first message, so the framer has to hold `{"a":`
  // until the rest arrives.
  framer.Add(stream.data(), 5, sink);
  framer.Add(stream.data() + 5, stream.size() - 5, sink);
  // The second of the two closing NULs ends a message with no bytes, which is delivered as an
  // empty string.
  EXPECT_EQ(seen, (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}", ""}));
  // A message over the limit is skipped to its end.
  seen.clear();
  // Forty bytes exceed the framer's limit of 16.
  std::string long_one = std::string(40, 'x') + std::string("\0ok\0", 4);
  framer.Add(long_one.data(), long_one.size(), sink);
  EXPECT_EQ(seen, (std::vector<std::string>{"ok"}));
  EXPECT_EQ(framer.Pending(), 0u);
}

}  // namespace
