// Ring operations of ZnListNode and the singly linked list helpers.
#include "engine/list_node.h"

ZnListNode::~ZnListNode() { Unlink(); }

void ZnListNode::Unlink() {
  m_next->m_prev = m_prev;
  m_prev->m_next = m_next;
  m_next = this;
  m_prev = this;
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

void ZnListNode::InsertBefore(ZnListNode* other) {
  ZnListNode* first = m_next;
  ZnListNode* before = other->m_prev;
  before->m_next = first;
  first->m_prev = before;
  m_next = other;
  other->m_prev = this;
}

void ZnListNode::Splice(ZnListNode* other) {
  m_prev->m_next = other;
  other->m_prev->m_next = this;
  ZnListNode* prev = m_prev;
  m_prev = other->m_prev;
  other->m_prev = prev;
}

ZnListNode* ZnListNode::RemoveFrom(ZnListNode*& list) {
  if (list == this) list = m_next == this ? nullptr : m_next;
  Unlink();
  return this;
}

void ZnListNode::MoveToFront(ZnListNode*& list) {
  if (list == this) return;
  Unlink();
  if (list != nullptr) InsertBefore(list);
  list = this;
}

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
