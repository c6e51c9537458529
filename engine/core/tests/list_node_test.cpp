// Circular lists of ZnListNode and the singly linked list helpers.
#include "engine/list_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lists hand back ZnListNode pointers; the casts to Node in this test are valid because each
// node put in a list is a Node.
struct Node : ZnListNode {
  explicit Node(char name_) : name(name_) {}
  char name;
};

// The ring read forwards from `head`, checking every back link on the way.
std::string Ring(ZnListNode* head) {
  // A null head is the empty list; a list with members has no null links to stop at.
  if (head == nullptr) return "";
  std::string text;
  ZnListNode* node = head;
  // The head is read before the comparison with it, so a ring of one yields one letter. The limit
  // of 64 letters ends the walk if broken links never lead back to the head.
  do {
    EXPECT_EQ(node->Next()->Prev(), node) << "broken back link after " << static_cast<Node*>(node)->name;
    text += static_cast<Node*>(node)->name;
    node = node->Next();
  } while (node != head && text.size() < 64);
  return text;
}

// Both links must point at the node itself; checking one would miss a half-finished removal.
bool IsAlone(const ZnListNode& node) { return node.Next() == &node && node.Prev() == &node; }

TEST(ZnListNode, ANewNodeIsARingOfOne) {
  Node a('a');
  EXPECT_TRUE(IsAlone(a));
}

TEST(ZnListNode, AppendToAnEmptyListMakesTheHead) {
  Node a('a'), b('b');
  ZnListNode* list = nullptr;
  // The head pointer is passed by reference, since appending to an empty list has to set it.
  a.AppendTo(list);
  EXPECT_EQ(list, &a);
  EXPECT_TRUE(IsAlone(a));
  b.AppendTo(list);
  EXPECT_EQ(list, &a);
  EXPECT_EQ(a.Next(), &b);
  // The head's back link is the last node, so the end of the list is found without a walk.
  EXPECT_EQ(a.Prev(), &b);
  EXPECT_EQ(Ring(list), "ab");
  b.RemoveFrom(list);
  a.RemoveFrom(list);
}

