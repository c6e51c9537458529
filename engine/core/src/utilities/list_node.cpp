// Ring operations of ZnListNode and the singly linked list helpers.
#include "engine/list_node.h"

// Nodes form circular rings in which a lone node points to itself, so Unlink needs no null checks
// or special cases. A list is a pointer to its head node. Destroying a node does not update that
// pointer, so a head must leave through RemoveFrom first.
ZnListNode::~ZnListNode() { Unlink(); }

void ZnListNode::Unlink() {
  next_->prev_ = prev_;
  prev_->next_ = next_;
  next_ = this;
  prev_ = this;
}

void ZnListNode::AppendTo(ZnListNode*& list) {
  if (list == nullptr) {
    list = this;
    return;
  }
  // The node's ring goes in between the list's last node and its head.
  list->Splice(this);
}

void ZnListNode::PushFront(ZnListNode*& list) {
  AppendTo(list);
  list = this;
}

// The node's whole ring moves, with this node last: a ring of this, a, b goes in as a, b, this.
void ZnListNode::InsertBefore(ZnListNode* other) {
  ZnListNode* first = next_;
  ZnListNode* before = other->prev_;
  before->next_ = first;
  first->prev_ = before;
  next_ = other;
  other->prev_ = this;
}

void ZnListNode::Splice(ZnListNode* other) {
  prev_->next_ = other;
  other->prev_->next_ = this;
  ZnListNode* prev = prev_;
  prev_ = other->prev_;
  other->prev_ = prev;
}

ZnListNode* ZnListNode::RemoveFrom(ZnListNode*& list) {
  // The head advances before Unlink points next_ back at this node; removing the last node leaves
  // the list null.
  if (list == this) list = next_ == this ? nullptr : next_;
  Unlink();
  return this;
}

void ZnListNode::MoveToFront(ZnListNode*& list) {
  if (list == this) return;
  Unlink();
  if (list != nullptr) InsertBefore(list);
  list = this;
}

// The node's own next is kept, so it must be null unless a whole chain is being appended.
void ZnSListAppend(ZnSListNode** x_list, ZnSListNode* node) {
  ZnSListNode** link = x_list;
  while (*link != nullptr) link = &(*link)->next;
  *link = node;
}

ZnSListNode* ZnSListPopFront(ZnSListNode** x_list) {
  ZnSListNode* node = *x_list;
  if (node == nullptr) return nullptr;
  *x_list = node->next;
  node->next = nullptr;
  return node;
}

void ZnSListPushFront(ZnSListNode** x_list, ZnSListNode* node) {
  node->next = *x_list;
  *x_list = node;
}
