// kill, launch and rename; and the url, extension and socket statements
// load, unload, post, accept and secure.
#include <new>

#include "engine/exec_context.h"
#include "engine/object_handle.h"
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

// Keys under which the register function at the end pairs each statement class with the factory.
// Two classes must not share a number here.
enum : uint32_t {
  kStatementIdAccept = 1,
  kStatementIdKill = 57,
  kStatementIdLaunch = 58,
  kStatementIdLoad = 61,
  kStatementIdPost = 78,
  kStatementIdRename = 91,
  kStatementIdSecure = 105,
  kStatementIdUnload = 128,
};

// Numbers handed to the parse and evaluation helpers. The kParseError names are used while a
// statement is being parsed, the kExecError names while it runs, and kErrorAccept in both phases
// of the accept statement.
enum : uint16_t {
  kErrorAccept = 4,
  kParseErrorKillName = 210,
  kParseErrorKillProcess = 211,
  kParseErrorLaunch = 212,
  kParseErrorLoadUrl = 216,
  kParseErrorLoadMessage = 217,
  kParseErrorAcceptVerification = 259,
  kExecErrorKillName = 278,
  kExecErrorKillSignal = 279,
  kExecErrorLaunch = 280,
  kParseErrorPostData = 282,
  kParseErrorPostTo = 283,
  kParseErrorPostUrl = 284,
  kExecErrorLoadUrl = 288,
  kExecErrorLoadMessage = 289,
  kParseErrorRename = 318,
  kExecErrorPostUrl = 398,
  kExecErrorPostData = 399,
  kParseErrorUnload = 433,
  kExecErrorRenameFrom = 486,
  kExecErrorRenameTo = 487,
  kParseErrorSecureSocket = 539,
  kParseErrorSecureName = 540,
  kParseErrorSecureVerification = 541,
  kParseErrorSecureHost = 548,
  kParseErrorSecureForWithoutHost = 549,
  kParseErrorLoadSource = 556,
  kParseErrorLoadResource = 557,
  kParseErrorLoadPath = 558,
  kParseErrorLoadResourcePath = 559,
  kParseErrorLoadFileOrData = 560,
  kParseErrorLoadFrom = 561,
  kParseErrorLaunchWidget = 568,
  kExecErrorSecureName = 805,
  kExecErrorSecureHost = 808,
  kExecErrorLoadSource = 867,
  kExecErrorLoadResourcePath = 868,
  kExecErrorLaunchWidget = 880,
};

// The object type of widget controls.
constexpr uint32_t kTypeWidget = 59;

// Turns the bool result of the expression parser into a parse status, so a Parse method can end
// with "return Expression(...)". The error number goes down to the parser, which is why callers
// return kZnParseError on failure without calling ZnStatementFail themselves.
ZnParseStatus Expression(ZnScriptCursor& cursor, uint16_t error, ZnExpression** r_expression) {
  return ZnStatementParseExpression(cursor, error, r_expression) ? kZnParseNormal : kZnParseError;
}

// Handles "kill process <name>" and "kill <signal> process <name>". The word "process" is required
// in both forms, since it is what separates the signal from the name.
class ZnKillStatement : public ZnStatement {
 public:
  ~ZnKillStatement() override {
    delete signal_;
    delete name_;
  }
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    // Testing for "process" first decides whether a signal is present. With "kill process x" the
    // word is consumed at once and signal_ stays null; with "kill s process x" the test fails, s
    // is parsed as the signal, and the word must then follow.
    if (!ZnStatementSkipWord(cursor, "process")) {
      if (!ZnStatementParseExpression(cursor, kParseErrorKillProcess, &signal_, true)) return kZnParseError;
      if (!ZnStatementSkipWord(cursor, "process")) return ZnStatementFail(cursor, kParseErrorKillProcess);
    }
    return Expression(cursor, kParseErrorKillName, &name_);
  }
  void Exec(ZnExecContext& context) override {
    ZnStringRef signal = nullptr;
    ZnNameRef name = nullptr;
    // The && stops at the first evaluation that fails, so the name is not evaluated after a bad
    // signal. Both references start as null and are released on every path, including those where
    // one was never filled in. The optional form is needed because signal_ is null when the script
    // gives no signal.
    if (ZnExecContextEvalOptionalExprAsNullableString(context, signal_, kExecErrorKillSignal, &signal) &&
        ZnExecContextEvalExprAsName(context, name_, kExecErrorKillName, &name)) {
      using Kill = void (*)(ZnExecContext&, ZnNameRef, ZnStringRef);
      // The operation is looked up by name at run time, and a null result means the call is
      // skipped. The function type is stated only here, so it must agree with the real signature
      // of the operation: calling through a mismatched pointer type is undefined behaviour. The
      // same holds for the lookups in the other statements.
      Kill kill = ZnStatementOperation<Kill>(context, "kill", "Files.KillProcess");
      if (kill != nullptr) kill(context, name, signal);
    }
    ZnValueReleaseInline(name);
    ZnValueReleaseInline(signal);
  }

 private:
  ZnExpression* signal_ = nullptr;
  ZnExpression* name_ = nullptr;
};

