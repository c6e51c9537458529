// The actual parameters of a call that goes straight to a handler of the
// calling object's own script, evaluated onto the caller's native stack:
// each is a value (plain numbers plain) or a whole variable of the caller,
// whose value the handler takes as it binds its slots. The call's own
// parameter chain is bound from them only when the message goes on after
// the handler (pass, behaviors, the parent), bound as the call would have
// bound it.
#pragma once

#include <cstdint>

#include "script/exec_value.h"

class ZnCallChains;
class ZnParameter;
class ZnVariable;

class ZnCallArguments {
 public:
  // More actual parameters than this take the chain.
  static constexpr uint16_t kMaximum = 4;

  struct Item {
    // The value, when `whole` is null.
    ZnExecValue value;
    ZnVariable* whole;
  };

  // `own` is the call's chain (its nested runs' chains kept by `nested`,
  // `x_running` counting the runs under way); `string_options` those of the
  // calling context (whose case sensitivity the chain's whole variables
  // take).
  ZnCallArguments(ZnParameter* own, ZnCallChains& nested, uint32_t& x_running, uint32_t string_options)
      : own_(own), nested_(nested), running_(x_running), string_options_(string_options) {}
  ZnCallArguments(const ZnCallArguments&) = delete;
  ZnCallArguments& operator=(const ZnCallArguments&) = delete;
  // (Always inline: every such call drops its arguments here; most hold
  // only numbers and whole variables, and bind no chain.)
  [[gnu::always_inline]] ~ZnCallArguments() {
    if (drops_ != 0) [[unlikely]] Drop();
  }

  uint16_t Count() const { return count_; }
  const Item& At(uint16_t index) const { return items_[index]; }
  // The next item, empty (the caller keeps the count within kMaximum).
  Item& Add() {
    Item& item = items_[count_++];
    item.value = ZnExecValueMakeNone();
    item.whole = nullptr;
    return item;
  }
  // Told after an item's value is stored: a value that holds a reference
  // is released with the arguments.
  void Stored(const Item& item) {
    if (ZnExecValueTypeIsValueRef(item.value.type)) drops_ |= kDropValues;
  }

  // The call's chain bound from the items (made on the first ask): false
  // when memory runs out for a nested run's chain.
  bool Chain(ZnParameter** r_first);

 private:
  enum : uint8_t { kDropValues = 0x01, kDropChain = 0x02 };
  // Releases the items' values and leaves the chain, as drops_ says.
  void Drop();

  Item items_[kMaximum];
  ZnParameter* own_;
  ZnCallChains& nested_;
  uint32_t& running_;
  ZnParameter* chain_ = nullptr;
  uint32_t string_options_;
  uint16_t count_ = 0;
  // What the arguments release when they go (kDrop...): kDropChain once the
  // chain is made.
  uint8_t drops_ = 0;
};
