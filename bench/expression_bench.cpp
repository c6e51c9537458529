// Evaluating parsed expressions on plain values: "i * j + 1" over numbers and
// "a & b" over strings, with the heap allocations each evaluation makes
// (plain numbers must not allocate). Allocations are counted by wrapping the
// C allocator at link time (see bench/CMakeLists.txt).
#include <atomic>
#include <cstdlib>

#include "bench_main.h"
#include "engine/exec_context.h"
#include "script/error_list.h"
#include "script/exec_value.h"
#include "script/expression_parser.h"
#include "runtime/runtime_startup.h"
#include "script/operators.h"

namespace {

// Shared by the three wrappers, which add to it, and Evaluate, which subtracts two readings of it.
// It is never reset, so only differences mean anything. Relaxed order is enough because the count
// orders no other memory access.
std::atomic<uint64_t> s_allocations{0};

}  // namespace

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
// The linker's --wrap option sends calls of malloc here and binds __real_malloc to the C library's
// function, so these names must keep their exact spelling and C linkage.
void* __wrap_malloc(size_t size) {
  s_allocations.fetch_add(1, std::memory_order_relaxed);
  return __real_malloc(size);
}
void* __wrap_calloc(size_t count, size_t size) {
  s_allocations.fetch_add(1, std::memory_order_relaxed);
  return __real_calloc(count, size);
}
// A realloc counts as one allocation even when the block could stay in place.
void* __wrap_realloc(void* block, size_t size) {
  s_allocations.fetch_add(1, std::memory_order_relaxed);
  return __real_realloc(block, size);
}
}

namespace {

// A variable holding a plain value: numbers as doubles, words as strings.
class PlainVariable : public ZnExpression {
 public:
  explicit PlainVariable(ZnNameRef name) {
    const char* text = ZnStringGetCString(ZnNameGetString(name));
    // Only the first letter of the name matters: with i as 3 and j as 4, "i * j + 1" comes to 13.
    number_ = text[0] == 'i' ? 3.0 : text[0] == 'j' ? 4.0 : 0.0;
    if (text[0] == 'a' || text[0] == 'b') ZnStringCreateWithCString(text[0] == 'a' ? "alpha" : "beta", &string_);
  }
  ~PlainVariable() override { ZnValueRelease(string_); }
  void Eval(ZnExecContext&, ZnExecValue& r_value) override {
    r_value.bits = 0;
    if (string_ != nullptr) {
      // The retain gives the caller a reference of its own, which Evaluate releases after each
      // pass; the variable's reference lasts until the destructor.
      r_value.valueref = ZnValueRetain(string_);
      r_value.type = kZnExecTypeValueRef;
    } else {
      r_value.double_value = number_;
      r_value.type = kZnExecTypeDouble;
    }
  }

 private:
  double number_ = 0.0;
  ZnStringRef string_ = nullptr;
};

ZnParseStatus FindPlainVariable(ZnScriptCursor&, ZnNameRef name, ZnValueRef, ZnExpression** r_expression) {
  *r_expression = new PlainVariable(name);
  return kZnParseNormal;
}

ZnExpression* ParseForBenchmark(const char* text) {
  // Both benchmarks parse through here, so the start-up must run once per process and before the
  // first parse.
  static bool started = false;
  if (!started) {
    ZnErrorListsInitialize();
    ZnOperatorFactoryInitialize();
    ZnRuntimeInitialize();
    ZnExpressionParserServices services{};
    services.find_or_add_variable = FindPlainVariable;
    ZnExpressionParserSetServices(&services);
    Znexplicitvariables = false;
    started = true;
  }
  ZnStringRef source;
  ZnStringCreateWithCString(text, &source);
  ZnScriptCursor cursor(nullptr, nullptr, source);
  ZnExpression* root = nullptr;
  ZnScriptCursorParseExpression(cursor, false, false, &root);
  ZnValueRelease(source);
  return root;
}

void Evaluate(benchmark::State& state, const char* text) {
  ZnExpression* root = ParseForBenchmark(text);
  if (root == nullptr) {
    state.SkipWithError("the expression did not parse");
    return;
  }
  ZnExecContext context;
  // Read after parsing, so that start-up and building the tree stay out of the count.
  uint64_t before = s_allocations.load();
  uint64_t evaluations = 0;
  for (auto _ : state) {
    ZnExecValue value = ZnExecValueMakeNone();
    root->Eval(context, value);
    benchmark::DoNotOptimize(value.bits);
    ZnExecValueRelease(value);
    evaluations += 1;
  }
  uint64_t allocations = s_allocations.load() - before;
  // For example, 2,000,000 allocations over 1,000,000 evaluations give 2.0.
  state.counters["allocations_per_eval"] =
      evaluations == 0 ? 0.0 : static_cast<double>(allocations) / static_cast<double>(evaluations);
  // The rate is evaluations per second and the inversion makes it seconds per evaluation:
  // 1,000,000 in 0.05 s gives 5e-8, or 50 ns.
  state.counters["ns_per_eval"] = benchmark::Counter(static_cast<double>(evaluations),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  delete root;
}

void BM_EvaluateNumbers(benchmark::State& state) { Evaluate(state, "i * j + 1"); }
void BM_EvaluateConcatenation(benchmark::State& state) { Evaluate(state, "a & b"); }

}  // namespace

BENCHMARK(BM_EvaluateNumbers)->Iterations(1000000);
BENCHMARK(BM_EvaluateConcatenation)->Iterations(1000000);
