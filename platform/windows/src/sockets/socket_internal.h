// What the socket table's files share.
#pragma once

#include <string>

#include "foundation/api.h"
#include "sockets/socket_table.h"
#include "system/win32_system.h"

class ZnObjectBase;

double ZnSocketNow();
uint64_t ZnSocketNextSerial();
// Queues the message to the target (when it exists) with up to three
// parameters: timed, at the present time; else as soon as possible.
void ZnSocketQueue(ZnObjectBase* target, ZnNameRef message, bool timed, ZnValueRef first, ZnValueRef second,
                   ZnValueRef third);
ZnDataRef ZnSocketMakeData(const std::string& bytes);
ZnNameRef ZnSocketMakeName(const std::string& utf8);
std::string ZnSocketNameText(ZnNameRef name);
void ZnSocketSetError(ZnSocketRecord& socket, const std::string& text);
void ZnSocketSetErrorNumber(ZnSocketRecord& socket, const char* format, int number);
void ZnSocketCloseDescriptor(ZnSocketRecord& socket);
void ZnSocketReportClosed(ZnSocketRecord& socket);
ZnDataRef ZnSocketTakeFirstRead(ZnSocketRecord& socket, bool* r_eof);
void ZnSocketTellClosedWhenDrained(ZnSocketRecord& socket);
void ZnSocketProcessReads(ZnSocketRecord& socket);
void ZnSocketHandleRead(ZnSocketRecord& socket);
void ZnSocketHandleWrite(ZnSocketRecord& socket);
void ZnSocketHandleAccept(ZnSocketRecord& listener);
ZnSocketRecord* ZnSocketFindBySerial(uint64_t serial);
