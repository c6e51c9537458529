// Every function of the function table that names an operation of the
// Strings module finds it, in its row's calling shape, once the runtime
// library has started: none of them is left raising "not available".
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "functions/function_nodes.h"
#include "runtime/runtime_startup.h"
#include "script/function_table.h"
#include "script/runtime_binding.h"

namespace {

TEST(StringsRowsTest, EveryStringsFunctionRowIsBound) {
  ZnRuntimeInitialize();
  uint32_t checked = 0;
  for (uint32_t i = 0; i < kZnFunctionRowCount; ++i) {
    const ZnFunctionRow& row = kZnFunctionRows[i];
    if (row.method == nullptr || std::strncmp(row.method, "Strings.", 8) != 0 || row.shape == kZnFunctionShapeOwn)
      continue;
    EXPECT_NE(ZnRuntimeMethodFind(row.method, ZnFunctionShapeOfRow(row)), nullptr) << row.keyword;
    ++checked;
  }
  EXPECT_EQ(checked, 13u);
  ZnRuntimeFinalize();
}

}  // namespace
