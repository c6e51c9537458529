// Names of messages the objects send often, each made at its first use.
#include "model/object_message_names.h"

#include "foundation/foundation.h"

namespace {

ZnNameRef g_name_changed = nullptr;

}  // namespace

ZnNameRef ZnObjectsNameChangedName() {
  if (g_name_changed == nullptr) {
    static const char kText[] = "nameChanged";
    ZnNameRef made = nullptr;
    if (!ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(kText), sizeof kText - 1, &made))
      return nullptr;
    g_name_changed = made;
  }
  return g_name_changed;
}

void ZnObjectsForgetMessageNames() {
  ZnValueRelease(g_name_changed);
  g_name_changed = nullptr;
}
