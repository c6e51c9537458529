// A fixture for runtime-operation tests: a fresh execution context and the
// engine's error lists, with the execution errors raised so far as text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/error_list.h"

class RuntimeTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ZnErrorListsInitialize()); }
  void TearDown() override { ZnErrorListsFinalize(); }

  // The execution error lines ("number,line,column", one a line).
  std::string ExecErrors() {
    ZnStringRef text;
    EXPECT_TRUE(Znexecerrors->CopyText(&text));
    std::string out;
    const char* c = ZnStringGetCString(text);
    if (c != nullptr) out = c;
    ZnValueRelease(text);
    return out;
  }
  // The number of the first execution error, 0 when none was raised.
  int FirstErrorNumber() {
    std::string errors = ExecErrors();
    return errors.empty() ? 0 : std::stoi(errors);
  }
  // Makes the context usable again after a failure.
  void Reset() {
    context.status = kZnExecStatusNormal;
    Znexecerrors->Clear();
  }

  ZnExecContext context;
};