// Each row starts from the list "abcd" (head a), applies one operation and
// gives the list read from its head afterwards.
TEST(ZnListNode, RingOperations) {
  // The operations a row can name; the switch below turns each into a call on the chosen node.
  enum Op { kAppend, kPushFront, kRemove, kMoveToFront };
  struct Row {
    const char* what;
    Op op;
    char node;  // the node operated on; 'x' is a node outside the list
    const char* result;
  };
  const Row rows[] = {
      {"append a new node", kAppend, 'x', "abcdx"},
      {"push a new node", kPushFront, 'x', "xabcd"},
      {"remove the head", kRemove, 'a', "bcd"},
      {"remove a middle node", kRemove, 'c', "abd"},
      {"remove the last node", kRemove, 'd', "abc"},
      {"move the head to front", kMoveToFront, 'a', "abcd"},
      {"move the last node to front", kMoveToFront, 'd', "dabc"},
      {"move a middle node to front", kMoveToFront, 'b', "bacd"},
      {"move a new node to front", kMoveToFront, 'x', "xabcd"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Fresh nodes for each row, so links left by one operation cannot affect the next.
    Node a('a'), b('b'), c('c'), d('d'), x('x');
    Node* nodes[] = {&a, &b, &c, &d};
    ZnListNode* list = nullptr;
    for (Node* node : nodes) node->AppendTo(list);
    ASSERT_EQ(Ring(list), "abcd");
    // The letter gives the index: 'c' - 'a' is 2, which is &c. Only 'x' stands outside the array.
    Node* target = row.node == 'x' ? &x : nodes[row.node - 'a'];
    switch (row.op) {
      case kAppend:
        target->AppendTo(list);
        break;
      case kPushFront:
        target->PushFront(list);
        break;
      case kRemove:
        // Removal returns the node itself and leaves it a ring of one, ready to join another list.
        // Removing the head also moves the list on to the next node, as the "bcd" row shows.
        EXPECT_EQ(target->RemoveFrom(list), target);
        EXPECT_TRUE(IsAlone(*target));
        break;
      case kMoveToFront:
        // Also accepts a node that is not in the list yet, and then acts like a push, as the 'x'
        // row expects.
        target->MoveToFront(list);
        break;
    }
    EXPECT_EQ(Ring(list), row.result);
    // Take every node off before the nodes go.
    while (list != nullptr) list->RemoveFrom(list);
  }
}

TEST(ZnListNode, MoveToFrontOfTheLastNodeKeepsTheOldHeadNext) {
  Node a('a'), b('b'), c('c');
  ZnListNode* list = nullptr;
  a.AppendTo(list);
  b.AppendTo(list);
  c.AppendTo(list);
  // In a ring the last node already precedes the head, so the cyclic order a, b, c stays the same
  // and only the head pointer has to change.
  c.MoveToFront(list);
  EXPECT_EQ(list, &c);
  EXPECT_EQ(c.Next(), &a);
  EXPECT_EQ(c.Prev(), &b);
  while (list != nullptr) list->RemoveFrom(list);
}

TEST(ZnListNode, RemovingTheOnlyNodeEmptiesTheList) {
  Node a('a');
  ZnListNode* list = nullptr;
  a.AppendTo(list);
  EXPECT_EQ(a.RemoveFrom(list), &a);
  // The head must become null here; otherwise it would still point at a node that has left the
  // list.
  EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(IsAlone(a));
}

TEST(ZnListNode, MoveToFrontIntoAnEmptyList) {
  Node a('a');
  ZnListNode* list = nullptr;
  a.MoveToFront(list);
  EXPECT_EQ(list, &a);
  EXPECT_TRUE(IsAlone(a));
  a.RemoveFrom(list);
}

TEST(ZnListNode, AppendingARingAppendsAllItsNodes) {
  Node a('a'), b('b'), x('x'), y('y'), z('z');
  ZnListNode* list = nullptr;
  a.AppendTo(list);
  b.AppendTo(list);
  ZnListNode* other = nullptr;
  x.AppendTo(other);
  y.AppendTo(other);
  z.AppendTo(other);
  // The whole ring that x belongs to is linked in, starting at x. From here on its nodes belong to
  // list, and other is no longer used as a head.
  x.AppendTo(list);
  EXPECT_EQ(Ring(list), "abxyz");
  while (list != nullptr) list->RemoveFrom(list);
}

TEST(ZnListNode, PushingARingPutsItFirst) {
  Node a('a'), b('b'), x('x'), y('y');
  ZnListNode* list = nullptr;
  a.AppendTo(list);
  b.AppendTo(list);
  ZnListNode* other = nullptr;
  x.AppendTo(other);
  y.AppendTo(other);
  // The nodes of the ring keep their order, and x, on which the call is made, becomes the new
  // head.
  x.PushFront(list);
  EXPECT_EQ(Ring(list), "xyab");
  while (list != nullptr) list->RemoveFrom(list);
}

TEST(ZnListNode, InsertBeforePutsTheNodeLastAndItsFormerNextFirst) {
  Node a('a'), b('b'), c('c'), x('x'), y('y'), z('z');
  ZnListNode* list = nullptr;
  a.AppendTo(list);
  b.AppendTo(list);
  c.AppendTo(list);
  // The ring x y z goes in before c as y z x.
  ZnListNode* other = nullptr;
  x.AppendTo(other);
  y.AppendTo(other);
  z.AppendTo(other);
  // x ends up directly before c, and y, which followed x, directly after b. The list head is not
  // passed in, so it stays at a.
  x.InsertBefore(&c);
  EXPECT_EQ(list, &a);
  EXPECT_EQ(Ring(list), "abyzxc");
  while (list != nullptr) list->RemoveFrom(list);
}

TEST(ZnListNode, InsertBeforeWithASingleNode) {
  Node a('a'), b('b'), x('x');
  ZnListNode* list = nullptr;
  a.AppendTo(list);
  b.AppendTo(list);
  // Before the head means the end of the ring, because a's previous node was b.
  x.InsertBefore(&a);
  // The head does not change: x is now the last node.
  EXPECT_EQ(Ring(list), "abx");
  while (list != nullptr) list->RemoveFrom(list);
}

TEST(ZnListNode, SpliceJoinsAndSplitsRings) {
  Node a('a'), b('b'), c('c'), x('x'), y('y');
  ZnListNode* first = nullptr;
  a.AppendTo(first);
  b.AppendTo(first);
  c.AppendTo(first);
  ZnListNode* second = nullptr;
  x.AppendTo(second);
  y.AppendTo(second);
  // Joining makes c lead to x and y lead back to a. The same call on the joined ring undoes
  // exactly those two links, which gives the split below.
  a.Splice(&x);
  EXPECT_EQ(Ring(&a), "abcxy");
  // Splicing two nodes of one ring splits it again.
  a.Splice(&x);
  EXPECT_EQ(Ring(&a), "abc");
  // After the split, first and second are heads of separate rings again, so both have to be
  // emptied.
  EXPECT_EQ(Ring(&x), "xy");
  while (first != nullptr) first->RemoveFrom(first);
  while (second != nullptr) second->RemoveFrom(second);
}

TEST(ZnListNode, DestroyingANodeUnlinksIt) {
  Node a('a'), c('c');
  ZnListNode* list = nullptr;
  a.AppendTo(list);
  {
    Node b('b');
    // b sits in the middle when its scope ends. Its destructor joins a and c, and the head pointer
    // stays valid because it points at a.
    b.AppendTo(list);
    c.AppendTo(list);
    EXPECT_EQ(Ring(list), "abc");
  }
  EXPECT_EQ(Ring(list), "ac");
  while (list != nullptr) list->RemoveFrom(list);
}

TEST(ZnListNode, TypedListsKeepTheirType) {
  Node a('a'), b('b');
  // A Node* variable cannot bind to a reference to ZnListNode*, so these calls need the list
  // functions to accept the derived pointer type itself.
  Node* list = nullptr;
  a.AppendTo(list);
  b.PushFront(list);
  EXPECT_EQ(list, &b);
  a.MoveToFront(list);
  EXPECT_EQ(list, &a);
  a.RemoveFrom(list);
  EXPECT_EQ(list, &b);
  b.RemoveFrom(list);
  EXPECT_EQ(list, nullptr);
}

// The base is initialised with a null next, so a new item ends any list it is put in.
struct Item : ZnSListNode {
  explicit Item(int value_) : ZnSListNode{nullptr}, value(value_) {}
  int value;
};

// Walks to a null next, unlike the rings above, so an empty list gives an empty vector.
std::vector<int> Values(ZnSListNode* list) {
  std::vector<int> values;
  for (ZnSListNode* node = list; node != nullptr; node = node->next) values.push_back(static_cast<Item*>(node)->value);
  return values;
}

TEST(ZnSList, AppendPushAndPop) {
  Item one(1), two(2), three(3);
  ZnSListNode* list = nullptr;
  ZnSListAppend(&list, &two);
  EXPECT_EQ(list, &two);
  ZnSListAppend(&list, &three);
  ZnSListPushFront(&list, &one);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ZnSListPopFront(&list), &one);
  // A popped item keeps no link into the list it left.
  EXPECT_EQ(one.next, nullptr);
  EXPECT_EQ(Values(list), (std::vector<int>{2, 3}));
  EXPECT_EQ(ZnSListPopFront(&list), &two);
  EXPECT_EQ(ZnSListPopFront(&list), &three);
  EXPECT_EQ(list, nullptr);
  // Popping an empty list gives null and leaves it empty.
  EXPECT_EQ(ZnSListPopFront(&list), nullptr);
}

TEST(ZnSList, PushFrontOntoAnEmptyListEndsTheList) {
  Item one(1);
  one.next = &one;  // a stale link must not survive
  ZnSListNode* list = nullptr;
  // The link is overwritten with the old head, null here. Were the self-link kept, a walk such as
  // Values would never end.
  ZnSListPushFront(&list, &one);
  EXPECT_EQ(list, &one);
  EXPECT_EQ(one.next, nullptr);
}

}  // namespace
