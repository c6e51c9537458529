// record: "record pause", "record resume", or "record [sound] [file] path",
// which records sound into the file. The Multimedia operations do the work.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/media_statements.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

constexpr uint32_t kStatementIdRecord = 86;
constexpr uint16_t kParseErrorRecordPath = 314;
constexpr uint16_t kExecErrorRecordPath = 480;

class ZnRecordStatement : public ZnStatement {
 public:
  ~ZnRecordStatement() override { delete path_; }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (ZnStatementSkipWord(cursor, "pause")) {
      pause_ = 1;
      return kZnParseNormal;
    }
    if (ZnStatementSkipWord(cursor, "resume")) {
      pause_ = 0;
      return kZnParseNormal;
    }
    ZnStatementSkipWord(cursor, "sound");
    ZnStatementSkipWord(cursor, "file");
    return ZnStatementParseExpression(cursor, kParseErrorRecordPath, &path_) ? kZnParseNormal : kZnParseError;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    using Plain = void (*)(ZnExecContext&);
    if (path_ == nullptr) {
      const char* method = pause_ != 0 ? "Multimedia.PauseRecording" : "Multimedia.ResumeRecording";
      if (auto operate = ZnStatementOperation<Plain>(context, "record", method)) operate(context);
      return;
    }
    ZnStringRef path = nullptr;
    if (!ZnExecContextEvalExprAsString(context, path_, kExecErrorRecordPath, &path)) return;
    using Record = void (*)(ZnExecContext&, ZnStringRef);
    if (auto record = ZnStatementOperation<Record>(context, "record", "Multimedia.Record")) record(context, path);
    ZnValueRelease(path);
  }

 private:
  ZnExpression* path_ = nullptr;
  uint32_t pause_ = 0;
};

}  // namespace

void ZnRecordStatementRegister() {
  ZnStatementFactoryRegister(kStatementIdRecord,
                             [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnRecordStatement(); });
}
