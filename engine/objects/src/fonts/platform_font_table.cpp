// The dispatcher's font table: the platform fonts made through the platform
// seam, one per distinct request, kept until the table is deleted. Without
// platform operations no font can be made and every request gives none.
#include <new>

#include "foundation/foundation.h"
#include "objects/dispatch.h"
#include "objects/font.h"

namespace {

struct Entry {
  Entry* next;
  ZnNameRef name;
  uint16_t requested_size;
  uint16_t style;
  bool printer_metrics;
  ZnPlatformFont* font;
};

Entry* g_table = nullptr;

}  // namespace

ZnPlatformFont* ZnDispatch::CreatePlatformFont(ZnNameRef name, uint16_t* x_size, uint16_t style,
                                               bool printer_metrics) {
  const ZnFontPlatform* platform = ZnFontGetPlatform();
  if (platform == nullptr || platform->create_font == nullptr) return nullptr;
  for (Entry* entry = g_table; entry != nullptr; entry = entry->next) {
    if (entry->name == name && entry->requested_size == *x_size && entry->style == style &&
        entry->printer_metrics == printer_metrics) {
      if (entry->font != nullptr) *x_size = entry->font->size;
      return entry->font;
    }
  }
  auto* entry = new (std::nothrow) Entry;
  if (entry == nullptr) return nullptr;
  entry->name = static_cast<ZnNameRef>(ZnValueRetain(name != nullptr ? name : kZnEmptyName));
  entry->requested_size = *x_size;
  entry->style = style;
  entry->printer_metrics = printer_metrics;
  entry->font = platform->create_font(entry->name, x_size, style, printer_metrics);
  entry->next = g_table;
  g_table = entry;
  return entry->font;
}

void ZnDispatch::DeleteFontTable() {
  // No handle may keep a record that goes now.
  ZnFontDetachPlatformFonts();
  const ZnFontPlatform* platform = ZnFontGetPlatform();
  while (g_table != nullptr) {
    Entry* entry = g_table;
    g_table = entry->next;
    if (entry->font != nullptr && platform != nullptr && platform->delete_font != nullptr)
      platform->delete_font(entry->font);
    ZnValueRelease(entry->name);
    delete entry;
  }
}
