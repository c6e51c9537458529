// Helpers of the put, get and arithmetic statement tests: whole scripts are
// parsed and run, and a "probe" command answered by an extension hook
// records the text of its parameters so tests can look into running
// handlers.
#pragma once

#include <string>
#include <vector>

#include "script/core_statements.h"
#include "script_test_support.h"

namespace put_test {

using script_test::g_probed;
inline std::string Text(ZnValueRef value) { return script_test::ValueText(value); }

class ScriptFixture : public script_test::ScriptTest {
 protected:
  // Parses "on main" with the body (lines without indentation are fine).
  bool ParseMain(const std::string& body) { return Load("on main\n" + body + "\nend main\n"); }
  int32_t RunMain() { return ScriptTest::Run("main"); }
  // Parses and runs; the parse must succeed.
  int32_t Run(const std::string& body) {
    if (!ParseMain(body)) {
      ADD_FAILURE() << body << "\n" << ListText(Znparseerrors);
      return -1;
    }
    return RunMain();
  }

  static std::string ListText(ZnErrorList* list) { return script_test::ErrorText(list); }
  // The first error's code, or -1 when the list is empty.
  static int FirstCode(ZnErrorList* list) {
    std::vector<int> codes = script_test::ErrorNumbers(list);
    return codes.empty() ? -1 : codes.front();
  }
  static std::string GlobalText(const char* name) {
    ZnVariable* variable = Global(name);
    return variable != nullptr ? Text(variable->GetValue()) : "<no global>";
  }
};

}  // namespace put_test
