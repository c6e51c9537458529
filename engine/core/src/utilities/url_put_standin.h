// Waits for the object model, the runtime library, the installer mode and the resource service.
// What URL put calls on them.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

// Stands in, until the object model, the runtime library, the installer
// mode and the resource service exist, for what URL put calls on them: the
// "lockmessages" property, the engine's result variable ("Znresult"), the
// message path (ZnObject::SendMessage with two parameters), the mode's
// built-in URL store (ZnModeStoreUrl) and the resource-fork write
// (ZnSFileWriteResourceFork). Then these calls become the real ones.

// One message that reached the stand-in message path.
struct ZnUrlMessageStandIn {
  ZnObject* target;
  ZnNameRef message;  // retained
  ZnValueRef first;   // retained
  ZnValueRef second;  // retained
  // The "lockmessages" flag while the message was sent.
  bool lock_messages;
};

struct ZnUrlGlobalsStandIn {
  // "lockmessages": while set, the message path sends nothing and answers
  // 10 (not handled).
  bool lock_messages = false;
  // What every message sent answers (10: not handled, as with no handler).
  int32_t message_status = kZnExecStatusNotHandled;
  // The last message sent, and how many were sent.
  ZnUrlMessageStandIn last_message = {};
  uint32_t message_count = 0;
  // The result variable (retained; null reads as empty).
  ZnStringRef result = nullptr;
  // How often the mode's built-in URL store was asked, and the URL and data
  // of the last request (retained).
  uint32_t builtin_store_count = 0;
  ZnStringRef builtin_store_url = nullptr;
  ZnDataRef builtin_store_data = nullptr;
};

extern ZnUrlGlobalsStandIn ZnEngineGlobalsForUrl;

// Releases what the stand-in holds and goes back to the defaults.
void ZnUrlGlobalsStandInReset();

// ZnObject::SendMessage (name, value, URL): records the message and answers
// message_status; 10 at once, without recording, while "lockmessages" is set.
int32_t ZnObjectSendMessageStandIn(ZnObject* target, ZnNameRef message, ZnValueRef first, ZnValueRef second);
// The engine's result variable: set to a string (retained), cleared, read
// (the empty string when nothing was set; not retained).
void ZnResultSetStringStandIn(ZnStringRef string);
void ZnResultClearStandIn();
ZnStringRef ZnResultGetStandIn();
// ZnModeStoreUrl: the built-in put for URLs that no script handled; records
// the request and does nothing else.
void ZnModeStoreUrlStandIn(ZnExecContext& ctx, ZnDataRef data, ZnStringRef url);
// There are no resource forks here: the result becomes "not supported".
bool ZnSFileWriteResourceForkStandIn(ZnStringRef path, ZnDataRef data);