// Covers four forms: "launch document <d>", "launch url <u>", optionally followed by "in
// <widget>", "launch <d> with <app>" and "launch <app>". Parse records the form through which of
// the members are set, and Launch picks the operation from that.
class ZnLaunchStatement : public ZnStatement {
 public:
  ~ZnLaunchStatement() override {
    delete document_;
    delete application_;
    delete widget_;
  }
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (ZnStatementSkipWord(cursor, "document")) return Expression(cursor, kParseErrorLaunch, &document_);
    if (ZnStatementSkipWord(cursor, "url")) {
      url_ = true;
      if (Expression(cursor, kParseErrorLaunch, &document_) != kZnParseNormal) return kZnParseError;
      if (!ZnStatementSkipWord(cursor, "in")) return kZnParseNormal;
      // The target is parsed as a chunk rather than an expression because Exec has to resolve it
      // to an object. It is stored in widget_ before its own Parse runs, so the destructor frees
      // it even when that parse fails. A failed allocation is reported with the same error.
      widget_ = new (std::nothrow) ZnChunk(false);
      if (widget_ == nullptr || widget_->Parse(cursor, false) != kZnParseNormal)
        return ZnStatementFail(cursor, kParseErrorLaunchWidget);
      return kZnParseNormal;
    }
    // The role of the first expression is not known until the next word is seen. In "launch a with
    // b", a becomes the document and b the application; in "launch a" alone, a is the application.
    // It is held in a local until then and handed to exactly one owning member.
    ZnExpression* first = nullptr;
    if (Expression(cursor, kParseErrorLaunch, &first) != kZnParseNormal) return kZnParseError;
    if (!ZnStatementSkipWord(cursor, "with")) {
      application_ = first;
      return kZnParseNormal;
    }
    document_ = first;
    return Expression(cursor, kParseErrorLaunch, &application_);
  }
  void Exec(ZnExecContext& context) override {
    ZnNameRef application = nullptr;
    ZnStringRef document = nullptr;
    // Both evaluations are optional because each form may leave one expression out: "launch <app>"
    // has no document, and the document and url forms have no application.
    if (ZnExecContextEvalOptionalExprAsNullableName(context, application_, kExecErrorLaunch, &application) &&
        ZnExecContextEvalOptionalExprAsNullableString(context, document_, kExecErrorLaunch, &document))
      Launch(context, application, document);
    ZnValueReleaseInline(document);
    ZnValueReleaseInline(application);
  }

 private:
  // Tests the application first, then the widget, and falls back to the plain document or url
  // call. Parse sets widget_ only in the url form, which never sets application_, so the first two
  // cases do not compete. The references stay owned by Exec, which releases them after this
  // returns.
  void Launch(ZnExecContext& context, ZnNameRef application, ZnStringRef document) {
    using OnText = void (*)(ZnExecContext&, ZnStringRef);
    if (application != nullptr) {
      using LaunchApp = void (*)(ZnExecContext&, ZnNameRef, ZnStringRef);
      LaunchApp launch = ZnStatementOperation<LaunchApp>(context, "launch", "Files.LaunchApp");
      if (launch != nullptr) launch(context, application, document);
    } else if (widget_ != nullptr) {
      ZnObjectBase* object = nullptr;
      uint32_t part = 0;
      // Three conditions lead to the same error: the chunk does not resolve, it resolves to no
      // object, or the object is not a widget. The type test comes last because it dereferences
      // the object. Returning early leaks nothing, as Exec still does the releases.
      if (!widget_->ResolveObject(context, true, &object, &part) || object == nullptr ||
          object->GetType() != kTypeWidget) {
        ZnExecContextThrow(context, kExecErrorLaunchWidget, nullptr);
        return;
      }
      using InWidget = void (*)(ZnExecContext&, ZnStringRef, ZnObjectBase*);
      InWidget launch = ZnStatementOperation<InWidget>(context, "launch", "Interface.LaunchUrlInWidget");
      if (launch != nullptr) launch(context, document, object);
    } else {
      // Both operations take the same arguments, so one pointer type serves and only the name
      // differs. A null document is replaced by the empty string here, whereas the application
      // call above receives null as it is, which is how "launch <app>" arrives there.
      OnText launch = ZnStatementOperation<OnText>(context, "launch", url_ ? "Files.LaunchUrl" : "Files.LaunchDocument");
      if (launch != nullptr) launch(context, document != nullptr ? document : kZnEmptyString);
    }
  }

  ZnExpression* document_ = nullptr;
  ZnExpression* application_ = nullptr;
  // Owned. Set only by "launch url <u> in <widget>"; null otherwise.
  ZnChunk* widget_ = nullptr;
  bool url_ = false;
};

