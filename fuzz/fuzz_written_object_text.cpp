// Object texts read by the reader of the forms the engine writes, beside the
// script parser's chunk: the input, taken as native text, names an object of
// a small stack (two cards, controls on them and in a group, a substack) or
// does not. Whenever the reader takes a text it must find what the parsed
// chunk finds, with the same part; it must never read past the text.
#include <cstdint>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/dispatch.h"
#include "objects/field.h"
#include "objects/group.h"
#include "objects/objects_startup.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/chunk.h"
#include "script/written_object_text.h"

namespace {

constexpr size_t kMaximumInput = 4096;

template <typename Kind>
Kind* Named(uint32_t id, const char* name) {
  auto* made = new Kind;
  made->SetId(id);
  made->SetNameFromCString(name);
  return made;
}

// The stack "x" (file "/tmp/x.kst"): card 1002 "alpha" with button 1003
// "b1" and group 1004 "grp" holding field 1005 "f1"; card 1006 "beta" with
// button 1007 "2"; the substack "sub" with card 2002 and button 2003 "sb".
void MakeStacks() {
  if (Znopenstacks == nullptr) FuzzCheck(ZnStackListsCreate(), "the stack lists are made");
  auto* dispatcher = new ZnDispatch;
  auto* stack = new ZnStack;
  stack->SetNameFromCString("x");
  stack->SetFileName(ZnSTR("/tmp/x.kst"));
  dispatcher->AddStack(stack);
  stack->SetParent(dispatcher);
  auto* alpha = Named<ZnCard>(1002, "alpha");
  stack->AppendCard(alpha);
  alpha->AddChild(Named<ZnButton>(1003, "b1"), nullptr);
  auto* group = Named<ZnGroup>(1004, "grp");
  alpha->AddChild(group, nullptr);
  group->AppendChild(Named<ZnField>(1005, "f1"));
  auto* beta = Named<ZnCard>(1006, "beta");
  stack->AppendCard(beta);
  beta->AddChild(Named<ZnButton>(1007, "2"), nullptr);
  auto* sub = new ZnStack;
  sub->SetNameFromCString("sub");
  stack->AddSubstack(sub);
  auto* sub_card = Named<ZnCard>(2002, "subcard");
  sub->AppendCard(sub_card);
  sub_card->AddChild(Named<ZnButton>(2003, "sb"), nullptr);
  stack->SetId(3000);
  Zndefaultstack.Set(stack);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartScript();
  static const bool started = [] {
    ZnObjectsInitialize();
    MakeStacks();
    return true;
  }();
  (void)started;
  if (size > kMaximumInput) return 0;
  ZnStringRef text = nullptr;
  FuzzCheck(ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(data), static_cast<uint32_t>(size),
                                          &text),
            "the text is made");
  ZnExecContext context(Zndefaultstack.Get(), nullptr, nullptr);
  ZnObjectBase* parsed = nullptr;
  uint32_t parsed_part = 0;
  delete ZnChunk::ParseObjectText(context, text, &parsed, &parsed_part);
  FuzzDropPendingError();
  ZnObjectBase* read = nullptr;
  uint32_t read_part = 0;
  if (ZnFindObjectByWrittenText(context, text, &read, &read_part)) {
    FuzzCheck(read == parsed, "the text names the object the parsed chunk names");
    FuzzCheck(read_part == parsed_part, "with the same part");
  } else {
    FuzzCheck(read == nullptr && read_part == 0, "a text left to the parser names nothing here");
  }
  ZnValueRelease(text);
  return 0;
}
