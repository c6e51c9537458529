// TLS on the sockets of the table: client handshakes with certificate
// checks, and the reads and writes of secure sockets.
#pragma once

#include <cstddef>
#include <string>

#include "sockets/socket_table.h"

typedef struct x509_st X509;

// The socket's TLS state flags.
enum : uint16_t {
  kZnTLSHandshakeComplete = 2,
  kZnTLSHandshakePending = 4,
};

// Whether the server's certificate names the host: a DNS name of its
// alternative names, else (when it has none) its common name, compared
// without case, with a wildcard only as the whole first label; an address
// must be among its address names.
bool ZnSocketTLSCertificateNamesHost(X509* certificate, const std::string& host);

// Reads and writes through the socket's TLS session: the bytes, 0 at the
// end of the stream, -1 with *r_error EAGAIN when it must be tried again
// (the handshake or the session waits for the peer) or another number.
long ZnSocketTLSRead(ZnSocketRecord& socket, char* buffer, size_t size, int* r_error);
long ZnSocketTLSWrite(ZnSocketRecord& socket, const char* bytes, size_t size, int* r_error);
// The pending TLS error text, else the library's, else a general one.
std::string ZnSocketTLSErrorText();
// Ends the session properly when its handshake was complete.
void ZnSocketTLSShutdown(ZnSocketRecord& socket);
void ZnSocketTLSFree(ZnSocketRecord& socket);
