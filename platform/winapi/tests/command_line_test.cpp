#include "winapi/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const char* line) {
  int count = -1;
  char** arguments = CommandLineToArgvA(line, &count);
  EXPECT_NE(arguments, nullptr);
  std::vector<std::string> out;
  for (int i = 0; arguments != nullptr && i < count; ++i) out.emplace_back(arguments[i]);
  if (arguments != nullptr) {
    EXPECT_EQ(arguments[count], nullptr);
  }
  LocalFree(arguments);
  return out;
}

TEST(CommandLineTest, SplitsByTheWindowsRules) {
  struct Case {
    const char* line;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"cat", {"cat"}},
      {"  cat  -n   file ", {"cat", "-n", "file"}},
      // The program: a quoted name takes blanks and backslashes as they are.
      {"\"C:\\Program Files\\a b\\x.exe\" 1", {"C:\\Program Files\\a b\\x.exe", "1"}},
      {"a\\\"b c", {"a\\\"b", "c"}},
      // Quoting joins blanks into one argument, anywhere in it.
      {"p \"a b\" c\"d e\"f", {"p", "a b", "cd ef"}},
      // Backslashes count only before a double quote.
      {"p a\\\\b \\\\\\\\\"x y\" \\\"z", {"p", "a\\\\b", "\\\\x y", "\"z"}},
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},
      // Two double quotes inside quotes give one, and quoting goes on.
      {"p \"a\"\"b c\"", {"p", "a\"b c"}},
      {"p \"\"", {"p", ""}},
      {"p \"unclosed arg", {"p", "unclosed arg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.line), c.arguments) << c.line;
}

TEST(CommandLineTest, AZeroEndsTheLine) {
  const char line[] = {'a', ' ', 'b', '\0', 'c'};
  int count = 0;
  char** arguments = CommandLineToArgvWithLengthA(line, sizeof line, &count);
  ASSERT_NE(arguments, nullptr);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(arguments[1], "b");
  LocalFree(arguments);
}

}  // namespace
