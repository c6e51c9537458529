// The combo box's entry field: an open combo box embeds a field that shows
// its label and takes its keys and focus. The label follows the field: it
// is read back from the field's text before it is answered, registered as
// a mnemonic or saved, and a new label or a picked line becomes the field's
// text.
#include <new>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/button.h"
#include "objects/field.h"
#include "objects/looks.h"
#include "script/exec_context_ops.h"

bool ZnButton::WantsEntryField() const { return IsMenuButton() && menu_mode_ == kZnMenuModeComboBox; }

void ZnButton::CreateEntryField() {
  if (entry_field_ != nullptr || !IsOpen() || !WantsEntryField()) return;
  auto* field = new (std::nothrow) ZnField;
  if (field == nullptr) {
    ZnExecDropPendingError();
    return;
  }
  field->SetParent(this);
  if ((GetTextAttributeFlags() & kZnObjectTextUnicode) != 0) field->SetTextAttributeFlagBits(true, kZnObjectTextUnicode);
  if (!field->SetText(0, label_, kZnFieldTextLines)) ZnExecDropPendingError();
  entry_field_ = field;
  field->Open();
  PlaceEntryField();
}

void ZnButton::PlaceEntryField() {
  if (entry_field_ == nullptr) return;
  // The field fills the body inside the border, left of the square arrow
  // (as wide as the button is high).
  const ZnRectangle rect = GetRect();
  const int32_t border = GetBorderWidth();
  const int32_t arrow = rect.height + (Znlookandfeel == kLookMacintosh ? 5 : 0);
  const int32_t width = static_cast<int32_t>(rect.width) - 2 * border - arrow;
  const int32_t height = static_cast<int32_t>(rect.height) - 2 * border;
  entry_field_->SetRect({static_cast<int16_t>(rect.x + border), static_cast<int16_t>(rect.y + border),
                         static_cast<uint16_t>(width > 0 ? width : 0), static_cast<uint16_t>(height > 0 ? height : 0)});
}

void ZnButton::SyncLabelFromEntryField() {
  if (entry_field_ == nullptr) return;
  ZnStringRef text = nullptr;
  if (!entry_field_->ExportPlainText(0, 0, kZnTextNone, &text)) {
    ZnExecDropPendingError();
    return;
  }
  ZnValueRelease(label_);
  label_ = text;
  SetFlagBits(true, kZnButtonFlagHasLabel);
}

void ZnButton::ShowLabelInEntryField() {
  if (entry_field_ == nullptr) return;
  if (!entry_field_->SetText(0, label_, kZnFieldTextLines)) ZnExecDropPendingError();
}

void ZnButton::DeleteEntryField() {
  if (entry_field_ == nullptr) return;
  SyncLabelFromEntryField();
  ZnField* field = entry_field_;
  entry_field_ = nullptr;
  while (field->IsOpen()) field->Close();
  delete field;
}

void ZnButton::SetRectRaw(const ZnRectangle& rect) {
  ZnControl::SetRectRaw(rect);
  PlaceEntryField();
}