// Handles "rename <from> to <to>", with an optional "file", "folder" or "directory" before the
// first expression. Those words are not recorded, so Exec makes the same call whichever was
// written.
class ZnRenameStatement : public ZnStatement {
 public:
  ~ZnRenameStatement() override {
    delete from_;
    delete to_;
  }
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    // Results of these skips are ignored on purpose of the grammar: each word may be absent.
    // "directory" is tried only when "folder" was not found.
    ZnStatementSkipWord(cursor, "file");
    if (!ZnStatementSkipWord(cursor, "folder")) ZnStatementSkipWord(cursor, "directory");
    if (Expression(cursor, kParseErrorRename, &from_) != kZnParseNormal) return kZnParseError;
    ZnStatementSkipWord(cursor, "to");
    return Expression(cursor, kParseErrorRename, &to_);
  }
  void Exec(ZnExecContext& context) override {
    ZnStringRef from = nullptr;
    ZnStringRef to = nullptr;
    // The old name is evaluated before the new one, and each has its own error number, so a script
    // error tells which of the two was at fault.
    if (ZnExecContextEvalExprAsString(context, from_, kExecErrorRenameFrom, &from) &&
        ZnExecContextEvalExprAsString(context, to_, kExecErrorRenameTo, &to)) {
      using Rename = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef);
      Rename rename = ZnStatementOperation<Rename>(context, "rename", "Files.Rename");
      if (rename != nullptr) rename(context, from, to);
    }
    ZnValueReleaseInline(to);
    ZnValueReleaseInline(from);
  }

 private:
  ZnExpression* from_ = nullptr;
  ZnExpression* to_ = nullptr;
};

