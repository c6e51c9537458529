// Loading native libraries: the system's search, the second try in the
// engine's folder, the dispatcher's name table, symbols and failures.
#include "engine/library_loading.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/engine_globals.h"
#include "engine/objects_hooks.h"
#include "test_values.h"

namespace {

// The dispatcher's table of library names, played with one entry (both
// retained; null: none).
ZnStringRef g_mapped_name = nullptr;
// Both globals must be set before the table maps anything, and each owns one reference.
ZnStringRef g_mapped_path = nullptr;

// Gives the caller a retained path to release, and leaves r_path untouched when it returns false.
// An empty path counts as no mapping.
bool MapLibraryName(ZnStringRef name, ZnStringRef* r_path) {
  if (g_mapped_name == nullptr || g_mapped_path == nullptr || ZnStringIsEmpty(g_mapped_path)) return false;
  if (!ZnStringIsEqualTo(name, g_mapped_name, kZnStringOptionExact)) return false;
  *r_path = static_cast<ZnStringRef>(ZnValueRetain(g_mapped_path));
  return true;
}

const ZnEngineObjectsHooks kLibraryNames = {.map_library_name = MapLibraryName};

// Takes over the caller's reference to value and releases the one held before; null just clears
// the slot.
void ReplaceString(ZnStringRef& slot, ZnStringRef value) {
  if (slot != nullptr) ZnValueRelease(slot);
  slot = value;
}

class ZnLibraryLoading : public testing::Test {
 protected:
  // The engine path is cleared so that each test starts without a second place to search and sets
  // one only if it needs it.
  void SetUp() override {
    ZnEngineSetObjectsHooks(&kLibraryNames);
    ReplaceString(Znenginepath, nullptr);
    // Must be a writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/kestrova-lib-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  // The hooks, the engine path and the mapping are globals that outlive the fixture, so each is
  // put back to null for the next test.
  void TearDown() override {
    ZnEngineSetObjectsHooks(nullptr);
    ReplaceString(Znenginepath, nullptr);
    ReplaceString(g_mapped_name, nullptr);
    ReplaceString(g_mapped_path, nullptr);
    // The error_code overload does not throw, so a failed clean-up cannot fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The file that the system's search finds for zlib.
  static std::string ZlibFile() {
    void* handle = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return {};
    link_map* map = nullptr;
    std::string file;
    // The name belongs to the loader's record of the library, so it is copied before dlclose may
    // drop that record.
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr) file = map->l_name;
    dlclose(handle);
    return file;
  }

  // A link to zlib under another name, inside the temporary folder.
  void LinkZlibAs(const std::string& relative) {
    std::string target = ZlibFile();
    ASSERT_FALSE(target.empty());
    std::filesystem::path link = std::filesystem::path(folder_) / relative;
    // Needed for names such as "sub/ext.so"; for "ext.so" the parent is the temporary folder,
    // which exists already, and that is no error.
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(target, link);
  }

  // Takes the path of the engine's file, not of its folder. Tests pass folder_ + "/kestrova"
  // though no such file is created; only the folder part matters to the search.
  void SetEnginePath(const std::string& path) { ReplaceString(Znenginepath, MakeString(path)); }

  std::string folder_;
};

TEST_F(ZnLibraryLoading, SystemSearchAndSymbols) {
  void* libm = ZnUtilLoadLibraryCString("libm.so.6");
  ASSERT_NE(libm, nullptr);
  auto cosine = reinterpret_cast<double (*)(double)>(ZnUtilLibrarySymbol(libm, "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  // An unknown symbol, like a null name, gives null, and the check at the end shows that neither
  // leaves an error pending.
  EXPECT_EQ(ZnUtilLibrarySymbol(libm, "kestrova_no_such_symbol"), nullptr);
  EXPECT_EQ(ZnUtilLibrarySymbol(libm, nullptr), nullptr);
  ZnUtilUnloadLibrary(libm);
  EXPECT_FALSE(ZnErrorIsPending());
}

TEST_F(ZnLibraryLoading, StringNameWithAbsolutePath) {
  std::string file = ZlibFile();
  ASSERT_FALSE(file.empty());
  Held name(MakeString(file));
  void* zlib = ZnUtilLoadLibrary(name.get());
  ASSERT_NE(zlib, nullptr);
  EXPECT_NE(ZnUtilLibrarySymbol(zlib, "zlibVersion"), nullptr);
  ZnUtilUnloadLibrary(zlib);
}

TEST_F(ZnLibraryLoading, MissingLibrariesFailCleanly) {
  // With an engine path set, the relative names go through the second try as well and must fail
  // there too.
  SetEnginePath(folder_ + "/kestrova");
  const char* names[] = {"libkestrova-missing.so", "/nonexistent/libkestrova-missing.so",
                         "sub/libkestrova-missing.so", ""};
  for (const char* name : names) {
    EXPECT_EQ(ZnUtilLoadLibraryCString(name), nullptr) << name;
    EXPECT_FALSE(ZnErrorIsPending()) << name;
  }
  EXPECT_EQ(ZnUtilLoadLibraryCString(nullptr), nullptr);
  EXPECT_EQ(ZnUtilLoadLibrary(nullptr), nullptr);
  EXPECT_EQ(ZnUtilLibrarySymbol(nullptr, "cos"), nullptr);
  // Unloading null must do nothing, so callers need not check a load that failed.
  ZnUtilUnloadLibrary(nullptr);
}

TEST_F(ZnLibraryLoading, NotFoundByTheSystemIsLookedForBesideTheEngine) {
  LinkZlibAs("ext.so");
  LinkZlibAs("sub/ext.so");
  // Without an engine path there is no second place to look.
  EXPECT_EQ(ZnUtilLoadLibraryCString("ext.so"), nullptr);

  SetEnginePath(folder_ + "/kestrova");
  // A relative name keeps its own folder when it is joined to the engine's: "sub/ext.so" is found
  // as sub/ext.so beside the engine.
  const char* names[] = {"ext.so", "sub/ext.so"};
  for (const char* name : names) {
    void* library = ZnUtilLoadLibraryCString(name);
    ASSERT_NE(library, nullptr) << name;
    EXPECT_NE(ZnUtilLibrarySymbol(library, "zlibVersion"), nullptr) << name;
    ZnUtilUnloadLibrary(library);
  }
  // A path from the root gets no second try.
  EXPECT_EQ(ZnUtilLoadLibraryCString("/ext.so"), nullptr);
}

TEST_F(ZnLibraryLoading, TheDispatchersTableMapsNames) {
  std::string file = ZlibFile();
  ASSERT_FALSE(file.empty());
  // No library file goes by this name, so the load can succeed only through the table.
  ReplaceString(g_mapped_name, MakeString("compression"));
  ReplaceString(g_mapped_path, MakeString(file));
  void* library = ZnUtilLoadLibraryCString("compression");
  ASSERT_NE(library, nullptr);
  EXPECT_NE(ZnUtilLibrarySymbol(library, "deflate"), nullptr);
  ZnUtilUnloadLibrary(library);

  // An empty mapped path leaves the name as it is.
  ReplaceString(g_mapped_path, MakeString(""));
  // The name now reaches the system's search unmapped, and no engine path is set, so nothing is
  // found.
  EXPECT_EQ(ZnUtilLoadLibraryCString("compression"), nullptr);
}

}  // namespace
