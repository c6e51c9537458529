// Helpers of the tests of do, value, return, set, quit and the
// declarations: whole scripts parsed into a handler list and handlers run on
// a context of their own, with readers of globals and of the error lists.
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "script/control_statements.h"
#include "script/core_statements.h"
#include "script/declaration_statements.h"
#include "script/exec_context_ops.h"
#include "script/statement_factory.h"
#include "script_test_support.h"

namespace core_statements_test {

using script_test::ErrorNumbers;
using script_test::ErrorText;
using script_test::ValueText;

class ScriptFixture : public script_test::ScriptTest {
 protected:
  // The text of the global (or "<none>" when there is no such global).
  std::string Global(const char* name) { return GlobalText(name); }
  std::string Result() { return ValueText(ZnResultGetValue()); }

  std::vector<int> ParseErrors() const { return ErrorNumbers(Znparseerrors); }
  std::vector<int> ExecErrors() const { return ErrorNumbers(Znexecerrors); }
};

}  // namespace core_statements_test
