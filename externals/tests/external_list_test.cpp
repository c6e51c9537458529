// The registry of externals and the handler lists of their owners, over
// plug-in doubles that declare a table of handlers and count their
// initialisations, finalisations and calls.
#include "externals/external_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "externals/external.h"
#include "test_values.h"

namespace {

// Checks how handler lists pick, hold and call externals, without loading a library. A test
// registers a double built from a handler table, Load takes a reference and hands the double to a
// list, and Send or Listed goes through the list into the double. The double notes
// initialisations, finalisations and calls in the Counts it was given, which the test compares
// with what the list reports. The registry is shared by the whole process, so an external found
// there does not depend on any one list.
struct Declared {
  uint32_t type;
  const char* name;
};

struct Counts {
  int initialised = 0;
  int finalised = 0;
  int deleted = 0;
  std::vector<std::pair<uint32_t, uint32_t>> calls;  // type, index
};

// An index is a position in the whole table, whatever the handler's type. ListHandlers hands it
// out and Handle gets it back, so a recorded {kCommand, 1} means the second entry of the table.
class DoubleExternal : public ZnExternal {
 public:
  DoubleExternal(const char* name, std::vector<Declared> handlers, Counts* counts, bool prepares = true)
      : name_(name), handlers_(std::move(handlers)), counts_(counts), prepares_(prepares) {}
  ~DoubleExternal() override { counts_->deleted += 1; }

  const char* GetName() const override { return name_; }
  // Expects an index that ListHandlers reported; the lookup does not check the range.
  uint32_t GetHandlerType(uint32_t index) const override { return handlers_[index].type; }
  // Passes a refusal by the callback on as false at once, so the entries after it are not
  // reported.
  bool ListHandlers(HandlerCallback callback, void* context) override {
    for (uint32_t i = 0; i < handlers_.size(); ++i)
      if (!callback(context, handlers_[i].type, handlers_[i].name, i)) return false;
    return true;
  }
  // Ignores the object and the parameter, so Send can pass null for both. The result 1 stands
  // apart from the 10 that a list gives for a name it does not know.
  int32_t Handle(ZnObjectBase*, uint32_t type, uint32_t index, ZnParameter*) override {
    counts_->calls.emplace_back(type, index);
    return 1;
  }
  bool Prepare() override { return prepares_; }
  bool Initialize() override {
    counts_->initialised += 1;
    return true;
  }
  void Finalize() override { counts_->finalised += 1; }

 private:
  const char* name_;
  std::vector<Declared> handlers_;
  Counts* counts_;
  bool prepares_;
};

constexpr uint32_t kCommand = kZnExternalHandlerCommand;
constexpr uint32_t kFunction = kZnExternalHandlerFunction;

// Each test gets its own library handles and empties the registry after.
class ExternalListTest : public testing::Test {
 protected:
  ~ExternalListTest() override { ZnExternalUnloadAll(); }

  // Registers a double under a handle of its own.
  ZnExternal* Register(const char* name, std::vector<Declared> handlers, Counts* counts, bool prepares = true) {
    // The registry takes over the new double. Handles go out in order, so the first double of a
    // test is found under &handles_[0] even when Register returned null for it.
    return ZnExternalRegister(new DoubleExternal(name, std::move(handlers), counts, prepares), &handles_[used_++]);
  }
  // Takes a reference for the list and adds the external to it.
  static bool Load(ZnExternalList& list, ZnExternal* external) {
    // The reference comes first: an external that cannot be retained does not reach the list. The
    // list gives the reference back when it is destroyed.
    return ZnExternalRetain(external) && list.Add(external);
  }
  static std::string Commands(const ZnExternalList& list) { return Listed(list, kCommand); }
  static std::string Functions(const ZnExternalList& list) { return Listed(list, kFunction); }
  static std::string Listed(const ZnExternalList& list, uint32_t type) {
    Held text;
    EXPECT_TRUE(list.ListHandlers(type, text.out()));
    return Utf8Text(text.get());
  }
  static int32_t Send(ZnExternalList& list, uint32_t type, const char* name) {
    Held handler(MakeName(name));
    return list.Handle(nullptr, type, handler.get(), nullptr);
  }

