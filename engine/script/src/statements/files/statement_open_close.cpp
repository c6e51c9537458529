// open and close: files, drivers, processes, sockets, printing and (through
// go) stacks.
#include <cctype>
#include <cstring>
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/file_statements.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

constexpr uint32_t kStatementIdGo = 46;
constexpr uint32_t kStatementIdOpen = 69;
constexpr uint32_t kStatementIdClose = 14;

constexpr uint32_t kModeUpdate = 5;
constexpr uint32_t kFormatText = 6;
constexpr uint32_t kFormatBinary = 7;
constexpr uint32_t kEncodingText = 0;
constexpr uint32_t kEncodingBinary = 9;

enum : uint16_t {
  kParseErrorOpenBadWord = 259,
  kParseErrorOpenNotAMode = 260,
  kParseErrorOpenName = 261,
  kExecErrorOpenStack = 262,
  kParseErrorOpenNoModeWord = 263,
  kParseErrorOpenNoWord = 264,
  kParseErrorOpenDestinationWord = 483,
  kParseErrorOpenDestination = 484,
  kParseErrorOpenOptions = 485,
  kParseErrorOpenEncoding = 546,
  kParseErrorOpenEncodingAndBinary = 547,
  kParseErrorOpenHost = 550,
  kParseErrorOpenForWithoutHost = 551,
  kExecErrorOpenMessage = 367,
  kExecErrorOpenName = 368,
  kExecErrorOpenOptions = 707,
  kExecErrorOpenHost = 809,
  kExecErrorOpenUnknownEncoding = 842,
  kExecErrorOpenRefusedEncoding = 843,
  kParseErrorCloseStack = 50,
  kParseErrorCloseName = 51,
  kParseErrorCloseNoWord = 52,
  kExecErrorCloseName = 107,
  kExecErrorCloseStack = 108,
};

using StreamOpen = void (*)(ZnExecContext&, ZnNameRef, uint32_t, uint32_t);
using NamedOperation = void (*)(ZnExecContext&, ZnNameRef);
using SocketOpen = void (*)(ZnExecContext&, ZnNameRef, ZnNameRef, ZnNameRef);
using SecureSocketOpen = void (*)(ZnExecContext&, ZnNameRef, ZnNameRef, ZnNameRef, bool);