// Serves two statements: "load [url] <u> [with [message] <m>]" and "load extension from file|data
// <s> [with resource path <p>]". They share source_ and message_, and extension_ tells Exec how to
// read them.
class ZnLoadStatement : public ZnStatement {
 public:
  ~ZnLoadStatement() override {
    delete source_;
    delete message_;
  }
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (!ZnStatementSkipWord(cursor, "extension")) {
      ZnStatementSkipWord(cursor, "url");
      if (Expression(cursor, kParseErrorLoadUrl, &source_) != kZnParseNormal) return kZnParseError;
      // Without "with" the url form is complete and message_ stays null, which Exec handles
      // through the optional evaluation.
      if (!ZnStatementSkipWord(cursor, "with")) return kZnParseNormal;
      ZnStatementSkipWord(cursor, "message");
      return Expression(cursor, kParseErrorLoadMessage, &message_);
    }
    extension_ = true;
    // Unlike the filler words of the url form, "from" and then either "file" or "data" are
    // required here, each with its own error number.
    if (!ZnStatementSkipWord(cursor, "from")) return ZnStatementFail(cursor, kParseErrorLoadFrom);
    if (ZnStatementSkipWord(cursor, "data")) {
      from_data_ = true;
    } else if (!ZnStatementSkipWord(cursor, "file")) {
      return ZnStatementFail(cursor, kParseErrorLoadFileOrData);
    }
    if (Expression(cursor, kParseErrorLoadSource, &source_) != kZnParseNormal) return kZnParseError;
    if (!ZnStatementSkipWord(cursor, "with")) return kZnParseNormal;
    if (!ZnStatementSkipWord(cursor, "resource")) return ZnStatementFail(cursor, kParseErrorLoadResource);
    if (!ZnStatementSkipWord(cursor, "path")) return ZnStatementFail(cursor, kParseErrorLoadPath);
    return Expression(cursor, kParseErrorLoadResourcePath, &message_);
  }
  void Exec(ZnExecContext& context) override {
    if (extension_) {
      ExecExtension(context);
      return;
    }
    ZnNameRef message = nullptr;
    ZnStringRef url = nullptr;
    // The message is evaluated before the url, the reverse of their order in the script. This is
    // visible when the expressions have side effects, and when both would fail only the message
    // error is raised.
    if (ZnExecContextEvalOptionalExprAsName(context, message_, kZnEmptyName, kExecErrorLoadMessage, &message) &&
        ZnExecContextEvalExprAsString(context, source_, kExecErrorLoadUrl, &url)) {
      using Load = void (*)(ZnExecContext&, ZnStringRef, ZnNameRef);
      Load load = ZnStatementOperation<Load>(context, "load", "Network.LoadUrl");
      if (load != nullptr) load(context, url, message);
    }
    ZnValueReleaseInline(url);
    ZnValueReleaseInline(message);
  }

 private:
  // Runs the extension form. The resource path is evaluated first and may be null, then the
  // source.
  void ExecExtension(ZnExecContext& context) {
    ZnStringRef resource_path = nullptr;
    ZnValueRef source = nullptr;
    // from_data_ chooses the conversion here and the operation name below, and the two choices
    // must stay paired: "from data" gives a data value to the data operation, "from file" a string
    // to the file operation. source is a ZnValueRef so that it can hold either.
    bool ok = ZnExecContextEvalOptionalExprAsNullableString(context, message_, kExecErrorLoadResourcePath,
                                                            &resource_path) &&
              (from_data_ ? ZnExecContextEvalExprAsData(context, source_, kExecErrorLoadSource, &source)
                          : ZnExecContextEvalExprAsString(context, source_, kExecErrorLoadSource, &source));
    if (ok) {
      using Load = void (*)(ZnExecContext&, ZnValueRef, ZnStringRef);
      const char* method = from_data_ ? "Engine.LoadExtensionFromData" : "Engine.LoadExtensionFromFile";
      Load load = ZnStatementOperation<Load>(context, "load", method);
      if (load != nullptr) load(context, source, resource_path);
    }
    ZnValueReleaseInline(source);
    ZnValueReleaseInline(resource_path);
  }

  ZnExpression* source_ = nullptr;
  // The message, or the resource path of an extension.
  ZnExpression* message_ = nullptr;
  bool extension_ = false;
  bool from_data_ = false;
};

// Handles "unload [url] <u>" and "unload extension <e>". The two forms differ only in the
// operation called, since both pass a single string.
class ZnUnloadStatement : public ZnStatement {
 public:
  ~ZnUnloadStatement() override { delete target_; }
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (ZnStatementSkipWord(cursor, "extension")) {
      extension_ = true;
    } else {
      ZnStatementSkipWord(cursor, "url");
    }
    return Expression(cursor, kParseErrorUnload, &target_);
  }
  void Exec(ZnExecContext& context) override {
    ZnStringRef target = nullptr;
    if (!ZnExecContextEvalExprAsString(context, target_, kExecErrorLoadUrl, &target)) return;
    using Unload = void (*)(ZnExecContext&, ZnStringRef);
    Unload unload = ZnStatementOperation<Unload>(context, "unload",
                                                 extension_ ? "Engine.UnloadExtension" : "Network.UnloadUrl");
    if (unload != nullptr) unload(context, target);
    ZnValueReleaseInline(target);
  }

 private:
  ZnExpression* target_ = nullptr;
  bool extension_ = false;
};

