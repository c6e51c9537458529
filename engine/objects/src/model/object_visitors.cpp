// Object visitors: the walk of an object and its children, the visitor's
// defaults by kind, and the save-version walk.
#include "objects/object.h"
#include "objects/object_visitor.h"
#include "objects/paragraph.h"

bool ZnObjectVisitor::OnObject(ZnObject*) { return true; }
bool ZnObjectVisitor::OnControl(ZnObject* control) { return OnObject(control); }
bool ZnObjectVisitor::OnStack(ZnObject* stack) { return OnObject(stack); }
bool ZnObjectVisitor::OnAudioClip(ZnObject* clip) { return OnObject(clip); }
bool ZnObjectVisitor::OnVideoClip(ZnObject* clip) { return OnObject(clip); }
bool ZnObjectVisitor::OnCard(ZnObject* card) { return OnObject(card); }
bool ZnObjectVisitor::OnGroup(ZnObject* group) { return OnControl(group); }
bool ZnObjectVisitor::OnField(ZnObject* field) { return OnControl(field); }
bool ZnObjectVisitor::OnButton(ZnObject* button) { return OnControl(button); }
bool ZnObjectVisitor::OnImage(ZnObject* image) { return OnControl(image); }
bool ZnObjectVisitor::OnScrollbar(ZnObject* scrollbar) { return OnControl(scrollbar); }
bool ZnObjectVisitor::OnPlayer(ZnObject* player) { return OnControl(player); }
bool ZnObjectVisitor::OnGraphic(ZnObject* graphic) { return OnControl(graphic); }
bool ZnObjectVisitor::OnEps(ZnObject* eps) { return OnControl(eps); }
bool ZnObjectVisitor::OnParagraph(ZnParagraph*) { return true; }
bool ZnObjectVisitor::OnBlock(ZnBlock*) { return true; }
bool ZnObjectVisitor::OnStyledText(ZnObject* holder) { return OnObject(holder); }
bool ZnObjectVisitor::OnWidget(ZnObject* widget) { return OnControl(widget); }

bool ZnSaveVersionVisitor::Note(uint32_t version) {
  if (version > version_) version_ = version;
  return version_ < kNewestVersion;
}

bool ZnSaveVersionVisitor::OnObject(ZnObject* object) { return Note(object->GetVersionNeeded()); }

bool ZnSaveVersionVisitor::OnParagraph(ZnParagraph* paragraph) { return Note(paragraph->GetVersionNeeded()); }

bool ZnSaveVersionVisitor::OnBlock(ZnBlock* block) { return Note(block->GetVersionNeeded()); }

bool ZnObject::Visit(uint32_t flags, uint32_t extra, ZnObjectVisitor& visitor) {
  bool after = (flags & kZnVisitAfterChildren) != 0;
  if (!after && !VisitSelf(visitor)) return false;
  bool result = true;
  if ((flags & kZnVisitChildren) != 0) result = VisitChildren(flags, extra, visitor);
  if (result && after) result = VisitSelf(visitor);
  return result;
}

bool ZnObject::VisitChildren(uint32_t, uint32_t, ZnObjectVisitor&) { return true; }

uint32_t ZnObject::GetSaveVersionNeeded() {
  ZnSaveVersionVisitor visitor;
  Visit(kZnVisitChildren | kZnVisitForSaving, 0, visitor);
  return visitor.GetVersion();
}
