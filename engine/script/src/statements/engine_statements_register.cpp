// The registration of wait, assert, convert, include and require with the
// statement factory.
#include <new>

#include "script/engine_statements.h"
#include "script/statement_factory.h"

namespace {

template <typename Statement, typename... Arguments>
ZnStatement* Make(Arguments... arguments) {
  return new (std::nothrow) Statement(arguments...);
}

}  // namespace

void ZnEngineStatementsRegister() {
  ZnStatementFactoryRegister(132, [](uint32_t) { return Make<ZnWaitStatement>(); });
  ZnStatementFactoryRegister(5, [](uint32_t) { return Make<ZnAssertStatement>(); });
  ZnStatementFactoryRegister(18, [](uint32_t) { return Make<ZnConvertStatement>(); });
  ZnStatementFactoryRegister(53, [](uint32_t) { return Make<ZnIncludeStatement>(false); });
  ZnStatementFactoryRegister(96, [](uint32_t) { return Make<ZnIncludeStatement>(true); });
}
