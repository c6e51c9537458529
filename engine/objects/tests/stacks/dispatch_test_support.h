// What the dispatcher tests share: a folder of their own for stack files,
// files written and read as bytes, stacks saved to and loaded from files
// through the dispatcher, the text of the result, and environment variables
// set for one test.
#pragma once

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "objects/dispatch.h"
#include "stacks_test_support.h"

namespace dispatch_test {

inline int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// A new folder under the system's temporary folder, removed with all it
// holds.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/kestrova-stacks-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    path_ = made == nullptr ? "/tmp" : made;
  }
  ~TempFolder() { nftw(path_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // A folder inside (and its parents).
  std::string Folder(const std::string& name) const {
    std::string folder = path_;
    size_t start = 0;
    while (start <= name.size()) {
      size_t end = name.find('/', start);
      if (end == std::string::npos) end = name.size();
      folder.append("/").append(name, start, end - start);
      mkdir(folder.c_str(), 0755);
      start = end + 1;
    }
    return folder;
  }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out.good()) << path;
}

inline void WriteFile(const std::string& path, const std::string& text) { WriteFile(path, Bytes(text.begin(), text.end())); }

// The bytes of a file; none for a folder or no file.
inline std::optional<Bytes> ReadFile(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

inline uint32_t Mode(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A string of the UTF-8 text (paths and names in tests are ASCII or UTF-8).
inline Held Utf8(const std::string& text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()),
                                      kZnStringEncodingUTF8, false, &string));
  return Held(string);
}

inline std::string Result() {
  ZnValueRef result = ZnResultGetValue();
  return result == nullptr ? "" : objects_test::ValueText(result);
}

// Sets (or, with no value, unsets) environment variables for as long as it
// lives, then puts them back.
class Environment {
 public:
  Environment() = default;
  ~Environment() {
    for (auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
  void Set(const std::string& name, std::optional<std::string> value) {
    if (saved_.count(name) == 0) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old == nullptr ? std::nullopt : std::optional<std::string>(old);
    }
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// Works in the folder for as long as it lives.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) {
    char* old = getcwd(nullptr, 0);
    saved_ = old == nullptr ? "/" : old;
    std::free(old);
    EXPECT_EQ(chdir(folder.c_str()), 0) << folder;
  }
  ~WorkingFolder() { EXPECT_EQ(chdir(saved_.c_str()), 0); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::string saved_;
};

class DispatchTest : public stacks_test::StacksTest {
 protected:
  void SetUp() override {
    StacksTest::SetUp();
    // The search path looks nowhere but where a test says.
    environment_.Set("ZnPATH", std::nullopt);
    environment_.Set("PATH", std::nullopt);
    environment_.Set("HOME", std::nullopt);
  }

  ZnDispatch* dispatcher() { return path().dispatcher; }

  // A stack of the loaded stacks, named, with one card (and its script).
  ZnStack* AddNamed(const char* name, const std::string& script = "") {
    ZnStack* stack = path().AddStack(name, script);
    path().AddCard(stack, stack->NewObjectId(), "");
    return stack;
  }

  // Saves the stack at the path and version (-1: the default).
  int32_t Save(ZnStack* stack, const std::string& file, int32_t version = -1) {
    Held path(Utf8(file));
    return dispatcher()->SaveStack(stack, static_cast<ZnStringRef>(path.get()), version);
  }

  // Loads the file through the search path; the stack, or none.
  ZnStack* Load(const std::string& file, int32_t* r_status = nullptr) {
    Held path(Utf8(file));
    ZnStack* stack = nullptr;
    int32_t status = dispatcher()->LoadStackFromPath(static_cast<ZnStringRef>(path.get()), &stack);
    if (r_status != nullptr) *r_status = status;
    return stack;
  }

  ZnStack* Find(const std::string& name) {
    Held text(Utf8(name));
    Held stack_name;
    EXPECT_TRUE(ZnNameCreate(static_cast<ZnStringRef>(text.get()), reinterpret_cast<ZnNameRef*>(stack_name.out())));
    return dispatcher()->FindStackByName(static_cast<ZnNameRef>(stack_name.get()));
  }

  uint32_t LoadedCount() {
    uint32_t count = 0;
    ZnStack* stack = dispatcher()->GetStacks();
    if (stack == nullptr) return 0;
    do {
      count += 1;
      stack = static_cast<ZnStack*>(stack->Next());
    } while (stack != dispatcher()->GetStacks());
    return count;
  }

  TempFolder folder_;
  Environment environment_;
};

}  // namespace dispatch_test