// Handles "post <data> to [url] <u>". Here "to" is required, while "url" may be left out.
class ZnPostStatement : public ZnStatement {
 public:
  ~ZnPostStatement() override {
    delete data_;
    delete url_;
  }
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (Expression(cursor, kParseErrorPostData, &data_) != kZnParseNormal) return kZnParseError;
    if (!ZnStatementSkipWord(cursor, "to")) return ZnStatementFail(cursor, kParseErrorPostTo);
    ZnStatementSkipWord(cursor, "url");
    return Expression(cursor, kParseErrorPostUrl, &url_);
  }
  void Exec(ZnExecContext& context) override {
    ZnValueRef data = nullptr;
    ZnStringRef url = nullptr;
    // The data is evaluated as a general value and not forced to a string, so the operation
    // receives whatever type the expression produced. Only the url is converted.
    if (ZnExecContextEvalExprAsValue(context, data_, kExecErrorPostData, &data) &&
        ZnExecContextEvalExprAsString(context, url_, kExecErrorPostUrl, &url)) {
      using Post = void (*)(ZnExecContext&, ZnValueRef, ZnStringRef);
      Post post = ZnStatementOperation<Post>(context, "post", "Network.PostToUrl");
      if (post != nullptr) post(context, data, url);
    }
    ZnValueReleaseInline(url);
    ZnValueReleaseInline(data);
  }

 private:
  ZnExpression* data_ = nullptr;
  ZnExpression* url_ = nullptr;
};

// Handles "accept [secure|datagram] [connections] [on] [port] <port> [with] [message] <message>",
// followed by an optional verification clause.
class ZnAcceptStatement : public ZnStatement {
 public:
  ~ZnAcceptStatement() override {
    delete port_;
    delete message_;
  }
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    // The else-if makes the two kinds exclusive: after "secure", "datagram" is not looked for, so
    // at most one of the flags is set.
    if (ZnStatementSkipWord(cursor, "secure")) {
      secure_ = true;
    } else if (ZnStatementSkipWord(cursor, "datagram")) {
      datagram_ = true;
    }
    // Each filler word is skipped on its own and may be missing, so "accept connections on port
    // 80" and "accept port 80" reach the port expression alike.
    ZnStatementSkipWord(cursor, "connections");
    ZnStatementSkipWord(cursor, "on");
    ZnStatementSkipWord(cursor, "port");
    if (Expression(cursor, kErrorAccept, &port_) != kZnParseNormal) return kZnParseError;
    ZnStatementSkipWord(cursor, "with");
    ZnStatementSkipWord(cursor, "message");
    if (Expression(cursor, kErrorAccept, &message_) != kZnParseNormal) return kZnParseError;
    if (ZnStatementSkipWord(cursor, "with") && !ZnStatementSkipWord(cursor, "verification"))
      return ZnStatementFail(cursor, kParseErrorAcceptVerification);
    if (ZnStatementSkipWord(cursor, "without")) {
      if (!ZnStatementSkipWord(cursor, "verification")) return ZnStatementFail(cursor, kParseErrorAcceptVerification);
      verify_ = false;
    }
    return kZnParseNormal;
  }
  void Exec(ZnExecContext& context) override {
    uint32_t port = 0;
    ZnNameRef message = nullptr;
    if (ZnExecContextEvalExprAsUnsignedInteger(context, port_, kErrorAccept, &port) &&
        ZnExecContextEvalExprAsName(context, message_, kErrorAccept, &message)) {
      // The secure operation takes one more argument, the verification flag, so each branch
      // declares its own pointer type under the same alias. The plain and datagram operations
      // share a signature and differ only by name.
      if (secure_) {
        using Accept = void (*)(ZnExecContext&, uint32_t, ZnNameRef, bool);
        Accept accept = ZnStatementOperation<Accept>(context, "accept", "Network.AcceptSecureConnectionsOnPort");
        if (accept != nullptr) accept(context, port, message, verify_);
      } else {
        using Accept = void (*)(ZnExecContext&, uint32_t, ZnNameRef);
        const char* method =
            datagram_ ? "Network.AcceptDatagramConnectionsOnPort" : "Network.AcceptConnectionsOnPort";
        Accept accept = ZnStatementOperation<Accept>(context, "accept", method);
        if (accept != nullptr) accept(context, port, message);
      }
    }
    // Only the message is released; the port is a plain integer.
    ZnValueReleaseInline(message);
  }

 private:
  ZnExpression* port_ = nullptr;
  ZnExpression* message_ = nullptr;
  bool secure_ = false;
  bool datagram_ = false;
  // Only "without verification" changes it: secure connections are taken
  // without verification unless a script says so otherwise.
  bool verify_ = false;
};

