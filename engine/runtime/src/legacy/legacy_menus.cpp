// The statements of the old menu bar and colour map: doMenu runs the script
// that a menu item of the old menu bar stood for, the colour map's lock is
// a flag that nothing reads, and no browser runs text.
#include <cstring>

#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/legacy_ops.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/object_access.h"

namespace {

constexpr uint16_t kExecErrorDoInBrowser = 702;

// Both pointers refer to string literals, so a row owns nothing and is never freed.
struct MenuItem {
  const char* item;
  const char* script;
};

// Searched from the last row to the first. The lines of a script of several
// lines are joined by a line feed and 32 spaces.
#define ZN_MENU_LINE "\n                                "
constexpr MenuItem kMenuItems[] = {
    {"new stack...", "create stack" ZN_MENU_LINE "set the mainStack of the topStack to \"Home\"" ZN_MENU_LINE
                     "modal \"Stack Properties\""},
    {"open stack...", "answer file \"Choose a stack to open...\"" ZN_MENU_LINE "if it is not empty then" ZN_MENU_LINE
                      "set the cursor to watch" ZN_MENU_LINE "topLevel it" ZN_MENU_LINE "end if"},
    {"close stack", "close this stack"},
    {"compact stack", "compact stack"},
    {"print card", "print this card"},
    {"print stack...", "print this stack"},
    {"quit hypercard", "quit"},
    {"quit", "quit"},
    {"undo", "undo"},
    {"cut", "cut"},
    {"copy", "copy"},
    {"paste", "paste"},
    {"new card", "create card"},
    {"delete card", "delete this card"},
    {"cut card", "cut this card"},
    {"copy card", "copy this card"},
    {"background", "edit background"},
    {"back", "go back"},
    {"home", "go home"},
    {"help", "help"},
    {"recent", "go recent"},
    {"first", "go to first card"},
    {"prev", "go to prev card"},
    {"next", "go to next card"},
    {"last", "go to last card"},
    {"find...", "modeless \"Find\""},
    {"message", "modeless \"Message Box\""},
    {"bring closer", "set the layer of the selobj to the layer of the selobj+1"},
    {"send farther", "set the layer of the selobj to the layer of the selobj-1"},
    {"new button", "create button"},
    {"new field", "create field"},
    {"new background", "create background"},
};
#undef ZN_MENU_LINE

// Adding or removing a row stops the build until this count is changed with it.
static_assert(sizeof kMenuItems / sizeof kMenuItems[0] == 32, "the old menu bar has 32 items");

bool g_colormap_locked = false;

}  // namespace

// Gives the script for a menu item, ignoring case, so "Quit HyperCard" finds the row "quit
// hypercard" and yields "quit". The answer points into the table and must not be freed; null means
// that no row matches.
const char* ZnLegacyMenuItemScript(ZnStringRef item) {
  // The test reads i before the decrement, so the body sees 31 down to 0 and the unsigned index is
  // never used after it wraps.
  for (size_t i = sizeof kMenuItems / sizeof kMenuItems[0]; i-- > 0;)
    if (ZnStringIsEqualToCString(item, kMenuItems[i].item, kZnStringOptionCaseless)) return kMenuItems[i].script;
  return nullptr;
}

// Looks the item up in the table and runs its script as message text against the context's object.
// The statement adds no behaviour of its own for single items, so a new item needs just a new row.
void ZnLegacyExecDoMenu(ZnExecContext& context, ZnStringRef item) {
  const char* script = ZnLegacyMenuItemScript(item);
  // An unknown item is not an error: the text goes into the result and the status stays as it was.
  // The item "Foo" leaves: doMenu "Foo" not implemented.
  if (script == nullptr) {
    ZnStringRef result = nullptr;
    if (!ZnStringFormat(&result, "doMenu \"%@\" not implemented", item)) {
      ZnRuntimeFail(context);
      return;
    }
    ZnResultSetToValue(result);
    ZnValueRelease(result);
    return;
  }
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  ZnStringRef text = nullptr;
  // The string is created last, so the failure branch has no reference to release.
  if (access == nullptr || context.object == nullptr || !ZnStringCreateWithCString(script, &text)) {
    ZnRuntimeFail(context);
    return;
  }
  // A script that fails marks the context as failed; the text is released on both outcomes.
  if (!access->ExecuteMessageText(context.object, text, false)) context.status = kZnExecStatusError;
  ZnValueRelease(text);
}

void ZnLegacyExecLockColormap(ZnExecContext&) { g_colormap_locked = true; }

void ZnLegacyExecUnlockColormap(ZnExecContext&) { g_colormap_locked = false; }

bool ZnLegacyColormapIsLocked() { return g_colormap_locked; }

// The text is ignored, and the statement throws 702 on every call.
void ZnLegacyExecDoInBrowser(ZnExecContext& context, ZnStringRef) {
  ZnRuntimeThrow(context, kExecErrorDoInBrowser);
}
