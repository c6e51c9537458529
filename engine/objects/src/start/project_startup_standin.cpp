// Waits for the project stream and installer start-up.
// Stands in for the dispatcher's start-up that opens the embedded project,
// until the project stream and the stacks exist: the project is the file
// named after the engine with ".dat" appended (where a project that is not
// in the executable lives), read as a script-only stack (a first line
// 'script "<name>"', then the stack's script). It becomes the default stack
// with one card, and "startUp" goes to that card. Without the file there is
// no project and nothing opens.
#include "start/project_startup_standin.h"

#include <new>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/stack.h"
#include "stacks/card_standin.h"
#include "objects/object_visitor.h"
#include "script/exec_context_ops.h"
#include "script/script_cursor.h"

namespace {

// What ends the message path of the project: no script and no parent.
class ProjectDispatcher : public ZnObject {
 public:
  bool VisitSelf(ZnObjectVisitor& visitor) override { return visitor.OnObject(this); }
  const char* GetTypeName() const override { return "dispatcher"; }
};

// The stack's one card: what it does not handle goes on to the stack.
struct Project {
  ProjectDispatcher* dispatcher = nullptr;
  ZnStack* stack = nullptr;
  ZnCardStandIn* card = nullptr;
};
Project g_project;

// The text after a byte-order mark, as a string of UTF-8 bytes.
bool DecodeText(ZnDataRef data, ZnStringRef* r_text) {
  const uint8_t* bytes = ZnDataGetBytePtr(data);
  uint32_t length = ZnDataGetLength(data);
  if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    bytes += 3;
    length -= 3;
  }
  return ZnStringCreateWithBytes(bytes, length, kZnStringEncodingUTF8, false, r_text);
}

}  // namespace

bool ZnParseScriptOnlyStack(ZnStringRef text, ZnStringRef* r_name, ZnStringRef* r_script) {
  *r_name = nullptr;
  *r_script = nullptr;
  uint32_t length = ZnStringGetLength(text);
  uint32_t line_end = 0;
  while (line_end < length && ZnStringGetCharAtIndex(text, line_end) != '\n') ++line_end;
  ZnStringRef header = nullptr;
  if (!ZnStringCopySubstring(text, 0, line_end, &header)) return false;
  ZnScriptCursor cursor(header);
  uint32_t type = 0;
  bool named = cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord && cursor.TokenIs("script") &&
               cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenQuoted;
  if (named) *r_name = static_cast<ZnStringRef>(ZnValueRetain(cursor.GetTokenString()));
  ZnValueRelease(header);
  if (!named) return false;
  uint32_t start = line_end < length ? line_end + 1 : length;
  if (!ZnStringCopySubstring(text, start, length - start, r_script)) {
    ZnValueRelease(*r_name);
    *r_name = nullptr;
    return false;
  }
  return true;
}

int32_t ZnProjectStartupStandIn() {
  ZnStringRef path = nullptr;
  ZnDataRef data = nullptr;
  if (Znenginepath == nullptr || !ZnStringFormat(&path, "%@.dat", Znenginepath)) return 2;
  bool found = ZnSFileGetContents(path, &data);
  ZnValueRelease(path);
  if (!found) {
    // No project beside the engine: nothing to open.
    ZnExecDropPendingError();
    return 0;
  }
  ZnStringRef text = nullptr;
  ZnStringRef name = nullptr;
  ZnStringRef script = nullptr;
  bool parsed = DecodeText(data, &text) && ZnParseScriptOnlyStack(text, &name, &script);
  ZnValueRelease(data);
  ZnValueRelease(text);
  if (!parsed) {
    ZnExecDropPendingError();
    ZnValueRelease(name);
    ZnValueRelease(script);
    return 2;
  }
  Project& project = g_project;
  project.dispatcher = new (std::nothrow) ProjectDispatcher();
  project.stack = new (std::nothrow) ZnStack();
  project.card = new (std::nothrow) ZnCardStandIn();
  ZnNameRef stack_name = nullptr;
  bool made = project.dispatcher != nullptr && project.stack != nullptr && project.card != nullptr &&
              ZnNameCreate(name, &stack_name);
  ZnValueRelease(name);
  if (!made) {
    ZnValueRelease(script);
    ZnProjectShutdownStandIn();
    return 2;
  }
  project.stack->SetName(stack_name);
  ZnValueRelease(stack_name);
  project.stack->SetParent(project.dispatcher);
  project.stack->SetScriptText(script);
  ZnValueRelease(script);
  project.card->SetId(project.stack->NewObjectId());
  project.stack->AppendCard(project.card);
  Zndefaultstack.Set(project.stack);
  Znstaticdefaultstack.Set(project.stack);
  project.card->SendMessage(ZnNAME("startUp"));
  return 0;
}

void ZnProjectShutdownStandIn() {
  Project& project = g_project;
  // The stack deletes its cards.
  if (project.stack == nullptr) delete project.card;
  delete project.stack;
  delete project.dispatcher;
  project = Project();
}
