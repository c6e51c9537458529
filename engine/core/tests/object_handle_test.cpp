// Object handles and weak object references, including references to
// objects that are gone.
#include "engine/object_handle.h"

#include <gtest/gtest.h>

namespace {

// Stacks and cards are objects of their own types.
class TestStack : public ZnObjectBase {};
// A second type beside TestStack, so that one reference can be filled from two unrelated pointer
// types and both objects' counts watched.
class TestCard : public ZnObjectBase {};

// Creation gives a count of 1, Retain makes it 2, and deleting the object gives back the object's
// own count, leaving 1. Without the extra Retain the handle could not be read after the delete.
TEST(ZnObjectHandle, TheObjectOwnsOneCount) {
  auto* object = new ZnObjectBase;
  ZnObjectHandle* handle = object->GetHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->count, 1u);
  EXPECT_EQ(handle->Get(), object);
  EXPECT_TRUE(handle->IsValid());
  handle->Retain();
  EXPECT_EQ(handle->count, 2u);
  delete object;
  // The handle outlives the object and reports it gone.
  EXPECT_EQ(handle->count, 1u);
  EXPECT_EQ(handle->Get(), nullptr);
  EXPECT_FALSE(handle->IsValid());
  // Gives back the last count, so the handle must not be touched after this.
  handle->Release();
}

TEST(ZnObjectHandle, AnObjectIsAListNode) {
  ZnObjectBase a, b;
  ZnListNode* list = nullptr;
  a.AppendTo(list);
  b.AppendTo(list);
  EXPECT_EQ(a.Next(), &b);
  // Both nodes leave the list before the objects go out of scope at the end of the test.
  b.RemoveFrom(list);
  a.RemoveFrom(list);
}

TEST(ZnObjectRef, StartsEmpty) {
  ZnObjectRef ref;
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(ref.GetHandle(), nullptr);
}

TEST(ZnObjectRef, InitFromObjectRetainsTheHandle) {
  ZnObjectBase object;
  {
    // The inner scope destroys the reference while the object is still alive, so the count can be
    // seen going from 2 back to 1.
    ZnObjectRef ref;
    ref.InitFromObject(&object);
    EXPECT_EQ(ref.Get(), &object);
    EXPECT_EQ(ref.GetHandle(), object.GetHandle());
    EXPECT_EQ(object.GetHandle()->count, 2u);
  }
  EXPECT_EQ(object.GetHandle()->count, 1u);
  ZnObjectRef empty;
  empty.InitFromObject(nullptr);
  EXPECT_EQ(empty.Get(), nullptr);
}

TEST(ZnObjectRef, SettingTheSameObjectKeepsTheCount) {
  ZnObjectBase object;
  ZnObjectRef ref;
  ref.Set(&object);
  EXPECT_EQ(object.GetHandle()->count, 2u);
  // A second Set with the same object must not add a count. A leaked one would show as 3 here and
  // as 2 after the reference is emptied.
  ref.Set(&object);
  EXPECT_EQ(object.GetHandle()->count, 2u);
  ref.Set(nullptr);
  EXPECT_EQ(object.GetHandle()->count, 1u);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST(ZnObjectRef, SettingAnotherObjectMovesTheCount) {
  ZnObjectBase first, second;
  ZnObjectRef ref;
  ref.Set(&first);
  // The count on the first handle is given up as the second is taken: first goes 1, 2, 1 and
  // second goes 1, 2.
  ref.Set(&second);
  EXPECT_EQ(first.GetHandle()->count, 1u);
  EXPECT_EQ(second.GetHandle()->count, 2u);
  EXPECT_EQ(ref.Get(), &second);
}

// What a reference reports after its object is deleted, and what happens to
// the handle's counts afterwards. The handle is watched through a count of
// the test's own.
TEST(ZnObjectRef, DeadReferences) {
  enum Then { kDestroyReference, kSetAgain, kSetToNull, kInitAgain };
  struct Row {
    const char* what;
    Then then;
  };
  const Row rows[] = {
      {"the reference is destroyed", kDestroyReference},
      {"the reference is set to another object", kSetAgain},
      {"the reference is emptied", kSetToNull},
      {"the reference is initialised again", kInitAgain},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto* object = new ZnObjectBase;
    ZnObjectHandle* handle = object->GetHandle();
    handle->Retain();  // the test's own count
    auto* ref = new ZnObjectRef;
    ref->Set(object);
    // One count each for the object, the test and the reference.
    EXPECT_EQ(handle->count, 3u);
    delete object;
    EXPECT_EQ(ref->Get(), nullptr);
    // Get reports null, but the reference still holds the dead object's handle and its count. That
    // leaves 2 and makes every way of letting go below matter.
    EXPECT_EQ(ref->GetHandle(), handle);
    EXPECT_EQ(handle->count, 2u);
    ZnObjectBase other;
    switch (row.then) {
      case kDestroyReference:
        delete ref;
        // Deleting null does nothing, so the delete after the switch can run for every row.
        ref = nullptr;
        break;
      case kSetAgain:
        ref->Set(&other);
        EXPECT_EQ(ref->Get(), &other);
        break;
      case kSetToNull:
        ref->Set(nullptr);
        break;
      case kInitAgain:
        // Initialising a reference that is already in use must also give up the old handle's
        // count, just as Set does.
        ref->InitFromObject(&other);
        EXPECT_EQ(ref->Get(), &other);
        break;
    }
    // Only the test's own count is left.
    EXPECT_EQ(handle->count, 1u);
    // In the rows that moved to the other object, the reference holds a count on it until here, so
    // its handle is checked for 1 only afterwards.
    delete ref;
    EXPECT_EQ(other.GetHandle()->count, 1u);
    handle->Release();
  }
}

TEST(ZnObjectRef, SetFromStackOrCard) {
  TestStack stack;
  TestCard card;
  ZnObjectRef ref;
  ref.SetFromStackOrCard(&stack);
  EXPECT_EQ(ref.Get(), &stack);
  ref.SetFromStackOrCard(&card);
  EXPECT_EQ(ref.Get(), &card);
  EXPECT_EQ(stack.GetHandle()->count, 1u);
  // The cast passes null as a card pointer. It empties the reference, which leaves the card with
  // just its own count.
  ref.SetFromStackOrCard(static_cast<TestCard*>(nullptr));
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(card.GetHandle()->count, 1u);
}

}  // namespace
