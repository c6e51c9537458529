// The engine-wide undo list.
#include "objects/undo_list.h"

#include <algorithm>
#include <new>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "objects/stack.h"

ZnUndoList* ZnUndoList::Get() { return Znundolist; }

bool ZnUndoList::Create() {
  if (Znundolist == nullptr) Znundolist = new (std::nothrow) ZnUndoList;
  return Znundolist != nullptr;
}

void ZnUndoList::Destroy() {
  delete Znundolist;
  Znundolist = nullptr;
}

void ZnUndoList::Add(ZnObject* object, ZnUndoRecord* record) {
  nodes_.push_back({object, record});
  ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
  ZnObject* card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
  if (card != nullptr) card->SendMessage(ZnNAME("undoChanged"));
}

bool ZnUndoList::Undo() {
  if (nodes_.empty()) return false;
  // Each node goes to the head of the new list as it is handed back.
  std::vector<Node> taken;
  taken.swap(nodes_);
  for (Node& node : taken) node.object->Undo(node.record);
  std::reverse(taken.begin(), taken.end());
  // A handler that ran meanwhile may have added records of its own: those
  // of the action undone come first.
  taken.insert(taken.end(), nodes_.begin(), nodes_.end());
  nodes_.swap(taken);
  return true;
}

void ZnUndoList::DestroyNode(Node& node) {
  node.object->FreeUndo(node.record);
  // A deleted control lives on only for its record.
  const bool owns_object = node.record->kind == kZnUndoDeletedControl;
  delete node.record;
  if (owns_object) delete node.object;
}

void ZnUndoList::RemoveObject(ZnObject* object) {
  for (auto at = nodes_.begin(); at != nodes_.end(); ++at) {
    if (at->object != object) continue;
    Node node = *at;
    nodes_.erase(at);
    DestroyNode(node);
    return;
  }
}

void ZnUndoList::Clear() {
  std::vector<Node> nodes;
  nodes.swap(nodes_);
  for (Node& node : nodes) DestroyNode(node);
}