// The file encoding that an encoding name gives: the name lowered, with
// everything but letters and digits dropped and a "0" kept only after a
// digit. False with the error when the name is unknown (842) or refused
// (843).
bool EncodingOfName(ZnExecContext& context, ZnStringRef name, uint32_t* r_encoding) {
  char normalized[32];
  uint32_t length = 0;
  uint32_t count = ZnStringGetLength(name);
  for (uint32_t i = 0; i < count && length + 1 < sizeof normalized; ++i) {
    ZnChar c = ZnStringGetCharAtIndex(name, i);
    if (c >= 0x80 || !std::isalnum(static_cast<unsigned char>(c))) continue;
    if (c == '0' && (length == 0 || !std::isdigit(static_cast<unsigned char>(normalized[length - 1])))) continue;
    normalized[length++] = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  normalized[length] = '\0';
  struct Row {
    const char* name;
    uint32_t encoding;
  };
  // 0: a name that is known but that the open command refuses.
  static const Row kRows[] = {
      {"ascii", 0},    {"iso88591", 0},  {"macroman", 0},  {"native", 1},  {"cp1252", 1},   {"utf8", 2},
      {"utf16", 3},    {"utf16le", 4},   {"utf16be", 5},   {"utf32", 6},   {"utf32le", 7},  {"utf32be", 8},
  };
  for (const Row& row : kRows) {
    if (std::strcmp(row.name, normalized) != 0) continue;
    if (row.encoding == 0) {
      ZnExecContextThrow(context, kExecErrorOpenRefusedEncoding, name);
      return false;
    }
    *r_encoding = row.encoding;
    return true;
  }
  ZnExecContextThrow(context, kExecErrorOpenUnknownEncoding, name);
  return false;
}

class ZnOpenStatement : public ZnStatement {
 public:
  ~ZnOpenStatement() override {
    delete name_;
    delete message_;
    delete encoding_;
    delete options_;
    delete destination_;
    delete host_;
    ZnStatementDeleteList(go_);
    ZnValueReleaseInline(destination_word_);
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (ZnStatementSkipWord(cursor, "secure")) {
      secure_ = true;
    } else if (ZnStatementSkipWord(cursor, "datagram")) {
      datagram_ = true;
    } else if (ZnStatementSkipWord(cursor, "elevated")) {
      elevated_ = true;
    }
    uint32_t type = 0;
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord)
      return ZnStatementFail(cursor, kParseErrorOpenNoWord);
    const ZnKeywordEntry* entry = nullptr;
    if (cursor.LookupKeyword(kZnKeywordTableOpenTarget, &entry) != kZnParseNormal) {
      cursor.StepBack();
      return ParseGo(cursor);
    }
    kind_ = entry->id & 0xFFFF;
    if (kind_ == kZnStreamKindPrinting) return ParsePrinting(cursor);
    ZnStatementSkipWord(cursor, "to");
    if (!ZnStatementParseExpression(cursor, kParseErrorOpenName, &name_)) return kZnParseError;
    if (ZnStatementSkipWord(cursor, "for") && !ParseMode(cursor)) return kZnParseError;
    return ParseWith(cursor);
  }

  void Exec(ZnExecContext& context) override {
    ZnResultClear();
    switch (kind_) {
      case kZnStreamKindStack:
        ExecGo(context);
        return;
      case kZnStreamKindPrinting:
        ExecPrinting(context);
        return;
      case kZnStreamKindFile:
      case kZnStreamKindDriver:
      case kZnStreamKindProcess:
        ExecStream(context);
        return;
      case kZnStreamKindSocket:
        ExecSocket(context);
        return;
      default:
        // Folders and the standard streams need no opening.
        return;
    }
  }

 private:
  // Not an open word: the statement opens a stack, as go does.
  ZnParseStatus ParseGo(ZnScriptCursor& cursor) {
    kind_ = kZnStreamKindStack;
    go_ = ZnNewStatement(kStatementIdGo);
    if (go_ == nullptr) return ZnStatementFail(cursor, kParseErrorOpenNoWord);
    ZnScriptCursor before(cursor);
    ++Znerrorsuppression;
    go_parsed_ = go_->Parse(cursor) == kZnParseNormal;
    --Znerrorsuppression;
    if (!go_parsed_) {
      // The go statement's grammar is not there: the words are passed over
      // and the open fails when it runs.
      cursor = before;
      uint32_t type = 0;
      while (!cursor.AtLineEnd() && cursor.NextToken(&type) == kZnParseNormal) {
      }
    }
    return kZnParseNormal;
  }

  ZnParseStatus ParsePrinting(ZnScriptCursor& cursor) {
    if (!ZnStatementSkipWord(cursor, "to")) {
      if (ZnStatementSkipWord(cursor, "with")) {
        if (!ZnStatementSkipWord(cursor, "dialog")) return ZnStatementFail(cursor, kParseErrorOpenBadWord);
        dialog_ = true;
      }
      if (ZnStatementSkipWord(cursor, "as")) {
        if (!ZnStatementSkipWord(cursor, "sheet")) return ZnStatementFail(cursor, kParseErrorOpenBadWord);
        sheet_ = true;
      }
      return kZnParseNormal;
    }
    uint32_t type = 0;
    if (cursor.NextToken(&type) != kZnParseNormal) return ZnStatementFail(cursor, kParseErrorOpenDestinationWord);
    ZnStringRef word = cursor.GetTokenString();
    if (word == nullptr || !ZnStringCopy(word, &destination_word_))
      return ZnStatementFail(cursor, kParseErrorOpenDestinationWord);
    if (!ZnStatementParseExpression(cursor, kParseErrorOpenDestination, &destination_)) return kZnParseError;
    if (ZnStatementSkipWord(cursor, "with")) {
      if (!ZnStatementSkipWord(cursor, "options")) return ZnStatementFail(cursor, kParseErrorOpenOptions);
      if (!ZnStatementParseExpression(cursor, kParseErrorOpenOptions, &options_)) return kZnParseError;
    }
    return kZnParseNormal;
  }

  // After "for": a mode, or a format and a mode, or an encoding and a mode.
  bool ParseMode(ZnScriptCursor& cursor) {
    const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableOpenMode);
    if (entry == nullptr) {
      if (!ZnStatementParseExpression(cursor, kParseErrorOpenEncoding, &encoding_, true)) return false;
      if (cursor.AtLineEnd()) {
        ZnStatementFail(cursor, kParseErrorOpenNotAMode);
        return false;
      }
      entry = ZnStatementNextKeyword(cursor, kZnKeywordTableOpenMode);
      if (entry == nullptr) {
        ZnStatementFail(cursor, kParseErrorOpenNotAMode);
        return false;
      }
      if ((entry->id & 0xFFFF) == kFormatBinary) {
        ZnStatementFail(cursor, kParseErrorOpenEncodingAndBinary);
        return false;
      }
    }
    uint32_t id = entry->id & 0xFFFF;
    if (id == kFormatText || id == kFormatBinary) {
      text_ = id == kFormatText;
      if (cursor.AtLineEnd()) {
        ZnStatementFail(cursor, kParseErrorOpenNoModeWord);
        return false;
      }
      entry = ZnStatementNextKeyword(cursor, kZnKeywordTableOpenMode);
      if (entry == nullptr || (entry->id & 0xFFFF) == kFormatText || (entry->id & 0xFFFF) == kFormatBinary) {
        ZnStatementFail(cursor, kParseErrorOpenNotAMode);
        return false;
      }
      id = entry->id & 0xFFFF;
    }
    mode_ = id;
    return true;
  }

  ZnParseStatus ParseWith(ZnScriptCursor& cursor) {
    if (ZnStatementSkipWord(cursor, "with")) {
      if (ZnStatementSkipWord(cursor, "verification")) {
        verification_ = true;
        if (ZnStatementSkipWord(cursor, "for")) {
          if (!ZnStatementSkipWord(cursor, "host")) return ZnStatementFail(cursor, kParseErrorOpenForWithoutHost);
          if (!ZnStatementParseExpression(cursor, kParseErrorOpenHost, &host_)) return kZnParseError;
        }
      } else {
        ZnStatementSkipWord(cursor, "message");
        if (!ZnStatementParseExpression(cursor, kParseErrorOpenBadWord, &message_)) return kZnParseError;
        if (ZnStatementSkipWord(cursor, "with")) {
          if (!ZnStatementSkipWord(cursor, "verification")) return ZnStatementFail(cursor, kParseErrorOpenBadWord);
          if (ZnStatementSkipWord(cursor, "for")) {
            if (!ZnStatementSkipWord(cursor, "host")) return ZnStatementFail(cursor, kParseErrorOpenForWithoutHost);
            if (!ZnStatementParseExpression(cursor, kParseErrorOpenHost, &host_)) return kZnParseError;
          }
        }
      }
    }
    if (ZnStatementSkipWord(cursor, "without")) {
      if (!ZnStatementSkipWord(cursor, "verification")) return ZnStatementFail(cursor, kParseErrorOpenBadWord);
      verification_ = false;
    }
    return kZnParseNormal;
  }

  void ExecGo(ZnExecContext& context) {
    if (go_ == nullptr || !go_parsed_) {
      ZnExecContextThrow(context, kExecErrorOpenStack, ZnSTR("open: go is not available in this engine"));
      return;
    }
    go_->Exec(context);
    if (context.status == kZnExecStatusError) ZnExecContextThrow(context, kExecErrorOpenStack, nullptr);
  }

  void ExecPrinting(ZnExecContext& context) {
    if (destination_ != nullptr) {
      ZnStringRef destination = nullptr;
      ZnArrayRef options = nullptr;
      if (!ZnExecContextEvalExprAsString(context, destination_, kExecErrorOpenName, &destination)) return;
      if (ZnExecContextEvalOptionalExprAsNullableArray(context, options_, kExecErrorOpenOptions, &options)) {
        using Open = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnArrayRef);
        Open open = ZnStatementOperation<Open>(context, "open", "Printing.OpenPrintingToDestination");
        if (open != nullptr) open(context, destination_word_, destination, options);
      }
      ZnValueReleaseInline(options);
      ZnValueReleaseInline(destination);
      return;
    }
    if (dialog_) {
      using Open = void (*)(ZnExecContext&, bool);
      Open open = ZnStatementOperation<Open>(context, "open", "Printing.OpenPrintingWithDialog");
      if (open != nullptr) open(context, sheet_);
      return;
    }
    using Open = void (*)(ZnExecContext&);
    Open open = ZnStatementOperation<Open>(context, "open", "Printing.OpenPrinting");
    if (open != nullptr) open(context);
  }

  void ExecStream(ZnExecContext& context) {
    ZnNameRef name = nullptr;
    if (!ZnExecContextEvalExprAsName(context, name_, kExecErrorOpenName, &name)) return;
    uint32_t encoding = text_ ? kEncodingText : kEncodingBinary;
    bool ok = true;
    if (encoding_ != nullptr) {
      ZnStringRef text = nullptr;
      ok = ZnExecContextEvalExprAsString(context, encoding_, kExecErrorOpenName, &text);
      if (ok && ZnStringIsEqualToCString(text, "binary", kZnStringOptionCaseless)) {
        encoding = kEncodingBinary;
      } else if (ok) {
        ok = EncodingOfName(context, text, &encoding);
      }
      ZnValueReleaseInline(text);
    }
    if (ok) {
      const char* method = kind_ == kZnStreamKindFile     ? "Files.OpenFile"
                           : kind_ == kZnStreamKindDriver ? "Files.OpenDriver"
                           : elevated_                    ? "Files.OpenElevatedProcess"
                                                          : "Files.OpenProcess";
      StreamOpen open = ZnStatementOperation<StreamOpen>(context, "open", method);
      if (open != nullptr) open(context, name, mode_, encoding);
    }
    ZnValueReleaseInline(name);
  }

  void ExecSocket(ZnExecContext& context) {
    ZnNameRef name = nullptr;
    ZnNameRef message = nullptr;
    ZnNameRef host = nullptr;
    if (ZnExecContextEvalExprAsName(context, name_, kExecErrorOpenName, &name) &&
        ZnExecContextEvalOptionalExprAsNullableName(context, message_, kExecErrorOpenMessage, &message) &&
        ZnExecContextEvalOptionalExprAsName(context, host_, kZnEmptyName, kExecErrorOpenHost, &host)) {
      if (datagram_) {
        SocketOpen open = ZnStatementOperation<SocketOpen>(context, "open", "Network.OpenDatagramSocket");
        if (open != nullptr) open(context, name, message, host);
      } else if (secure_) {
        SecureSocketOpen open = ZnStatementOperation<SecureSocketOpen>(context, "open", "Network.OpenSecureSocket");
        if (open != nullptr) open(context, name, message, host, verification_);
      } else {
        SocketOpen open = ZnStatementOperation<SocketOpen>(context, "open", "Network.OpenSocket");
        if (open != nullptr) open(context, name, message, host);
      }
    }
    ZnValueReleaseInline(host);
    ZnValueReleaseInline(message);
    ZnValueReleaseInline(name);
  }

  ZnExpression* name_ = nullptr;
  ZnExpression* message_ = nullptr;
  ZnExpression* encoding_ = nullptr;
  ZnExpression* options_ = nullptr;
  ZnExpression* destination_ = nullptr;
  ZnExpression* host_ = nullptr;
  ZnStatement* go_ = nullptr;
  bool go_parsed_ = false;
  ZnStringRef destination_word_ = nullptr;
  uint32_t kind_ = kZnStreamKindStack;
  uint32_t mode_ = kModeUpdate;
  bool dialog_ = false;
  bool datagram_ = false;
  bool sheet_ = false;
  bool secure_ = false;
  bool verification_ = true;
  bool text_ = true;
  bool elevated_ = false;
};

