// The modules of the runtime library: their method tables are sorted, named
// after their module, complete, and reachable through the binding once the
// library has started.
#include "runtime/runtime_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "runtime/runtime_startup.h"

namespace {

// Reads the compiled-in tables directly and never starts the library, so these rules hold for the
// arrays themselves rather than for anything the start-up builds from them.
TEST(RuntimeFrameTest, MethodTablesAreSortedAndNamedByModule) {
  std::set<std::string> modules;
  for (uint32_t m = 0; m < kZnRuntimeModuleCount; ++m) {
    const ZnRuntimeModule& module = *kZnRuntimeModules[m];
    EXPECT_TRUE(modules.insert(module.name).second) << module.name;
    std::string prefix = std::string(module.name) + ".";
    // Name and shape together identify a row. A name alone may repeat: "Math.RandomSeed" has one
    // row that takes an int32_t* and one that takes an int32_t, and both fit in this set.
    std::set<std::pair<std::string, ZnMethodShape>> rows;
    for (uint32_t i = 0; i < module.method_count; ++i) {
      const ZnMethod& method = module.methods[i];
      // With a start position of 0, rfind can match only at the front of the name, so the result
      // is 0 when the prefix, dot included, leads the name and npos otherwise.
      EXPECT_EQ(std::string(method.info.name).rfind(prefix, 0), 0u) << method.info.name;
      EXPECT_NE(method.code, nullptr) << method.info.name;
      EXPECT_LE(method.info.parameter_count, 9u) << method.info.name;
      EXPECT_TRUE(rows.insert({method.info.name, method.shape}).second) << "twice: " << method.info.name;
      if (i > 0) {
        // Neighbours may be equal because overloads share a name; the order is by byte value, as
        // strcmp gives it, and says nothing about the order of shapes under one name.
        EXPECT_LE(std::strcmp(module.methods[i - 1].info.name, method.info.name), 0) << method.info.name;
      }
    }
  }
}

TEST(RuntimeFrameTest, SpotRows) {
  // Exact row counts, so adding or removing a method in one of these modules means changing the
  // number here too.
  EXPECT_EQ(kZnMathModule.method_count, 76u);
  EXPECT_EQ(kZnLogicModule.method_count, 11u);
  EXPECT_EQ(kZnStringsModule.method_count, 69u);
  ZnRuntimeInitialize();
  // The parameter count takes the inputs and results together.
  struct Spot {
    const char* name;
    ZnMethodShape shape;
    uint32_t parameters;
  };
  // The context is not counted, while an array passed as pointer and count is two parameters:
  // "Math.Max" has double*, uint32_t and the double* result, which makes 3.
  const Spot kSpots[] = {
      {"Math.Abs", ZnMethodShapeOf<void (*)(ZnExecContext&, double, double*)>(), 2},
      {"Math.RandomSeed", ZnMethodShapeOf<void (*)(ZnExecContext&, int32_t*)>(), 1},
      {"Math.RandomSeed", ZnMethodShapeOf<void (*)(ZnExecContext&, int32_t)>(), 1},
      {"Math.Max", ZnMethodShapeOf<void (*)(ZnExecContext&, double*, uint32_t, double*)>(), 3},
      {"Math.BaseConvert",
       ZnMethodShapeOf<void (*)(ZnExecContext&, ZnStringRef, uint32_t, uint32_t, ZnStringRef*)>(), 4},
      {"Logic.IsEqualTo", ZnMethodShapeOf<void (*)(ZnExecContext&, ZnValueRef, ZnValueRef, bool*)>(), 3},
      {"Arrays.VectorDotProduct", ZnMethodShapeOf<void (*)(ZnExecContext&, ZnArrayRef, ZnArrayRef, double*)>(), 3},
      {"Strings.IsAmongTheTokensOf", ZnMethodShapeOf<void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, bool*)>(), 3},
      {"Strings.LineOffset",
       ZnMethodShapeOf<void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, uint32_t, uint32_t*)>(), 4},
      {"Strings.Format",
       ZnMethodShapeOf<void (*)(ZnExecContext&, ZnStringRef, const ZnValueRef*, uint32_t, ZnStringRef*)>(), 4},
      {"Strings.FilterWildcardIntoIt",
       ZnMethodShapeOf<void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, bool, bool)>(), 4},
  };
  for (const Spot& spot : kSpots) {
    const ZnMethod* method = ZnRuntimeMethodFind(spot.name, spot.shape);
    // Has to stop the test on null, since the next line reads through the pointer.
    ASSERT_NE(method, nullptr) << spot.name;
    EXPECT_EQ(method->info.parameter_count, spot.parameters) << spot.name;
  }
  ZnRuntimeFinalize();
}

TEST(RuntimeFrameTest, StartUpBindsEveryRow) {
  ZnRuntimeInitialize();
  for (uint32_t m = 0; m < kZnRuntimeModuleCount; ++m) {
    const ZnRuntimeModule& module = *kZnRuntimeModules[m];
    // Compares addresses, not contents: the lookup must hand back the table's own entry. Two rows
    // with the same name and shape could not both pass the method check below.
    EXPECT_EQ(ZnRuntimeModuleFind(module.name), &module);
    for (uint32_t i = 0; i < module.method_count; ++i)
      EXPECT_EQ(ZnRuntimeMethodFind(module.methods[i].info.name, module.methods[i].shape), &module.methods[i]);
  }
  using Comparison = void (*)(ZnExecContext&, ZnValueRef, ZnValueRef, bool*);
  EXPECT_NE(ZnRuntimeMethodCode<Comparison>("Logic.IsEqualTo"), nullptr);
  ZnRuntimeFinalize();
  // The same lookup that succeeded before the finalize now gives null, so code pointers must be
  // looked up between the two calls.
  EXPECT_EQ(ZnRuntimeMethodCode<Comparison>("Logic.IsEqualTo"), nullptr);
}

}  // namespace
