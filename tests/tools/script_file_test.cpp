// Reading script files for the tools: the byte-order mark, the size cap on
// regular files before they are read, and the cap on sources without an
// end.
#include "script_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string WriteTemporary(const std::string& bytes) {
  char path[] = "/tmp/kestrova-script-XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  std::FILE* file = fdopen(fd, "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

TEST(ScriptFile, ByteOrderMarkIsSkipped) {
  std::string path = WriteTemporary("\xEF\xBB\xBFon main\nend main\n");
  std::string bytes, problem;
  ASSERT_TRUE(ReadScriptFile(path.c_str(), &bytes, &problem)) << problem;
  EXPECT_EQ(bytes, "on main\nend main\n");
  std::remove(path.c_str());
  // Only at the start, and only whole.
  path = WriteTemporary("\xEF\xBBon");
  bytes.clear();
  ASSERT_TRUE(ReadScriptFile(path.c_str(), &bytes, &problem));
  EXPECT_EQ(bytes, "\xEF\xBBon");
  std::remove(path.c_str());
}

TEST(ScriptFile, LongerThanTheMaximumIsRefusedBeforeReading) {
  std::string path = WriteTemporary(std::string(1000, 'x'));
  std::string bytes, problem;
  EXPECT_FALSE(ReadScriptFile(path.c_str(), &bytes, &problem, 999));
  EXPECT_EQ(problem, "the script is larger than 999 bytes");
  EXPECT_TRUE(bytes.empty());
  bytes.clear();
  EXPECT_TRUE(ReadScriptFile(path.c_str(), &bytes, &problem, 1000));
  EXPECT_EQ(bytes.size(), 1000u);
  std::remove(path.c_str());
}

TEST(ScriptFile, AnEndlessSourceStopsAtTheMaximum) {
  std::string bytes, problem;
  EXPECT_FALSE(ReadScriptFile("/dev/zero", &bytes, &problem, 1 << 20));
  EXPECT_EQ(problem, "the script is larger than 1048576 bytes");
  EXPECT_LE(bytes.size(), 1u << 20);
}

TEST(ScriptFile, MissingFile) {
  std::string bytes, problem;
  EXPECT_FALSE(ReadScriptFile("/nonexistent/kestrova.kscript", &bytes, &problem));
  EXPECT_EQ(problem, "can't open the file");
}

}  // namespace