  // Only the addresses matter, as distinct library handles. Eight elements allow eight
  // registrations in one test.
  char handles_[8] = {};
  int used_ = 0;
};

TEST_F(ExternalListTest, TheFirstHandlerOfANameWinsAndCaseDoesNotCount) {
  Counts first_counts, second_counts;
  ZnExternal* first = Register("first", {{kCommand, "beep"}, {kFunction, "Sum"}, {kCommand, "BEEP"}}, &first_counts);
  ZnExternal* second = Register("second", {{kFunction, "SUM"}, {kCommand, "only"}}, &second_counts);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ZnExternalList list;
  ASSERT_TRUE(Load(list, first));
  ASSERT_TRUE(Load(list, second));

  // Comparing the length, 4 + 1 + 4 = 9, leaves the order of the commands open. With the two
  // searches below it shows one "beep" and no "BEEP".
  EXPECT_EQ(Commands(list).size(), std::string("beep\nonly").size());
  EXPECT_NE(Commands(list).find("beep"), std::string::npos);
  EXPECT_EQ(Commands(list).find("BEEP"), std::string::npos);
  EXPECT_EQ(Functions(list), "Sum");

  Held external_names;
  ASSERT_TRUE(list.ListExternals(external_names.out()));
  EXPECT_EQ(Utf8Text(external_names.get()), "first\nsecond");

  // "sUm" reaches entry 1 of the first table. The "SUM" of the second external stays uncalled, as
  // its record of calls shows below.
  EXPECT_EQ(Send(list, kFunction, "sUm"), 1);
  EXPECT_EQ(Send(list, kCommand, "Only"), 1);
  EXPECT_EQ(Send(list, kCommand, "missing"), 10);
  EXPECT_EQ(first_counts.calls, (std::vector<std::pair<uint32_t, uint32_t>>{{kFunction, 1}}));
  EXPECT_EQ(second_counts.calls, (std::vector<std::pair<uint32_t, uint32_t>>{{kCommand, 1}}));

  // The type is part of the lookup: the same name is known as a function and unknown as a command.
  Held sum(MakeName("SUM"));
  EXPECT_TRUE(list.HasHandler(sum.get(), kFunction));
  EXPECT_FALSE(list.HasHandler(sum.get(), kCommand));
}

TEST_F(ExternalListTest, ALibraryListedTwiceIsOneExternalHeldTwice) {
  Counts counts;
  ZnExternal* external = Register("twice", {{kCommand, "go"}}, &counts);
  EXPECT_EQ(ZnExternalFind(&handles_[0]), external);
  {
    ZnExternalList list;
    ASSERT_TRUE(Load(list, external));
    ASSERT_TRUE(Load(list, external));
    // One list can hold several references to one external, and its end gives all of them back.
    EXPECT_EQ(external->references, 2u);
    EXPECT_EQ(counts.initialised, 1);
    EXPECT_EQ(Commands(list), "go");
  }
  EXPECT_EQ(external->references, 0u);
  EXPECT_EQ(counts.finalised, 1);
  // Losing the last holder finalises the external but leaves it registered, so it can be retained
  // again.
  EXPECT_EQ(counts.deleted, 0);
}

TEST_F(ExternalListTest, SharedExternalsInitialiseAtTheFirstHolderAndFinaliseAtTheLast) {
  Counts counts;
  ZnExternal* external = Register("shared", {{kFunction, "f"}}, &counts);
  // Created with new so that the test decides which holder goes first.
  auto* one = new ZnExternalList;
  auto* two = new ZnExternalList;
  ASSERT_TRUE(Load(*one, external));
  ASSERT_TRUE(Load(*two, external));
  EXPECT_EQ(counts.initialised, 1);
  delete one;
  EXPECT_EQ(counts.finalised, 0);
  delete two;
  EXPECT_EQ(counts.finalised, 1);
  one = new ZnExternalList;
  ASSERT_TRUE(Load(*one, external));
  EXPECT_EQ(counts.initialised, 2);
  delete one;
  EXPECT_EQ(counts.finalised, 2);
}

TEST_F(ExternalListTest, ExternalsWithoutHandlersLeaveTheListEmpty) {
  Counts counts;
  ZnExternal* external = Register("silent", {}, &counts);
  ZnExternalList list;
  ASSERT_TRUE(Load(list, external));
  // Emptiness is about handlers: the list does hold the external here.
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(Commands(list), "");
  EXPECT_EQ(Functions(list), "");
  EXPECT_EQ(Send(list, kCommand, "anything"), 10);
}

TEST_F(ExternalListTest, AnExternalThatFailedToPrepareStaysButIsNeverInitialised) {
  Counts counts;
  EXPECT_EQ(Register("broken", {{kCommand, "x"}}, &counts, false), nullptr);
  // Registration returned null, yet the external stays under its handle, where a later lookup
  // finds it and Retain refuses it.
  ZnExternal* kept = ZnExternalFind(&handles_[0]);
  ASSERT_NE(kept, nullptr);
  EXPECT_FALSE(ZnExternalRetain(kept));
  EXPECT_EQ(counts.initialised, 0);
}

TEST_F(ExternalListTest, UnloadingAllDeletesWithoutFinalising) {
  Counts first_counts, second_counts;
  ZnExternal* first = Register("a", {{kCommand, "a"}}, &first_counts);
  Register("b", {{kCommand, "b"}}, &second_counts);
  // Leaves a reference open on purpose: unloading deletes a held external just like the unheld
  // one, and calls Finalize for neither holder nor registry.
  ASSERT_TRUE(ZnExternalRetain(first));
  ZnExternalUnloadAll();
  EXPECT_EQ(first_counts.deleted, 1);
  EXPECT_EQ(second_counts.deleted, 1);
  EXPECT_EQ(first_counts.finalised, 0);
  EXPECT_EQ(ZnExternalFind(&handles_[0]), nullptr);
}

}  // namespace
