// Walks and insertions of the rings that the object tree is made of: the
// cards, controls and substacks of a stack, the children of a group and the
// pointers of a card, each held by a pointer to its first node (null when
// empty).
#pragma once

#include <type_traits>

#include "engine/list_node.h"

// Visits each node from the head to the last until the visit answers false
// (a visit that answers nothing visits them all). The successor is taken
// before the visit and the walk ends at the node that was last when it
// began, so the visit may take its own node out of the ring, the head
// included. True when the walk went to the end.
template <typename Node, typename Visit>
bool ZnRingEach(Node* ring, Visit visit) {
  if (ring == nullptr) return true;
  Node* const last = static_cast<Node*>(ring->Prev());
  for (Node* node = ring;;) {
    Node* next = static_cast<Node*>(node->Next());
    const bool at_last = node == last;
    if constexpr (std::is_void_v<decltype(visit(node))>) {
      visit(node);
    } else if (!visit(node)) {
      return false;
    }
    if (at_last) return true;
    node = next;
  }
}

// The first node the visit answers true for, or null.
template <typename Node, typename Visit>
Node* ZnRingFirst(Node* ring, Visit visit) {
  Node* hit = nullptr;
  ZnRingEach(ring, [&](Node* node) {
    if (!visit(node)) return true;
    hit = node;
    return false;
  });
  return hit;
}

template <typename Node>
bool ZnRingHolds(Node* ring, const ZnListNode* wanted) {
  return ZnRingFirst(ring, [wanted](Node* node) { return node == wanted; }) != nullptr;
}

// Puts the node (in no ring) in front of `before`, a node of the ring: at
// the end without one, and as the new head in front of the head.
template <typename Node>
void ZnRingInsertBefore(Node*& ring, Node* node, Node* before) {
  if (before == nullptr) {
    node->AppendTo(ring);
  } else if (before == ring) {
    node->PushFront(ring);
  } else {
    node->InsertBefore(before);
  }
}

// True when the node already stands in front of `before` (last in the ring
// without one), so that moving it there changes nothing. In front of the
// head means becoming the head, which the last node is not.
template <typename Node>
bool ZnRingStandsBefore(Node* ring, const Node* node, const ZnListNode* before) {
  if (before == nullptr) return node->Next() == ring;
  return before != ring && node->Next() == before;
}
