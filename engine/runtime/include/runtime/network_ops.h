// The Network module's operations: sockets by name (open, accept, read,
// write, secure, close), their addresses, names of hosts, and the network
// properties. They reach the platform's sockets through ZnSSockets and put
// their failures into the result.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

void ZnNetworkExecOpenSocket(ZnExecContext& context, ZnNameRef name, ZnNameRef message, ZnNameRef host);
void ZnNetworkExecOpenDatagramSocket(ZnExecContext& context, ZnNameRef name, ZnNameRef message, ZnNameRef host);
void ZnNetworkExecOpenSecureSocket(ZnExecContext& context, ZnNameRef name, ZnNameRef message, ZnNameRef host,
                                   bool verify);
void ZnNetworkExecCloseSocket(ZnExecContext& context, ZnNameRef name);
void ZnNetworkExecAcceptConnectionsOnPort(ZnExecContext& context, uint32_t port, ZnNameRef message);
void ZnNetworkExecAcceptDatagramConnectionsOnPort(ZnExecContext& context, uint32_t port, ZnNameRef message);
void ZnNetworkExecAcceptSecureConnectionsOnPort(ZnExecContext& context, uint32_t port, ZnNameRef message,
                                                bool verify);
void ZnNetworkExecReadFromSocketFor(ZnExecContext& context, ZnNameRef name, uint32_t count, uint32_t unit,
                                    ZnNameRef message);
void ZnNetworkExecReadFromSocketUntil(ZnExecContext& context, ZnNameRef name, ZnStringRef until, ZnNameRef message);
void ZnNetworkExecWriteToSocket(ZnExecContext& context, ZnNameRef name, ZnStringRef text, ZnNameRef message);
void ZnSecurityExecSecureSocket(ZnExecContext& context, ZnNameRef name, bool verify, ZnNameRef host);

void ZnNetworkEvalHostAddress(ZnExecContext& context, ZnNameRef name, ZnStringRef* r_address);
void ZnNetworkEvalPeerAddress(ZnExecContext& context, ZnNameRef name, ZnStringRef* r_address);
void ZnNetworkEvalHostAddressToName(ZnExecContext& context, ZnStringRef address, ZnStringRef* r_name);
void ZnNetworkEvalHostName(ZnExecContext& context, ZnStringRef* r_name);
void ZnNetworkEvalOpenSockets(ZnExecContext& context, ZnStringRef* r_list);
void ZnNetworkEvalDNSServers(ZnExecContext& context, ZnStringRef* r_list);

void ZnNetworkGetSocketTimeout(ZnExecContext& context, double* r_milliseconds);
void ZnNetworkSetSocketTimeout(ZnExecContext& context, double milliseconds);
void ZnNetworkGetAllowDatagramBroadcasts(ZnExecContext& context, bool* r_allow);
void ZnNetworkSetAllowDatagramBroadcasts(ZnExecContext& context, bool allow);
void ZnNetworkGetDefaultNetworkInterface(ZnExecContext& context, ZnStringRef* r_address);
void ZnNetworkSetDefaultNetworkInterface(ZnExecContext& context, ZnStringRef address);
void ZnNetworkGetNetworkInterfaces(ZnExecContext& context, ZnStringRef* r_list);
void ZnSecurityGetSslCertificates(ZnExecContext& context, ZnStringRef* r_text);
void ZnSecuritySetSslCertificates(ZnExecContext& context, ZnStringRef text);
