// Waits for the runtime library, the installer mode and the system services.
// What URL put calls on them.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "engine/object_handle.h"
#include "foundation/api.h"

// Stands in, until the runtime library, the installer mode and the system
// services exist, for what URL put calls on them: the engine's result
// variable ("Znresult"), the mode's built-in URL store (ZnModeStoreUrl) and
// the system services' whole-file writes (ZnSFileWriteAllText,
// ZnSFileWriteAllData, ZnSFileWriteResourceFork). Then these calls become
// the real ones. "putURL" goes to the object's own operation; a
// ZnUrlObjectStandIn records it for tests.

// One message that a ZnUrlObjectStandIn was sent.
struct ZnUrlMessageStandIn {
  ZnObjectBase* target;
  ZnNameRef message;  // retained
  ZnValueRef first;   // retained
  ZnValueRef second;  // retained
  // The "lockmessages" flag while the message was sent.
  bool lock_messages;
};

struct ZnUrlGlobalsStandIn {
  // What every message a ZnUrlObjectStandIn is sent answers (10: not
  // handled, as with no handler).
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

// An object that records the message (name, value, URL) and answers
// message_status; 10 at once, without recording, while "lockmessages" is
// set.
class ZnUrlObjectStandIn : public ZnObjectBase {
 public:
  int32_t SendMessageWithValues(ZnNameRef name, ZnValueRef first, ZnValueRef second) override;
};
// The engine's result variable: set to a string (retained), cleared, read
// (the empty string when nothing was set; not retained).
void ZnResultSetStringStandIn(ZnStringRef string);
void ZnResultClearStandIn();
ZnStringRef ZnResultGetStandIn();
// ZnModeStoreUrl: the built-in put for URLs that no script handled; records
// the request and does nothing else.
void ZnModeStoreUrlStandIn(ZnExecContext& ctx, ZnDataRef data, ZnStringRef url);
// The whole-file writes, over POSIX: the file is created or truncated and
// written; a path that cannot be opened sets the result to "can't open
// file", a failed or short write to "error writing file"; on success the
// result is cleared. The text form turns every line feed into return and
// line feed and writes native characters; the data form writes the bytes
// unchanged. True when the file was written.
bool ZnSFileWriteAllTextStandIn(ZnStringRef path, ZnStringRef text);
bool ZnSFileWriteAllDataStandIn(ZnStringRef path, ZnDataRef data);
// There are no resource forks here: the result becomes "not supported".
bool ZnSFileWriteResourceForkStandIn(ZnStringRef path, ZnDataRef data);
