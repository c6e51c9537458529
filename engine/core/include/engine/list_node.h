// Intrusive lists of the engine.
//
// ZnListNode is the base of every element of the engine's circular doubly
// linked lists and of every engine object. A list is a pointer to its first
// node (null when empty); the last node is head->prev. A node in no list is a
// ring of one: next and prev point to itself.
//
// The singly linked lists of the queues keep their link in the first word of
// each node (ZnSListNode).
#pragma once

#include <cstdint>

class ZnListNode {
 public:
  ZnListNode() : next_(this), prev_(this) {}
  // Unlinks the node from its ring. A list's head pointer is not touched, so
  // a node that heads a list is taken off with RemoveFrom first.
  virtual ~ZnListNode();

  ZnListNode(const ZnListNode&) = delete;
  ZnListNode& operator=(const ZnListNode&) = delete;

  ZnListNode* Next() const { return next_; }
  ZnListNode* Prev() const { return prev_; }

  // Appends the node (or the whole ring whose first node it is) at the end,
  // before the head; an empty list takes it as its head.
  void AppendTo(ZnListNode*& list);
  // The same insertion, then the node becomes the head.
  void PushFront(ZnListNode*& list);
  // Splices the node's ring in just before `other`: the node itself goes
  // last and its former next first. No list head changes.
  void InsertBefore(ZnListNode* other);
  // Links each node's predecessor to the other node, then exchanges the two
  // prev links: joins two rings into one, or splits one ring in two.
  void Splice(ZnListNode* other);
  // Takes the node off the list: the head moves on to the next node (or the
  // list becomes empty when the node was alone), and the node becomes a ring
  // of one. Returns the node.
  ZnListNode* RemoveFrom(ZnListNode*& list);
  // Makes the node the head: nothing when it already is; otherwise unlinks
  // it and inserts it before the head (an empty list takes it alone).
  void MoveToFront(ZnListNode*& list);

  // The same operations on lists of a derived node type.
  template <typename T>
  void AppendTo(T*& list) {
    ZnListNode* head = list;
    AppendTo(head);
    list = static_cast<T*>(head);
  }
  template <typename T>
  void PushFront(T*& list) {
    ZnListNode* head = list;
    PushFront(head);
    list = static_cast<T*>(head);
  }
  template <typename T>
  ZnListNode* RemoveFrom(T*& list) {
    ZnListNode* head = list;
    RemoveFrom(head);
    list = static_cast<T*>(head);
    return this;
  }
  template <typename T>
  void MoveToFront(T*& list) {
    ZnListNode* head = list;
    MoveToFront(head);
    list = static_cast<T*>(head);
  }

 private:
  // Joins the neighbours and makes the node a ring of one.
  void Unlink();

  ZnListNode* next_;
  ZnListNode* prev_;
};

// A node of a singly linked list: its first word links to the next node.
struct ZnSListNode {
  ZnSListNode* next;
};

// Walks to the last node and links the node after it (the node keeps its own
// link, so a chain may be appended); an empty list takes it as head.
void ZnSListAppend(ZnSListNode** x_list, ZnSListNode* node);
// Removes and returns the first node, its link cleared; null for an empty
// list.
ZnSListNode* ZnSListPopFront(ZnSListNode** x_list);
// Makes the node the head, linked to the old head (null when there was none).
void ZnSListPushFront(ZnSListNode** x_list, ZnSListNode* node);
