// The Network module's operations: sockets by name (open, accept, read,
// write, secure, close), their addresses, names of hosts, and the network
// properties. They reach the platform's sockets through ZnSSockets and put
// their failures into the result.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// Gives the script language its sockets, host lookups, cryptography and URL commands. A socket is
// known by its name: the name passed to an open call is what later reads, writes, securing and
// closing pass to reach it. Eval and Get calls answer through their last pointer, written only on
// success and then owned by the caller, while Exec calls deliver into the context. A failure of
// the platform or the remote side leaves the status normal, so the caller has to look at the
// result variable to notice it.
class ZnExecContext;

void ZnNetworkExecOpenSocket(ZnExecContext& context, ZnNameRef name, ZnNameRef message, ZnNameRef host);
// Datagrams have no connection handshake, so a successful open does not show that the host is
// listening.
void ZnNetworkExecOpenDatagramSocket(ZnExecContext& context, ZnNameRef name, ZnNameRef message, ZnNameRef host);
void ZnNetworkExecOpenSecureSocket(ZnExecContext& context, ZnNameRef name, ZnNameRef message, ZnNameRef host,
                                   bool verify);
void ZnNetworkExecCloseSocket(ZnExecContext& context, ZnNameRef name);
// Listening is keyed by port, not by a socket name. TCP and UDP ports end at 65535, although the
// parameter type holds larger values.
void ZnNetworkExecAcceptConnectionsOnPort(ZnExecContext& context, uint32_t port, ZnNameRef message);
// Datagram and stream ports are separate number spaces: 5000 here is a different endpoint from
// 5000 in the call above.
void ZnNetworkExecAcceptDatagramConnectionsOnPort(ZnExecContext& context, uint32_t port, ZnNameRef message);
void ZnNetworkExecAcceptSecureConnectionsOnPort(ZnExecContext& context, uint32_t port, ZnNameRef message,
                                                bool verify);
// The count has no meaning without the unit: it is a number of those units, not necessarily of
// bytes.
void ZnNetworkExecReadFromSocketFor(ZnExecContext& context, ZnNameRef name, uint32_t count, uint32_t unit,
                                    ZnNameRef message);
void ZnNetworkExecReadFromSocketUntil(ZnExecContext& context, ZnNameRef name, ZnStringRef until, ZnNameRef message);
void ZnNetworkExecWriteToSocket(ZnExecContext& context, ZnNameRef name, ZnStringRef text, ZnNameRef message);
// Works on a socket that already has a name, so the open comes first. Here verify stands before
// host, the reverse of the secure open.
void ZnSecurityExecSecureSocket(ZnExecContext& context, ZnNameRef name, bool verify, ZnNameRef host);

void ZnNetworkEvalHostAddress(ZnExecContext& context, ZnNameRef name, ZnStringRef* r_address);
void ZnNetworkEvalPeerAddress(ZnExecContext& context, ZnNameRef name, ZnStringRef* r_address);
// The reverse lookup yields one name; the forward lookup below yields a list, since a name can
// have several addresses.
void ZnNetworkEvalHostAddressToName(ZnExecContext& context, ZnStringRef address, ZnStringRef* r_name);
void ZnNetworkEvalHostName(ZnExecContext& context, ZnStringRef* r_name);
void ZnNetworkEvalOpenSockets(ZnExecContext& context, ZnStringRef* r_list);
void ZnNetworkEvalDNSServers(ZnExecContext& context, ZnStringRef* r_list);

// In milliseconds, so ten seconds is 10000.
void ZnNetworkGetSocketTimeout(ZnExecContext& context, double* r_milliseconds);
void ZnNetworkSetSocketTimeout(ZnExecContext& context, double milliseconds);
void ZnNetworkGetAllowDatagramBroadcasts(ZnExecContext& context, bool* r_allow);
void ZnNetworkSetAllowDatagramBroadcasts(ZnExecContext& context, bool allow);
void ZnNetworkGetDefaultNetworkInterface(ZnExecContext& context, ZnStringRef* r_address);
void ZnNetworkSetDefaultNetworkInterface(ZnExecContext& context, ZnStringRef address);
void ZnNetworkGetNetworkInterfaces(ZnExecContext& context, ZnStringRef* r_list);
void ZnSecurityGetSslCertificates(ZnExecContext& context, ZnStringRef* r_text);
void ZnSecuritySetSslCertificates(ZnExecContext& context, ZnStringRef text);