// Handles "secure socket <name>" with an optional "with verification [for host <host>]" or
// "without verification".
class ZnSecureStatement : public ZnStatement {
 public:
  ~ZnSecureStatement() override {
    delete name_;
    delete host_;
  }
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (!ZnStatementSkipWord(cursor, "socket")) return ZnStatementFail(cursor, kParseErrorSecureSocket);
    if (Expression(cursor, kParseErrorSecureName, &name_) != kZnParseNormal) return kZnParseError;
    if (ZnStatementSkipWord(cursor, "with")) {
      if (!ZnStatementSkipWord(cursor, "verification")) return ZnStatementFail(cursor, kParseErrorSecureVerification);
      // A host can be given only after "with verification". Once "for" has been read, both "host"
      // and its expression are required; in the other forms host_ stays null.
      if (ZnStatementSkipWord(cursor, "for")) {
        if (!ZnStatementSkipWord(cursor, "host")) return ZnStatementFail(cursor, kParseErrorSecureForWithoutHost);
        if (Expression(cursor, kParseErrorSecureHost, &host_) != kZnParseNormal) return kZnParseError;
      }
    }
    if (ZnStatementSkipWord(cursor, "without")) {
      if (!ZnStatementSkipWord(cursor, "verification")) return ZnStatementFail(cursor, kParseErrorSecureVerification);
      verify_ = false;
    }
    return kZnParseNormal;
  }
  void Exec(ZnExecContext& context) override {
    ZnNameRef name = nullptr;
    ZnNameRef host = nullptr;
    if (ZnExecContextEvalExprAsName(context, name_, kExecErrorSecureName, &name) &&
        ZnExecContextEvalOptionalExprAsName(context, host_, kZnEmptyName, kExecErrorSecureHost, &host)) {
      using Secure = void (*)(ZnExecContext&, ZnNameRef, bool, ZnNameRef);
      Secure secure = ZnStatementOperation<Secure>(context, "secure", "Security.SecureSocket");
      if (secure != nullptr) secure(context, name, verify_, host);
    }
    ZnValueReleaseInline(host);
    ZnValueReleaseInline(name);
  }

 private:
  ZnExpression* name_ = nullptr;
  ZnExpression* host_ = nullptr;
  // True unless the script says "without verification", so a bare "secure socket <name>" passes
  // true to the operation.
  bool verify_ = true;
};

// Creates one statement for the factory. The argument is unnamed because the class is already
// fixed by the template parameter. With nothrow, a failed allocation yields null rather than an
// exception, so the caller has to be ready for null.
template <typename Statement>
ZnStatement* New(uint32_t) {
  return new (std::nothrow) Statement();
}

}  // namespace

// Has external linkage, unlike the classes above, which are reachable only through the creators
// registered here. A new statement in this group needs an id, a class and a line here.
void ZnProcessAndUrlStatementsRegister() {
  ZnStatementFactoryRegister(kStatementIdKill, New<ZnKillStatement>);
  ZnStatementFactoryRegister(kStatementIdLaunch, New<ZnLaunchStatement>);
  ZnStatementFactoryRegister(kStatementIdRename, New<ZnRenameStatement>);
  ZnStatementFactoryRegister(kStatementIdLoad, New<ZnLoadStatement>);
  ZnStatementFactoryRegister(kStatementIdUnload, New<ZnUnloadStatement>);
  ZnStatementFactoryRegister(kStatementIdPost, New<ZnPostStatement>);
  ZnStatementFactoryRegister(kStatementIdAccept, New<ZnAcceptStatement>);
  ZnStatementFactoryRegister(kStatementIdSecure, New<ZnSecureStatement>);
}
