// The actual parameters of a getProp or setProp message: the key, then the
// new value of a setProp. The object's own handler binds them from a record
// on the native stack, as a script's direct call binds its arguments; the
// message's parameter chain is made only where the message goes on after
// the handler (pass, behaviors, the parent) or takes the whole way.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/api.h"
#include "script/call_arguments.h"
#include "script/parameter.h"

class ZnHandler;

// The chain of a property message: the key, then the value for a setProp.
// Pairs stay made between messages, so that a message neither builds nor
// destroys them; a message takes the next free pair (a handler that
// touches another object's custom property sends one more), and one nested
// deeper than the pairs makes its own. Each pair is emptied as its message
// ends: nothing it held outlives the message.
class ZnPropertyMessageParameters {
 public:
  explicit ZnPropertyMessageParameters(bool with_value);
  ~ZnPropertyMessageParameters();
  ZnPropertyMessageParameters(const ZnPropertyMessageParameters&) = delete;
  ZnPropertyMessageParameters& operator=(const ZnPropertyMessageParameters&) = delete;

  ZnParameter* Key() const { return key_; }
  ZnParameter* Value() const { return value_; }
  // Stores the key and the value (null for a getProp); false (error
  // pending) when one cannot be stored.
  bool Fill(ZnNameRef key, const ZnExecValue* value);

 private:
  static void Empty(ZnParameter& parameter);

  static constexpr uint32_t kHeldPairs = 8;
  struct HeldPair {
    alignas(ZnParameter) unsigned char key[sizeof(ZnParameter)];
    alignas(ZnParameter) unsigned char value[sizeof(ZnParameter)];
    bool made;
  };
  static HeldPair s_pairs_[kHeldPairs];
  static uint32_t s_depth_;

  ZnParameter* key_;
  ZnParameter* value_;
  bool held_ = false;
  alignas(ZnParameter) unsigned char own_key_[sizeof(ZnParameter)];
  alignas(ZnParameter) unsigned char own_value_[sizeof(ZnParameter)];
};

// A property message to a handler that takes its parameters from a record
// (ZnHandler::TakesPropertyArguments): the record holds what the chain
// would bind, in the chain's order (the key only for a handler that
// declares it), and the chain is made on the first ask.
class ZnPropertyMessageCall {
 public:
  ZnPropertyMessageCall(const ZnHandler& handler, ZnNameRef key, const ZnExecValue* value);
  ZnPropertyMessageCall(const ZnPropertyMessageCall&) = delete;
  ZnPropertyMessageCall& operator=(const ZnPropertyMessageCall&) = delete;

  const ZnCallArguments& Arguments() const { return arguments_; }
  // The message's chain (made on the first ask): false when it cannot be
  // made.
  bool Chain(ZnParameter** r_first);

 private:
  ZnCallArguments arguments_;
  ZnNameRef key_;
  const ZnExecValue* value_;
  std::optional<ZnPropertyMessageParameters> chain_;
  bool chain_failed_ = false;
};
