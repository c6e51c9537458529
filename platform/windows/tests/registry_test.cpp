// The registry of the Windows services over the file-backed store: the
// views of the machine's root, values of the wrong kind, multi-strings,
// the DNS servers' fallback, names in any case, and a store file that is
// not one, which is never written over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "test_values.h"
#include "windows/win32_system.h"
#include "winapi/registry.h"
#include "winapi/registry_store.h"

namespace {

// Gives each test an empty pair of stores, one for the user's root and one for the machine's, by
// pointing the registry at a folder of the test's own. Set and Query turn each outcome into one
// string, so a test compares value, type and error in a single line.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    folder_ = ::testing::TempDir() + "/registry-test-" + std::to_string(getpid());
    std::string command = "rm -rf '" + folder_ + "'";
    // Removes what an earlier run may have left. The folder is not made again here, so a test that
    // puts a file into it has to create it first.
    ASSERT_EQ(std::system(command.c_str()), 0);
    ZnRegistrySetStoreFolders((folder_ + "/user").c_str(), (folder_ + "/machine").c_str());
  }
  void TearDown() override {
    ZnRegistrySetStoreFolders(nullptr, nullptr);
    std::string command = "rm -rf '" + folder_ + "'";
    std::system(command.c_str());
  }
  // Sets the value; the error text, or "" for none, "(false)" when the
  // operation could not run.
  std::string Set(const std::string& key, ZnValueRef value, uint32_t type) {
    ZnStringRef path = MakeUtf8String(key);
    const char* error = nullptr;
    bool ran = ZnSRegistrySet(path, value, type, &error);
    ZnValueRelease(path);
    // A false return and an error text are different outcomes: the first means the operation did
    // not run, the second that it ran and reported a failure.
    if (!ran) return "(false)";
    return error != nullptr ? error : "";
  }
  // "value|type|error"; zeros as "0".
  std::string Query(const std::string& key) {
    ZnStringRef path = MakeUtf8String(key);
    ZnValueRef value = nullptr;
    ZnStringRef type = nullptr;
    const char* error = nullptr;
    EXPECT_TRUE(ZnSRegistryQuery(path, &value, &type, &error));
    std::string text;
    if (value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeString) {
      // The conversion hands over a buffer that is freed here once its bytes are copied.
      char* bytes = nullptr;
      uint32_t count = 0;
      EXPECT_TRUE(ZnStringConvertToUTF8(static_cast<ZnStringRef>(value), &bytes, &count));
      text.assign(bytes, count);
      ZnMemoryDeallocate(bytes);
    } else if (value != nullptr) {
      // Whatever is not a string is taken to be data.
      text.assign(reinterpret_cast<const char*>(ZnDataGetBytePtr(static_cast<ZnDataRef>(value))),
                  ZnDataGetLength(static_cast<ZnDataRef>(value)));
    }
    // A zero byte would end the comparison with a plain literal early, so it is shown as the
    // digit: a, zero, b, zero reads as "a0b0". A real digit 0 looks the same in the answer.
    for (char& c : text)
      if (c == '\0') c = '0';
    // A missing type leaves the middle part empty, which keeps "|none|", a key that exists, apart
    // from "||can't find key".
    std::string answer = text + "|" + (type != nullptr ? Utf8Text(type) : "") + "|" + (error != nullptr ? error : "");
    ZnValueRelease(path);
    ZnValueRelease(value);
    ZnValueRelease(type);
    return answer;
  }
  std::string folder_;
};

}  // namespace

