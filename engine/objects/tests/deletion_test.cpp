// Handles and deletion pools: objects deleted while their messages run are
// parked and freed when the pool drains, and holders see them gone at once.
#include "objects_test_support.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;

// A button that notes when it is freed.
class Doomed : public fixture::Control {
 public:
  explicit Doomed(bool* freed) : freed_(freed) {}
  ~Doomed() override { *freed_ = true; }

 private:
  bool* freed_;
};

class DeletionTest : public ObjectsTest {
 protected:
  // A button on the fixture's card, made while the pool of a nested wait is
  // current (as objects made by scripts are).
  Doomed* MakeDoomed(const std::string& script) {
    auto* doomed = new Doomed(&freed_);
    doomed->SetId(1004);
    doomed->SetParent(path().card);
    path().card->controls.push_back(doomed);
    fixture::SetScript(doomed, script);
    return doomed;
  }
  bool freed_ = false;
};

TEST_F(DeletionTest, AHandlerThatDeletesItsObjectFinishesAndThePoolFreesIt) {
  struct Row {
    const char* what;
    const char* script;
  };
  const Row rows[] = {
      {"handled", "on mouseUp\n  put \"before \" after gLog\n  deleteMe\n  put \"after\" after gLog\nend mouseUp\n"},
      {"passed",
       "on mouseUp\n  put \"before \" after gLog\n  deleteMe\n  put \"after\" after gLog\n"
       "  pass mouseUp\nend mouseUp\n"},
  };
  fixture::SetScript(path().card, Logged("on mouseUp\n  put \" card\" after gLog\nend mouseUp\n"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    freed_ = false;
    ClearLog();
    ZnDeletionPoolPush(true);
    Doomed* doomed = MakeDoomed(Logged(row.script));
    ZnObjectRef held;
    held.Set(doomed);
    ZnObjectHandle* handle = held.GetHandle();
    // The message does not travel on to the card: the send answers 1.
    EXPECT_EQ(Send(doomed, "mouseUp"), kZnExecStatusNormal);
    EXPECT_EQ(Log(), "before after");
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_EQ(handle->Get(), nullptr);
    // Parked in the pool around the message, not freed by drains of the
    // inner pool.
    ZnDeletionPoolDrain();
    EXPECT_FALSE(freed_);
    ZnDeletionPoolPop(true);
    EXPECT_TRUE(freed_);
    // The handle outlives the object and still reports it gone.
    EXPECT_EQ(held.Get(), nullptr);
  }
}

TEST_F(DeletionTest, TheRootPoolCountsTheFirstPoolAndItself) {
  ASSERT_NE(Znrootpool, nullptr);
  EXPECT_EQ(Znrootpool->count, 2u);
  EXPECT_EQ(Zncurrentpool->parent, Znrootpool);
  EXPECT_EQ(Zncurrentpool, path().button->GetPool());
}

TEST_F(DeletionTest, InactivePushesAndPopsChangeNothing) {
  ZnDeletionPool* current = Zncurrentpool;
  uint32_t count = current->count;
  ZnDeletionPoolPush(false);
  ZnDeletionPoolPop(false);
  EXPECT_EQ(Zncurrentpool, current);
  EXPECT_EQ(current->count, count);
}

TEST_F(DeletionTest, AnObjectOfAPoppedPoolGoesToTheNearestPoolInUse) {
  ZnDeletionPool* outer = Zncurrentpool;
  ZnDeletionPoolPush(true);
  Doomed* doomed = MakeDoomed("");
  ZnDeletionPool* inner = doomed->GetPool();
  EXPECT_EQ(inner->parent, outer);
  ZnDeletionPoolPop(true);
  // The popped pool lives on while the object counts in it.
  EXPECT_TRUE(inner->popped);
  EXPECT_EQ(inner->count, 1u);
  uint32_t outer_count = outer->count;
  path().DeleteControl(doomed);
  // The popped pool was left by its last object and freed; the object waits
  // in the current pool, whose drain is due.
  EXPECT_EQ(outer->count, outer_count - 1);
  EXPECT_NE(Zndeferredwork & kZnDeferredDrainPool, 0u);
  EXPECT_FALSE(freed_);
  ZnDeletionPoolDrain();
  EXPECT_TRUE(freed_);
}

TEST_F(DeletionTest, AnObjectGoneWhileItsMessageRunsKeepsThePoolCountsRight) {
  // An object made in a nested wait, deleted by its own handler during a
  // later wait: it leaves the pool it joined, and the enclosing pool that
  // took it keeps its own count.
  ZnDeletionPoolPush(true);
  ZnDeletionPool* made_in = Zncurrentpool;
  Doomed* doomed = MakeDoomed(Logged("on mouseUp\n  deleteMe\nend mouseUp\n"));
  ZnDeletionPool* enclosing = made_in->parent;
  uint32_t enclosing_count = enclosing->count;
  uint32_t made_in_count = made_in->count;
  EXPECT_EQ(Send(doomed, "mouseUp"), kZnExecStatusNormal);
  EXPECT_EQ(made_in->count, made_in_count - 1);
  EXPECT_EQ(enclosing->count, enclosing_count);
  ZnDeletionPoolPop(true);
  EXPECT_TRUE(freed_);
}

TEST_F(DeletionTest, AHolderAssignedToItselfKeepsItsCount) {
  ZnObjectHandle* holder = path().button->GetHandle();
  holder->Retain();
  uint32_t count = holder->count;
  ZnObjectHandle::Assign(holder, holder);
  EXPECT_EQ(holder->count, count);
  ZnObjectHandle* other = nullptr;
  ZnObjectHandle::Assign(other, holder);
  EXPECT_EQ(holder->count, count + 1);
  ZnObjectHandle::Assign(other, nullptr);
  EXPECT_EQ(holder->count, count);
  holder->Release();
}

TEST_F(DeletionTest, AnObjectWhoseHandlerRunsCannotBeDeleted) {
  ZnExecContext context;
  EXPECT_TRUE(path().button->CheckDeletable(context));
  {
    ZnRunningHandlerGuard running(path().button);
    EXPECT_FALSE(path().button->CheckDeletable(context));
  }
  EXPECT_EQ(context.status, kZnExecStatusError);
  EXPECT_EQ(objects_test::ErrorText(Znexecerrors), "347,0,0,button id 1003 of card id 1002 of stack \"x\"");
  EXPECT_TRUE(path().button->CheckDeletable(context));
}

}  // namespace