// Cryptography: "it" gets the output, the result a failure's text.
void ZnSecurityEvalRandomBytes(ZnExecContext& context, uint32_t count, ZnDataRef* r_data);
void ZnSecurityEvalCipherNames(ZnExecContext& context, ZnStringRef* r_list);
// The key is derived from the password and salt, so decryption needs the same cipher, password,
// salt, iv and key size.
void ZnSecurityExecBlockEncryptWithPassword(ZnExecContext& context, ZnStringRef source, ZnNameRef cipher,
                                            ZnStringRef password, ZnStringRef salt, ZnStringRef iv, uint32_t key_bits);
void ZnSecurityExecBlockDecryptWithPassword(ZnExecContext& context, ZnStringRef source, ZnNameRef cipher,
                                            ZnStringRef password, ZnStringRef salt, ZnStringRef iv, uint32_t key_bits);
// The key is used as given, hence no salt. The size is in bits: 128 means 16 bytes of key.
void ZnSecurityExecBlockEncryptWithKey(ZnExecContext& context, ZnStringRef source, ZnNameRef cipher, ZnStringRef key,
                                       ZnStringRef iv, uint32_t key_bits);
void ZnSecurityExecBlockDecryptWithKey(ZnExecContext& context, ZnStringRef source, ZnNameRef cipher, ZnStringRef key,
                                       ZnStringRef iv, uint32_t key_bits);
// The flag tells which half of the key pair the key text holds. RSA handles one block no longer
// than its modulus, 256 bytes for a 2048-bit key, and padding lowers that further.
void ZnSecurityExecRsaEncrypt(ZnExecContext& context, ZnStringRef source, bool public_key, ZnStringRef key,
                              ZnStringRef passphrase);
// Needs the other half of the pair: what was encrypted with public_key true is decrypted with it
// false.
void ZnSecurityExecRsaDecrypt(ZnExecContext& context, ZnStringRef source, bool public_key, ZnStringRef key,
                              ZnStringRef passphrase);

// URLs: the local deletions, and the messages that hand every other URL to
// the scripts; the proxy and header settings.
void ZnNetworkEvalHostNameToAddress(ZnExecContext& context, ZnStringRef name, ZnNameRef message, ZnStringRef* r_list);
void ZnNetworkExecLoadUrl(ZnExecContext& context, ZnStringRef url, ZnNameRef message);
void ZnNetworkExecUnloadUrl(ZnExecContext& context, ZnStringRef url);
void ZnNetworkExecPostToUrl(ZnExecContext& context, ZnValueRef data, ZnStringRef url);
void ZnNetworkExecDeleteUrl(ZnExecContext& context, ZnStringRef url);
// The value into (7), before (4) or after (1) the url's content, or its
// range [start, end) when ranged.
void ZnNetworkExecPutIntoUrl(ZnExecContext& context, ZnValueRef value, uint32_t preposition, ZnStringRef url,
                             bool ranged, uint32_t start, uint32_t end);
void ZnNetworkEvalUrlStatus(ZnExecContext& context, ZnStringRef url, ZnStringRef* r_status);
void ZnNetworkEvalCachedUrls(ZnExecContext& context, ZnStringRef* r_list);
// Takes no url, so the answer cannot be asked for by address.
void ZnNetworkEvalUrlResponse(ZnExecContext& context, ZnStringRef* r_response);
void ZnNetworkGetFtpProxy(ZnExecContext& context, ZnStringRef* r_proxy);
void ZnNetworkSetFtpProxy(ZnExecContext& context, ZnStringRef proxy);
void ZnNetworkGetHttpProxy(ZnExecContext& context, ZnStringRef* r_proxy);
void ZnNetworkSetHttpProxy(ZnExecContext& context, ZnStringRef proxy);
void ZnNetworkGetHttpHeaders(ZnExecContext& context, ZnStringRef* r_headers);
void ZnNetworkSetHttpHeaders(ZnExecContext& context, ZnStringRef headers);
void ZnNetworkEvalHTTPProxyForURL(ZnExecContext& context, ZnStringRef url, ZnStringRef host, ZnStringRef* r_proxy);
// A PAC script defines a function of url and host, which is why both are passed beside its text.
void ZnNetworkEvalHTTPProxyForURLWithPAC(ZnExecContext& context, ZnStringRef url, ZnStringRef host, ZnStringRef pac,
                                         ZnStringRef* r_proxy);