TEST_F(RegistryTest, TheMachineViewsAreOneStoreAndOnlyQueriesTakeThem) {
  ZnStringRef value = MakeString("x");
  EXPECT_EQ(Set("HKEY_LOCAL_MACHINE_32\\Software\\Acme\\V", value, 1), "");
  // Written through the 32-bit view and read through the plain and the 64-bit one: the suffix does
  // not select a separate tree.
  EXPECT_EQ(Query("HKEY_LOCAL_MACHINE\\Software\\Acme\\V"), "x|string|");
  EXPECT_EQ(Query("HKEY_LOCAL_MACHINE_64\\Software\\Acme\\V"), "x|string|");
  EXPECT_EQ(Query("hkey_local_machine\\SOFTWARE\\acme\\v"), "x|string|");
  struct stat status;
  // The file carries the root's name without a suffix. No file exists for the user's root, because
  // nothing has been written there.
  EXPECT_EQ(stat((folder_ + "/machine/HKEY_LOCAL_MACHINE").c_str(), &status), 0);
  EXPECT_NE(stat((folder_ + "/user/HKEY_CURRENT_USER").c_str(), &status), 0);
  ZnValueRelease(value);
}

TEST_F(RegistryTest, PathsThatNameAKeyNoKeyOrAnUnknownRoot) {
  ZnStringRef value = MakeString("x");
  ZnStringRef empty = MakeString("");
  EXPECT_EQ(Set("HKEY_CURRENT_USER\\Software\\Acme\\V", value, 1), "");
  // A key where a value was asked for: empty, of type "none", no error.
  EXPECT_EQ(Query("HKEY_CURRENT_USER\\Software\\Acme"), "|none|");
  EXPECT_EQ(Query("HKEY_CURRENT_USER\\Software\\Acme\\Missing"), "||can't find key");
  EXPECT_EQ(Query("HKEY_CURRENT_USER"), "||no key");
  for (const char* root : {"HKEY_NOWHERE", "HKEY_USERS", "HKEY_CURRENT_CONFIG"}) {
    EXPECT_EQ(Query(std::string(root) + "\\Software\\V"), "||bad key") << root;
    EXPECT_EQ(Set(std::string(root) + "\\Software\\V", value, 1), "bad key") << root;
  }
  // A write needs at least one key between the root and the value's name, and this path has none.
  EXPECT_EQ(Set("HKEY_CURRENT_USER\\Name", value, 1), "bad key specified");
  // An empty value deletes the value and leaves its key.
  EXPECT_EQ(Set("HKEY_CURRENT_USER\\Software\\Acme\\V", empty, 1), "");
  EXPECT_EQ(Query("HKEY_CURRENT_USER\\Software\\Acme\\V"), "||can't find key");
  EXPECT_EQ(Query("HKEY_CURRENT_USER\\Software\\Acme"), "|none|");
  ZnValueRelease(value);
  ZnValueRelease(empty);
}

TEST_F(RegistryTest, ValuesOfTheWrongKindAreRefusedAndMultiStringsKeepOneZero) {
  ZnStringRef text = MakeString("1");
  // A dword from a string writes nothing, not even the key.
  EXPECT_EQ(Set("HKEY_CURRENT_USER\\Software\\Acme\\D", text, 4), "(false)");
  // The error is "bad key", not "can't find key": the key Acme itself does not exist, which shows
  // that the refused write left nothing behind.
  EXPECT_EQ(Query("HKEY_CURRENT_USER\\Software\\Acme\\D"), "||bad key");
  ZnDataRef data = nullptr;
  ASSERT_TRUE(ZnDataCreateWithBytes("\x01\x02\x03\x04", 4, &data));
  EXPECT_EQ(Set("HKEY_CURRENT_USER\\Software\\Acme\\D", data, 4), "");
  EXPECT_EQ(Query("HKEY_CURRENT_USER\\Software\\Acme\\D"), "\x01\x02\x03\x04|dword|");
  // The mismatch is refused in the other direction too: a string type does not take data.
  EXPECT_EQ(Set("HKEY_CURRENT_USER\\Software\\Acme\\S", data, 1), "(false)");

  // The length is given because the text holds zeros: a, zero, b, zero, zero. Of the two zeros at
  // the end one comes back, so five units are written and four are read.
  ZnStringRef multi = MakeUnicodeString(std::u16string(u"a\0b\0\0", 5));
  EXPECT_EQ(Set("HKEY_CURRENT_USER\\Software\\Acme\\M", multi, 7), "");
  EXPECT_EQ(Query("HKEY_CURRENT_USER\\Software\\Acme\\M"), "a0b0|multisz|");
  ZnValueRelease(text);
  ZnValueRelease(data);
  ZnValueRelease(multi);
}

