// Loading the C plug-ins of tests/externals into handler lists: one
// external per library, initialised at each first holder and finalised at
// each last, the handlers each interface lists, a library that failed to
// prepare, and the callbacks and functions that need a handler call.
#include "externals/external_loading.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/library_loading.h"
#include "externals/external.h"
#include "externals/external_list.h"
#include "externals/external_variable.h"
#include "externals/value_conversion.h"
#include "foundation/foundation.h"
#include "new_style_external.h"
#include "old_style_external.h"
#include "test_values.h"

namespace {


// Loads real shared libraries from the test folder and compares what lists and the registry report
// with counters the plug-ins export. Path names a library, a list loads it, Handlers reads back
// the names by type, and Counter calls into the same loaded library through its external. The last
// tests need no plug-in: they call the callback table and the interface functions by index,
// outside any handler call. Libraries and their counters live as long as the process keeps them
// loaded, so tests compare with a starting count where earlier loads could matter.
std::string PluginPath(const char* name) { return std::string(KESTROVA_TEST_EXTERNALS) + "/" + name + ".so"; }

Held Path(const char* name) { return Held(MakeString(PluginPath(name))); }

// Takes over the caller's reference: the Held releases the string on return, so the caller must
// not use it again. The characters are copied before their buffer is freed.
std::string Text(ZnStringRef string) {
  Held held(string);
  char* text = nullptr;
  EXPECT_TRUE(ZnStringConvertToCString(string, &text));
  std::string copy = text == nullptr ? "" : text;
  ZnMemoryDeallocate(text);
  return copy;
}

std::string Handlers(const ZnExternalList& list, uint32_t type) {
  ZnStringRef names;
  EXPECT_TRUE(list.ListHandlers(type, &names));
  return Text(names);
}

// A counter the plug-in exports.
int Counter(ZnExternal* external, const char* name) {
  // The cast is unchecked, so the exported function must take nothing and return int. A missing
  // symbol is reported and gives -1 instead of a call through null.
  auto counter = reinterpret_cast<int (*)()>(ZnUtilLibrarySymbol(external->library, name));
  EXPECT_NE(counter, nullptr) << name;
  return counter == nullptr ? -1 : counter();
}

TEST(ExternalLoadingTest, TwoListsShareOneExternalInitialisedAtEachFirstHolder) {
  Held path = Path("described");
  auto* first = new ZnExternalList;
  ASSERT_TRUE(first->Load(path.get(), nullptr));
  ZnExternal* external = ZnExternalLoad(path.get(), nullptr);
  ASSERT_NE(external, nullptr);
  // Gives back the reference that ZnExternalLoad took, so that the counts below come from the
  // lists alone. The first list still holds the external, so this does not finalise it.
  ZnExternalRelease(external);
  // Starting values, since the plug-in counts over the life of the process. The checks below look
  // at differences from them.
  const int initialised = Counter(external, "DescribedInitialisations");
  const int finalised = Counter(external, "DescribedFinalisations");
  auto* second = new ZnExternalList;
  ASSERT_TRUE(second->Load(path.get(), nullptr));
  // Listed twice in one list: the same external, held twice, its handlers
  // once.
  ASSERT_TRUE(second->Load(path.get(), nullptr));
  // One reference from the first list and two from the second.
  EXPECT_EQ(external->references, 3u);
  EXPECT_EQ(Counter(external, "DescribedInitialisations"), initialised);
  // The second load into one list adds no handler names, although ListExternals below does name
  // the library twice.
  EXPECT_EQ(Handlers(*second, kZnExternalHandlerCommand), Handlers(*first, kZnExternalHandlerCommand));
  ZnStringRef packages;
  ASSERT_TRUE(second->ListExternals(&packages));
  EXPECT_EQ(Text(packages), "described\ndescribed");
  // Three references become two, so nothing is finalised yet.
  delete first;
  EXPECT_EQ(Counter(external, "DescribedFinalisations"), finalised);
  delete second;
  // The external outlives its last holder in the registry, which is why the pointer can still be
  // read here.
  EXPECT_EQ(external->references, 0u);
  EXPECT_EQ(Counter(external, "DescribedFinalisations"), finalised + 1);
  // Loading it again initialises it again, the same external.
  auto* again = new ZnExternalList;
  ASSERT_TRUE(again->Load(path.get(), nullptr));
  EXPECT_EQ(ZnExternalFind(external->library), external);
  EXPECT_EQ(Counter(external, "DescribedInitialisations"), initialised + 1);
  delete again;
}

TEST(ExternalLoadingTest, TheOldInterfaceHidesAnUpperCaseEntryOnlyForTheSameName) {
  Held path = Path("old_commands");
  ZnExternalList list;
  ASSERT_TRUE(list.Load(path.get(), nullptr));
  const std::string commands = Handlers(list, kZnExternalHandlerCommand);
  // The first and the last position agree when the name occurs at most once. An upper-case copy
  // would not be found by this search, which minds case.
  EXPECT_EQ(commands.find("xGreet"), commands.rfind("xGreet")) << commands;
  // "xCase" and "XCASE" are both reported; the list keeps the first.
  const std::string functions = Handlers(list, kZnExternalHandlerFunction);
  EXPECT_NE(functions.find("xCase"), std::string::npos) << functions;
  EXPECT_EQ(functions.find("XCASE"), std::string::npos) << functions;
  // The lookup ignores case, so the dropped spelling still reaches the entry kept as "xCase".
  EXPECT_TRUE(list.HasHandler(ZnNAME("XCASE"), kZnExternalHandlerFunction));
  EXPECT_FALSE(list.HasHandler(ZnNAME("xGreet"), kZnExternalHandlerFunction));
}

TEST(ExternalLoadingTest, FirstLibraryListedWinsANameBothDeclare) {
  ZnExternalList list;
  Held commands = Path("old_commands");
  Held variables = Path("old_variables");
  ASSERT_TRUE(list.Load(commands.get(), nullptr));
  ASSERT_TRUE(list.Load(variables.get(), nullptr));
  const std::string names = Handlers(list, kZnExternalHandlerCommand);
  EXPECT_EQ(names.find("xGreet"), names.rfind("xGreet")) << names;
  ZnStringRef packages;
  ASSERT_TRUE(list.ListExternals(&packages));
  // The order of loading is the order of the list, and that order decides which library keeps a
  // shared name.
  EXPECT_EQ(Text(packages), "old_commands\nold_variables");
}

TEST(ExternalLoadingTest, ALibraryWithoutHandlersLeavesTheListEmpty) {
  ZnExternalList list;
  Held path = Path("no_handlers");
  // Loading succeeds without any handler; callers learn from IsEmpty that there is nothing to
  // call.
  ASSERT_TRUE(list.Load(path.get(), nullptr));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(Handlers(list, kZnExternalHandlerCommand), "");
}

TEST(ExternalLoadingTest, WhatDoesNotLoadGivesNoExternal) {
  ZnExternalList list;
  // Three ways to fail: no path, a path with no file behind it, and a file that exists but is no
  // library.
  for (const std::string& path : {std::string(""), PluginPath("missing"), std::string("/dev/null")}) {
    Held text(MakeString(path));
    EXPECT_FALSE(list.Load(text.get(), nullptr)) << path;
  }
  // A relative path with "/" is looked for in the folder given first.
  Held relative(MakeString("externals/old_commands.so"));
  std::string root = KESTROVA_TEST_EXTERNALS;
  // Cuts the last component off the plug-in folder: "/a/externals" gives "/a", and joined with the
  // relative path that is "/a/externals/old_commands.so". The folder must be called "externals"
  // and have no slash at its end.
  Held folder(MakeString(root.substr(0, root.rfind('/'))));
  // Uses the list that refused three paths before, so failed loads must leave it usable.
  EXPECT_TRUE(list.Load(relative.get(), folder.get()));
}

TEST(ExternalLoadingTest, ALibraryThatFailedToPrepareNeverInitialises) {
  Held path = Path("bad_describe");
  EXPECT_EQ(ZnExternalLoad(path.get(), nullptr), nullptr);
  // A second attempt must fail as the first did, although the library is already known by then.
  EXPECT_EQ(ZnExternalLoad(path.get(), nullptr), nullptr);
  // Opening a library that is already loaded gives the same handle again, which is the key for the
  // registry. The unload at the end gives back just this one opening.
  void* library = ZnUtilLoadLibrary(path.get());
  ASSERT_NE(library, nullptr);
  ZnExternal* failed = ZnExternalFind(library);
  ASSERT_NE(failed, nullptr);
  EXPECT_FALSE(failed->prepared);
  EXPECT_EQ(failed->references, 0u);
  EXPECT_EQ(Counter(failed, "BadDescribeInitialisations"), 0);
  ZnUtilUnloadLibrary(library);
}

TEST(ExternalLoadingTest, CallbacksThatNeedAHandlerCallFailOutsideOne) {
  // 7 is a value the callbacks do not report here, so reading 1 afterwards proves that the call
  // wrote the status. It is set again before each call for the same reason.
  int32_t status = 7;
  // The conversions and the array fetch keep their strings for the call.
  EXPECT_EQ(kZnOldExternalCallbacks[55](const_cast<char*>("text"), nullptr, nullptr, &status), nullptr);
  EXPECT_EQ(status, 1);
  status = 7;
  EXPECT_EQ(kZnOldExternalCallbacks[56](const_cast<char*>("text"), nullptr, nullptr, &status), nullptr);
  EXPECT_EQ(status, 1);
  // The first field carries a mark: a callback that fails must leave it at 5.
  intptr_t record[3] = {5, 0, 0};
  status = 7;
  kZnOldExternalCallbacks[21](const_cast<char*>("tVariable"), nullptr, record, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(record[0], 5);
  // Variables and evaluation need the calling handler.
  status = 7;
  EXPECT_EQ(kZnOldExternalCallbacks[17](const_cast<char*>("tVariable"), nullptr, nullptr, &status), nullptr);
  EXPECT_EQ(status, 1);
  status = 7;
  EXPECT_EQ(kZnOldExternalCallbacks[5](const_cast<char*>("1 + 1"), nullptr, nullptr, &status), nullptr);
  EXPECT_EQ(status, 1);
  status = 7;
  // Points at a known address, so that the check below can tell an untouched output from one set
  // to null.
  void* value = &status;
  kZnOldExternalCallbacks[54](nullptr, nullptr, &value, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(value, &status);
  // The table has null entries, so a valid index alone does not promise a function to call.
  EXPECT_EQ(kZnOldExternalCallbacks[1], nullptr);
  EXPECT_EQ(kZnOldExternalCallbacks[57], nullptr);
}

// The described interface's functions on variables of their own.
template <typename Function>
Function Slot(uint32_t slot) {
  // The compiler cannot check the cast: each alias passed as Function must match the signature
  // behind that slot.
  return reinterpret_cast<Function>(ZnNewExternalGetInterface()->functions[slot]);
}

TEST(ExternalLoadingTest, DescribedArraysIterateFromZeroAndEnsureMakesAnArray) {
  EXPECT_EQ(ZnNewExternalGetInterface()->version, 7u);
  using Make = int32_t (*)(ZnExternalVariable**);
  using Release = int32_t (*)(ZnExternalVariable*);
  using Lookup = int32_t (*)(ZnExternalVariable*, uint32_t, const void*, bool, ZnExternalVariable**);
  using Iterate = int32_t (*)(ZnExternalVariable*, uint32_t*, uint32_t, void*, ZnExternalVariable**);
  using Count = int32_t (*)(ZnExternalVariable*, uint32_t*);
  ZnExternalVariable* variable = nullptr;
  ASSERT_EQ(Slot<Make>(2)(&variable), 0);
  EXPECT_TRUE(variable->IsLibraryOwned());
  // Without ensure an empty value has no element; with it, it becomes an
  // array holding the key with the empty string.
  ZnExternalVariable* element = variable;
  EXPECT_EQ(Slot<Lookup>(16)(variable, kZnExternalValueTypeNativeCString, "k", false, &element), 0);
  EXPECT_EQ(element, nullptr);
  EXPECT_EQ(Slot<Lookup>(16)(variable, kZnExternalValueTypeNativeCString, "k", true, &element), 0);
  ASSERT_NE(element, nullptr);
  // The lookup hands out a reference to the element, separate from the one on the array's
  // variable, and the caller releases it.
  Slot<Release>(4)(element);
  EXPECT_EQ(Slot<Lookup>(16)(variable, kZnExternalValueTypeUTF16CString, "k", true, &element),
            kZnExternalErrorUnknownValueType);
  uint32_t count = 0;
  EXPECT_EQ(Slot<Count>(13)(variable, &count), 0);
  // Only one of the lookups added something: the one without ensure and the one with the refused
  // key type left no element behind.
  EXPECT_EQ(count, 1u);
  uint32_t iterator = 0;
  char* key = nullptr;
  ZnExternalVariable* value = nullptr;
  ASSERT_EQ(Slot<Iterate>(14)(variable, &iterator, kZnExternalValueTypeUTF8CString, &key, &value), 0);
  ASSERT_NE(key, nullptr);
  EXPECT_STREQ(key, "k");
  // The key is a buffer of the caller's, freed by the library's own deallocator, while the value
  // is a reference that goes back through slot 4.
  ZnMemoryDeallocate(key);
  ASSERT_NE(value, nullptr);
  EXPECT_TRUE(ZnStringIsEmpty(value->GetValue()));
  Slot<Release>(4)(value);
  // Past the end: 0, with the outputs untouched.
  key = nullptr;
  value = nullptr;
  const uint32_t at_end = iterator;
  EXPECT_EQ(Slot<Iterate>(14)(variable, &iterator, kZnExternalValueTypeUTF8CString, &key, &value), 0);
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(iterator, at_end);
  // The iterator is required, because it is where the position is kept between calls.
  EXPECT_EQ(Slot<Iterate>(14)(variable, nullptr, 0, &key, &value), kZnExternalErrorNoIterator);
  Slot<Release>(4)(variable);
}

TEST(ExternalLoadingTest, DescribedWorkForTheMainThreadByFlags) {
  using Run = int32_t (*)(void (*)(void*), void*, uint32_t);
  int calls = 0;
  // Captures nothing, so it converts to the plain function pointer the slot takes; the counter
  // travels through the context.
  auto called = [](void* context) { *static_cast<int*>(context) += 1; };
  // The count is read right after the call, so the work must be done by the time the slot returns.
  EXPECT_EQ(Slot<Run>(0)(called, &calls, 0x30), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Slot<Run>(0)(called, &calls, 0x10), 0);
  EXPECT_EQ(calls, 2);
  // 0x31 is the accepted 0x30 with one more bit. The call is refused as a whole and the work does
  // not run, as the unchanged count of 2 shows.
  EXPECT_EQ(Slot<Run>(0)(called, &calls, 0x31), kZnExternalErrorNotImplemented);
  EXPECT_EQ(Slot<Run>(0)(called, &calls, 0), kZnExternalErrorNotImplemented);
  EXPECT_EQ(calls, 2);
}

}  // namespace
