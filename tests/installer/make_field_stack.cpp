// Writes the main stack of the installer test of fields: a stack file whose
// card holds a field with text of its own (two paragraphs, one of them
// styled) and whose script, at startUp, reads that text, sets new text and
// reads it back, then quits.
//
//   make-field-stack OUT
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/engine_globals.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/deletion_pool.h"
#include "objects/dispatch.h"
#include "objects/field.h"
#include "objects/objects_startup.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "runtime/runtime_startup.h"
#include "script/script_startup.h"
#include "windows/win32_system.h"

namespace {

const char kScript[] =
    "on startUp\n"
    "  put \"saved:\" && line 1 of field \"note\" & \"|\" & line 2 of field \"note\"\n"
    "  put \"a\" & return & return & \"b\" into field \"note\"\n"
    "  put \"lines:\" && the number of lines of field \"note\" && \"[\" & line 2 of field \"note\" & \"]\"\n"
    "  put \"x\" after char 1 of field \"note\"\n"
    "  delete line 2 of field \"note\"\n"
    "  put \"now:\" && field \"note\"\n"
    "  quit 0\n"
    "end startUp\n";

ZnStringRef Text(const char* text) {
  ZnStringRef made = nullptr;
  ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)),
                          kZnStringEncodingUTF8, false, &made);
  return made;
}

// The stack with its card and field, saved at the path; 0 when it was.
int Write(const char* path) {
  ZnDispatch dispatcher;
  auto* stack = new ZnStack;
  stack->SetNameFromCString("Fields");
  stack->SetId(3000);
  ZnStringRef script = Text(kScript);
  stack->SetScriptText(script);
  ZnValueRelease(script);
  auto* card = new ZnCard;
  card->SetId(1002);
  stack->AppendCard(card);
  auto* field = new ZnField;
  field->SetId(2000);
  field->SetNameFromCString("note");
  card->AddChild(field, nullptr);
  ZnStringRef text = Text("saved text\nsecond line");
  bool ok = text != nullptr && field->SetText(card->GetId(), text, kZnFieldTextLines);
  if (text != nullptr) ZnValueRelease(text);
  ZnParagraph* second = ok ? field->GetCardParagraphs(card->GetId())->NextParagraph() : nullptr;
  if (second != nullptr && second->GetBlocks() != nullptr) second->GetBlocks()->SetTextStyleValue(0x0100 | 85);
  ZnStringRef out = Text(path);
  ok = ok && out != nullptr && dispatcher.SaveStack(stack, out, -1) == kZnDispatchOk;
  if (out != nullptr) ZnValueRelease(out);
  delete stack;
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-field-stack OUT\n");
    return 2;
  }
  Znnoui = true;
  if (!ZnInitialize()) return 1;
  ZnRuntimeInitialize();
  ZnWin32SystemInstall();
  int status = 1;
  if (ZnSSystemEnsureInitialized()) {
    ZnObjectsInitialize();
    if (ZnScriptInitialize() && ZnDeletionPoolsInitialize() && ZnStackListsCreate()) {
      status = Write(argv[1]);
      if (status != 0) std::fprintf(stderr, "make-field-stack: can't write %s\n", argv[1]);
      ZnDeletionPoolsDrainAll();
      ZnStackListsDestroy();
    }
    ZnObjectsFinalize();
    ZnScriptFinalize();
    ZnSSystemFinalize();
  }
  ZnWin32SystemRemove();
  ZnRuntimeFinalize();
  ZnFinalize();
  return status;
}