class ZnCloseStatement : public ZnStatement {
 public:
  ~ZnCloseStatement() override {
    delete name_;
    delete stack_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    uint32_t type = 0;
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord) {
      Znparseerrors->AddAtScriptCursor(kParseErrorCloseNoWord, cursor);
      return kZnParseError;
    }
    const ZnKeywordEntry* entry = nullptr;
    if (cursor.LookupKeyword(kZnKeywordTableOpenTarget, &entry) == kZnParseNormal) {
      kind_ = entry->id & 0xFFFF;
      if (kind_ == kZnStreamKindPrinting) return kZnParseNormal;
      return ZnStatementParseExpression(cursor, kParseErrorCloseName, &name_) ? kZnParseNormal : kZnParseError;
    }
    if (cursor.LookupKeyword(kZnKeywordTableVisualEffect, &entry) == kZnParseNormal) {
      // "close card" (or "close card window"): the default stack.
      ZnStatementSkipWord(cursor, "window");
      return kZnParseNormal;
    }
    cursor.StepBack();
    stack_ = new (std::nothrow) ZnChunk(false);
    if (stack_ == nullptr || stack_->Parse(cursor, false) != kZnParseNormal) {
      Znparseerrors->AddAtScriptCursor(kParseErrorCloseStack, cursor);
      return kZnParseError;
    }
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    switch (kind_) {
      case kZnStreamKindStack:
        ExecStack(context);
        return;
      case kZnStreamKindPrinting: {
        using Close = void (*)(ZnExecContext&);
        Close close = ZnStatementOperation<Close>(context, "close", "Printing.ClosePrinting");
        if (close != nullptr) close(context);
        return;
      }
      case kZnStreamKindFile:
      case kZnStreamKindDriver:
      case kZnStreamKindProcess:
      case kZnStreamKindSocket: {
        ZnNameRef name = nullptr;
        if (!ZnExecContextEvalExprAsName(context, name_, kExecErrorCloseName, &name)) return;
        const char* method = kind_ == kZnStreamKindFile     ? "Files.CloseFile"
                             : kind_ == kZnStreamKindDriver ? "Files.CloseDriver"
                             : kind_ == kZnStreamKindSocket ? "Network.CloseSocket"
                                                            : "Files.CloseProcess";
        NamedOperation close = ZnStatementOperation<NamedOperation>(context, "close", method);
        if (close != nullptr) close(context, name);
        ZnValueReleaseInline(name);
        return;
      }
      default:
        return;
    }
  }

 private:
  void ExecStack(ZnExecContext& context) {
    if (stack_ == nullptr) {
      using Close = void (*)(ZnExecContext&);
      Close close = ZnStatementOperation<Close>(context, "close", "Interface.CloseDefaultStack");
      if (close != nullptr) close(context);
      return;
    }
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    if (!stack_->ResolveObject(context, true, &object, &part)) {
      ZnExecContextThrow(context, kExecErrorCloseStack, nullptr);
      return;
    }
    using Close = void (*)(ZnExecContext&, ZnObjectBase*);
    Close close = ZnStatementOperation<Close>(context, "close", "Interface.CloseStack");
    if (close != nullptr) close(context, object);
  }

  uint32_t kind_ = kZnStreamKindStack;
  ZnExpression* name_ = nullptr;
  ZnChunk* stack_ = nullptr;
};

ZnStatement* NewOpen(uint32_t) { return new (std::nothrow) ZnOpenStatement(); }
ZnStatement* NewClose(uint32_t) { return new (std::nothrow) ZnCloseStatement(); }

}  // namespace

void ZnOpenCloseStatementsRegister() {
  ZnStatementFactoryRegister(kStatementIdOpen, NewOpen);
  ZnStatementFactoryRegister(kStatementIdClose, NewClose);
}
