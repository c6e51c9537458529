// The breakpoint statement, and the registration of the message and
// library statements with the statement factory.
#include <new>

#include "script/message_statements.h"
#include "script/runtime_binding.h"
#include "script/statement_factory.h"

// One static lookup serves every breakpoint statement, so it is handed to ZnRuntimeOperation again
// on each run. The statement's own line and column go along as arguments. A null operation makes
// the statement do nothing.
void ZnBreakpointStatement::Exec(ZnExecContext& context) {
  using BreakpointCode = void (*)(ZnExecContext&, uint32_t, uint32_t);
  static ZnMethodLookup lookup;
  BreakpointCode code = ZnRuntimeOperation<BreakpointCode>(context, lookup, "breakpoint", "Debugging.Breakpoint");
  if (code != nullptr) code(context, line, column);
}

namespace {

// The nothrow form of new yields null when memory runs out, so a factory callback then returns
// null instead of throwing through the parser.
template <typename Statement, typename... Arguments>
ZnStatement* Make(Arguments... arguments) {
  return new (std::nothrow) Statement(arguments...);
}

}  // namespace

// Two classes are registered twice, and only the flag tells the forms apart: 108 and 9 both make a
// ZnSendStatement, 114 and 59 both make a ZnStartStatement. Swapping a flag would give a keyword
// the behaviour of its sibling. The callbacks ignore their argument.
void ZnMessageStatementsRegister() {
  ZnStatementFactoryRegister(108, [](uint32_t) { return Make<ZnSendStatement>(true); });
  ZnStatementFactoryRegister(9, [](uint32_t) { return Make<ZnSendStatement>(false); });
  ZnStatementFactoryRegister(28, [](uint32_t) { return Make<ZnDispatchStatement>(); });
  ZnStatementFactoryRegister(10, [](uint32_t) { return Make<ZnCancelStatement>(); });
  ZnStatementFactoryRegister(54, [](uint32_t) { return Make<ZnInsertStatement>(); });
  ZnStatementFactoryRegister(90, [](uint32_t) { return Make<ZnRemoveStatement>(); });
  ZnStatementFactoryRegister(114, [](uint32_t) { return Make<ZnStartStatement>(false); });
  ZnStatementFactoryRegister(59, [](uint32_t) { return Make<ZnStartStatement>(true); });
  ZnStatementFactoryRegister(115, [](uint32_t) { return Make<ZnStopStatement>(); });
  ZnStatementFactoryRegister(94, [](uint32_t) { return Make<ZnReplyStatement>(); });
  ZnStatementFactoryRegister(95, [](uint32_t) { return Make<ZnRequestStatement>(); });
  ZnStatementFactoryRegister(8, [](uint32_t) { return Make<ZnBreakpointStatement>(); });
}
