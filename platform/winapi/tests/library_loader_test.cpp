#include "winapi/library_loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct MathFunctions {
  void* cos = nullptr;
  void* sqrt = nullptr;
};

using MathFunction = double (*)(double);

TEST(LibraryLoaderTest, ResolvesEverySymbolOfTheTable) {
  MathFunctions math;
  const ZnLibrarySymbol symbols[] = {{"cos", &math.cos}, {"sqrt", &math.sqrt}};
  ZnLibraryImports imports = {"libm.so.6", symbols, 2, nullptr};
  std::string failure;
  ASSERT_TRUE(ZnLibraryImportsLoad(&imports, &failure)) << failure;
  EXPECT_EQ(failure, "");
  ASSERT_NE(imports.handle, nullptr);
  ASSERT_NE(math.cos, nullptr);
  ASSERT_NE(math.sqrt, nullptr);
  EXPECT_EQ(reinterpret_cast<MathFunction>(math.cos)(0.0), 1.0);
  EXPECT_EQ(reinterpret_cast<MathFunction>(math.sqrt)(81.0), 9.0);

  // Loaded imports answer at once, with the same library and addresses.
  void* handle = imports.handle;
  void* cos = math.cos;
  EXPECT_TRUE(ZnLibraryImportsLoad(&imports, nullptr));
  EXPECT_EQ(imports.handle, handle);
  EXPECT_EQ(math.cos, cos);

  ZnLibraryImportsUnload(&imports);
  EXPECT_EQ(imports.handle, nullptr);
  EXPECT_EQ(math.cos, nullptr);
  EXPECT_EQ(math.sqrt, nullptr);
  // Unloading twice is harmless, and the imports load again.
  ZnLibraryImportsUnload(&imports);
  ASSERT_TRUE(ZnLibraryImportsLoad(&imports, &failure)) << failure;
  EXPECT_EQ(reinterpret_cast<MathFunction>(math.sqrt)(4.0), 2.0);
  ZnLibraryImportsUnload(&imports);
}

TEST(LibraryLoaderTest, AMissingLibraryIsNamed) {
  void* slot = reinterpret_cast<void*>(uintptr_t{1});
  const ZnLibrarySymbol symbols[] = {{"cos", &slot}};
  ZnLibraryImports imports = {"libkestrova-missing.so.1", symbols, 1, nullptr};
  std::string failure;
  EXPECT_FALSE(ZnLibraryImportsLoad(&imports, &failure));
  EXPECT_EQ(failure, "libkestrova-missing.so.1 not found");
  EXPECT_EQ(imports.handle, nullptr);
  EXPECT_EQ(slot, nullptr);
  // Without a place for the reason the answer is the same.
  EXPECT_FALSE(ZnLibraryImportsLoad(&imports, nullptr));
}

TEST(LibraryLoaderTest, AMissingSymbolFailsTheWholeTable) {
  MathFunctions math;
  void* missing = nullptr;
  // The symbols before and after the missing one are left empty too.
  const ZnLibrarySymbol symbols[] = {
      {"cos", &math.cos}, {"ZnNoSuchSymbol", &missing}, {"sqrt", &math.sqrt}};
  ZnLibraryImports imports = {"libm.so.6", symbols, 3, nullptr};
  std::string failure;
  EXPECT_FALSE(ZnLibraryImportsLoad(&imports, &failure));
  EXPECT_EQ(failure, "ZnNoSuchSymbol not found in libm.so.6");
  EXPECT_EQ(imports.handle, nullptr);
  EXPECT_EQ(math.cos, nullptr);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(math.sqrt, nullptr);
}

// A library that is there but needs one that is not: the reason names both,
// so that it is not mistaken for the library itself missing.
TEST(LibraryLoaderTest, ALibraryWhoseDependencyIsMissingSaysSo) {
  void* slot = nullptr;
  const ZnLibrarySymbol symbols[] = {{"ZnLoaderTestValue", &slot}};
  ZnLibraryImports imports = {KESTROVA_LOADER_TEST_NEEDS_MISSING, symbols, 1, nullptr};
  std::string failure;
  EXPECT_FALSE(ZnLibraryImportsLoad(&imports, &failure));
  const std::string expected =
      std::string(KESTROVA_LOADER_TEST_NEEDS_MISSING) + " cannot be loaded: libloader-test-missing.so.1: ";
  EXPECT_EQ(failure.substr(0, expected.size()), expected) << failure;
  EXPECT_EQ(slot, nullptr);
}

}  // namespace