TEST_F(RegistryTest, TheNameServerValueStandsInForAnEmptyResolverConfiguration) {
  // Lies beside the test's folder, not in it, since that folder does not exist yet. TearDown does
  // not reach it, so the test deletes it at its end.
  std::string empty = folder_ + "-resolv.conf";
  std::ofstream(empty) << "# nothing\n";
  ZnWin32SetResolverConfigurationPath(empty.c_str());
  ZnStringRef list = nullptr;
  // Neither the file nor the registry names a server at this point, and the answer is an empty
  // list, not a failure.
  ASSERT_TRUE(ZnSDnsServersList(&list));
  EXPECT_EQ(Utf8Text(list), "");
  ZnValueRelease(list);
  ZnStringRef servers = MakeString("10.0.0.1, 10.0.0.2");
  EXPECT_EQ(Set("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\NameServer", servers, 1),
            "");
  ASSERT_TRUE(ZnSDnsServersList(&list));
  // Where the value has a comma and a blank, the list has two newlines.
  EXPECT_EQ(Utf8Text(list), "10.0.0.1\n\n10.0.0.2");
  ZnValueRelease(list);
  ZnValueRelease(servers);
  // The path is shared by the whole process, so it is put back before later tests ask for servers.
  ZnWin32SetResolverConfigurationPath(nullptr);
  unlink(empty.c_str());
}

TEST_F(RegistryTest, AStoreThatCannotBeReadIsNeverWrittenOver) {
  ASSERT_EQ(std::system(("mkdir -p '" + folder_ + "/user'").c_str()), 0);
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // registry opens the file.
  std::ofstream(folder_ + "/user/HKEY_CURRENT_USER") << "not a store";
  ZnStringRef value = MakeString("x");
  EXPECT_EQ(Set("HKEY_CURRENT_USER\\Software\\V", value, 1), "can't create key");
  EXPECT_EQ(Query("HKEY_CURRENT_USER\\Software\\V"), "||bad key");
  std::ifstream in(folder_ + "/user/HKEY_CURRENT_USER");
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "not a store");
  ZnValueRelease(value);
}

TEST(RegistryStoreTest, TreesWriteAndReadBackAndNamesFoldTheirCase) {
  ZnRegistryKey root;
  // The second name starts with a capital letter outside ASCII, written as UTF-8. The search below
  // uses its small form, so folding has to work on characters and not on single bytes. The
  // returned key points into root.
  ZnRegistryKey* key = ZnRegistryMakeKey(&root, {"Software", "\xc3\x84rger"});
  key->values.push_back({"", 1, std::string("a\0\0\0", 4)});
  std::string bytes = ZnRegistryStoreWrite(root);
  ZnRegistryKey back;
  ASSERT_TRUE(ZnRegistryStoreParse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &back));
  ZnRegistryKey* found = ZnRegistryFindKey(&back, {"SOFTWARE", "\xc3\xa4RGER"});
  ASSERT_NE(found, nullptr);
  // Matching ignores case, but the name keeps the spelling it was created with.
  EXPECT_EQ(found->name, "\xc3\x84rger");
  ASSERT_EQ(found->values.size(), 1u);
  EXPECT_EQ(found->values[0].data, std::string("a\0\0\0", 4));
  // Cut anywhere, the bytes are not a store.
  for (size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_FALSE(ZnRegistryStoreParse(reinterpret_cast<const uint8_t*>(bytes.data()), cut, &back)) << cut;
  std::vector<std::string> parts;
  // Doubled and trailing backslashes give no empty parts.
  ASSERT_TRUE(ZnRegistrySplitKeyPath("a\\\\b\\", &parts));
  EXPECT_EQ(parts, (std::vector<std::string>{"a", "b"}));
  // A single part of 2000 characters is too long and fails the whole path.
  EXPECT_FALSE(ZnRegistrySplitKeyPath(std::string(2000, 'x'), &parts));
}
