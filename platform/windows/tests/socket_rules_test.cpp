// The socket names and ports a script gives, and when a queued read is
// satisfied by the bytes a socket has buffered.
#include <gtest/gtest.h>

#include <string>

#include "sockets/socket_names.h"
#include "sockets/socket_reads.h"

namespace {

// One row of the table: the rule's three inputs, the bytes buffered and whether the socket is
// still open, then the expected answer. The last three fields are compared only when satisfied is
// true, so a waiting row just fills them with zeros.
struct ReadCase {
  const char* what;
  uint32_t count;
  bool has_until;
  std::string until;
  std::string buffered;
  bool open;
  bool satisfied;
  uint32_t consumed;
  uint32_t handed;
  bool eof;
};

// Copies only the rule's half of a row; buffered and open go to ZnSocketReadSatisfied as arguments
// of their own.
ZnSocketReadRule Rule(const ReadCase& c) {
  ZnSocketReadRule rule;
  rule.count = c.count;
  rule.has_until = c.has_until;
  rule.until = c.until;
  return rule;
}

}  // namespace

TEST(SocketReadRulesTest, EachRuleTakesWhatItAsksFor) {
  // Kept apart and joined with + in the rows below: in a literal "a\x04b" the hex escape would
  // take the b as a digit and give the single byte 0x4b.
  const std::string eot(1, '\x04');
  const ReadCase cases[] = {
      {"until CRLF keeps what follows", 0, true, "\r\n", "ab\r\ncd", true, true, 4, 4, false},
      {"until CRLF waits for it", 0, true, "\r\n", "abcd", true, false, 0, 0, false},
      {"4 bytes of 6", 4, false, "", "abcdef", true, true, 4, 4, false},
      {"4 bytes of 3 wait", 4, false, "", "abc", true, false, 0, 0, false},
      {"4 bytes of 3 at the end", 4, false, "", "abc", false, true, 3, 3, true},
      {"whatever is there", 0, false, "", "xyz", true, true, 3, 3, false},
      {"nothing there waits, even at the end", 0, false, "", "", false, false, 0, 0, false},
      {"empty until takes everything", 0, true, "", "xyz", true, true, 3, 3, false},
      {"empty until at the end", 0, true, "", "xyz", false, true, 3, 3, true},
      {"byte 4 waits for the end", 0, true, eot, "a" + eot + "b", true, false, 0, 0, false},
      {"byte 4 at the end takes all", 0, true, eot, "a" + eot + "b", false, true, 3, 3, true},
      {"a line cut after a return drops it", 0, true, "\n", "abc\r", false, true, 4, 3, true},
      {"a return inside the stream stays", 0, true, "\n", "abc\r\n", true, true, 5, 5, false},
      {"an until text not found at the end", 0, true, "zz", "abc", false, true, 3, 3, true},
  };
  for (const ReadCase& c : cases) {
    ZnSocketReadTake take;
    bool satisfied = ZnSocketReadSatisfied(Rule(c), c.buffered, c.open, false, &take);
    EXPECT_EQ(satisfied, c.satisfied) << c.what;
    // A read that still waits takes nothing, so there is no take to compare.
    if (!satisfied) continue;
    EXPECT_EQ(take.consumed, c.consumed) << c.what;
    // The two counts differ when bytes leave the buffer without being given to the reader: "abc\r"
    // on a closed socket consumes 4 and hands over 3.
    EXPECT_EQ(take.handed, c.handed) << c.what;
    EXPECT_EQ(take.eof, c.eof) << c.what;
  }
}

TEST(SocketReadRulesTest, AnErrorKeepsAShortReadWaiting) {
  ZnSocketReadRule rule;
  // Asks for 8 bytes with 3 buffered and the socket closed. Without the error flag the table above
  // expects such a short read to end with what is there; with it the read stays unsatisfied.
  rule.count = 8;
  ZnSocketReadTake take;
  EXPECT_FALSE(ZnSocketReadSatisfied(rule, "abc", false, true, &take));
}

TEST(SocketNamesTest, NamesSplitIntoHostPortAndId) {
  std::string host, port, id;
  ZnSocketNameSplit("example.com:8080|first", &host, &port, &id);
  EXPECT_EQ(host, "example.com");
  EXPECT_EQ(port, "8080");
  EXPECT_EQ(id, "first");
  // The three strings still hold the parts of the name before, so this also checks that an absent
  // port and id are cleared and not left as they were.
  ZnSocketNameSplit("example.com", &host, &port, &id);
  EXPECT_EQ(host, "example.com");
  EXPECT_EQ(port, "");
  EXPECT_EQ(id, "");
  // The colon comes after the bar and so belongs to the id, not to a port.
  EXPECT_FALSE(ZnSocketNameHasPort("example.com|a:b"));
  EXPECT_TRUE(ZnSocketNameHasPort("example.com:http|a"));
}

TEST(SocketNamesTest, PortsAreNumbersOrServiceNames) {
  uint32_t port = 0;
  EXPECT_TRUE(ZnSocketParsePort("https", &port));
  EXPECT_EQ(port, 443u);
  EXPECT_TRUE(ZnSocketParsePort("65535", &port));
  EXPECT_EQ(port, 65535u);
  // Port 0 is accepted as a number. The variable held 65535 until now, so the zero below must have
  // been written by this call.
  EXPECT_TRUE(ZnSocketParsePort("0", &port));
  EXPECT_EQ(port, 0u);
  // The service names are looked up exactly, case and all.
  EXPECT_FALSE(ZnSocketParsePort("HTTPS", &port));
  // 65536 is one past the highest port, 12345678901 does not even fit in 32 bits, and 8o starts
  // with a digit but ends in a letter.
  for (const char* bad : {"", "65536", "99999", "12345678901", "-1", "8o", "not a port"})
    EXPECT_FALSE(ZnSocketParsePort(bad, &port)) << bad;
  // Pins the size of the service table: adding or removing an entry means changing this number
  // too.
  EXPECT_EQ(ZnSocketServiceCount(), 204u);
  // The first of a name wins.
  EXPECT_TRUE(ZnSocketServicePort("echo", &port));
  EXPECT_EQ(port, 7u);
}
