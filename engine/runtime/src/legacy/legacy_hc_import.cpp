/*
 * Runs the HyperCard stack import through a function registered at run time, and keeps one shared
 * status text for it. The statement checks disk access first, then calls the importer and turns
 * its outcome into a thrown error or into silence. The status text can be stored directly or
 * through the property, and both ways end in the same slot.
 */
#include "runtime/legacy_hc_import.h"

#include "foundation/foundation.h"
#include "script/exec_context_ops.h"

namespace {

enum : uint16_t {
  kErrorCantOpen = 262,
  kErrorCantImport = 263,
};

ZnLegacyHcImporter s_importer = nullptr;
ZnStringRef s_import_stat = nullptr;

}  // namespace

void ZnLegacySetHcImporter(ZnLegacyHcImporter importer) { s_importer = importer; }

ZnStringRef ZnLegacyHcImportStatText() { return s_import_stat != nullptr ? s_import_stat : kZnEmptyString; }

void ZnLegacyStoreHcImportStat(ZnStringRef text) {
  if (text == s_import_stat) return;
  // The new text is retained before the old one is released, and null clears the slot.
  if (text != nullptr) ZnValueRetain(text);
  if (s_import_stat != nullptr) ZnValueRelease(s_import_stat);
  s_import_stat = text;
}

void ZnLegacyGetHcImportStat(ZnExecContext&, ZnStringRef* r_value) {
  *r_value = static_cast<ZnStringRef>(ZnValueRetain(ZnLegacyHcImportStatText()));
}

void ZnLegacySetHcImportStat(ZnExecContext&, ZnStringRef value) { ZnLegacyStoreHcImportStat(value); }

void ZnLegacyExecImportHypercardStack(ZnExecContext& context, ZnStringRef file) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  // With no importer registered the outcome counts as not imported, so the statement throws 263.
  const uint32_t outcome = s_importer != nullptr ? s_importer(file) : kZnLegacyHcNotImported;
  if (outcome == kZnLegacyHcUnreadable) ZnExecContextThrow(context, kErrorCantOpen, nullptr);
  else if (outcome != kZnLegacyHcImported) ZnExecContextThrow(context, kErrorCantImport, nullptr);
}
