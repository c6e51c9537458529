// TLS client sessions over OpenSSL (linked into the program): a context per
// socket with the certificate authorities of "sslcertificates" (files, and
// folders of ".pem" files) or the system's roots, TLS 1.2 at least, peer
// verification with a diagnostic of the certificate that failed, and the
// host check of the server's certificate against the name it must carry.
#include "sockets/tls.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>

#include "security/openssl_library.h"
#include "sockets/socket_internal.h"

namespace {

// Where distributions keep their bundle of roots.
constexpr const char* kRootBundles[] = {
    "/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt", "/etc/ssl/ca-bundle.pem",
    "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem", "/etc/ssl/cert.pem",
};
// Equals OpenSSL's X509_V_ERR_APPLICATION_VERIFICATION, so Handshake can turn it into text in the
// same way as the library's own verdicts.
constexpr int kApplicationVerificationFailure = 50;

// One slot for all sessions: a later text replaces an earlier one, so it is fetched right after
// the call that failed.
std::string g_pending_error;
bool g_has_pending_error = false;

void SetPending(const std::string& text) {
  g_pending_error = text;
  g_has_pending_error = true;
}

// Cut at 256 characters; a null name gives an empty text.
std::string NameLine(X509_NAME* name) {
  char text[257] = {};
  if (name != nullptr) X509_NAME_oneline(name, text, sizeof text);
  return text;
}

// OpenSSL calls this for its checks of the chain. Successes pass through; a failure leaves its
// diagnostic for ZnSocketTLSErrorText, and the 0 ends the handshake when the peer is being
// verified.
int CheckCertificate(int passed, X509_STORE_CTX* store) {
  if (passed != 0) return passed;
  X509* certificate = X509_STORE_CTX_get_current_cert(store);
  int error = X509_STORE_CTX_get_error(store);
  char text[1024];
  std::snprintf(text, sizeof text, "-Error with certificate at depth: %i\n  issuer   = %s\n  subject  = %s\n  err %i:%s\n",
                X509_STORE_CTX_get_error_depth(store),
                NameLine(certificate != nullptr ? X509_get_issuer_name(certificate) : nullptr).c_str(),
                NameLine(certificate != nullptr ? X509_get_subject_name(certificate) : nullptr).c_str(), error,
                X509_verify_cert_error_string(error));
  SetPending(text);
  return 0;
}

// The length is tested first, as the pointer arithmetic would otherwise start before the text.
// Case does not matter, so ".PEM" passes too.
bool EndsWithPem(const std::string& name) {
  return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".pem") == 0;
}

// The authorities of the setting, or the system's roots without one; the
// error text on failure.
bool LoadAuthorities(SSL_CTX* context, std::string* r_error) {
  if (Znsslcertificates.empty()) {
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    bool loaded = X509_STORE_set_default_paths(store) == 1;
    // Tried whatever the call above returned, because its success does not prove that any root was
    // found. The first bundle that loads is enough.
    for (const char* bundle : kRootBundles) {
      struct stat status;
      if (stat(bundle, &status) == 0 && X509_STORE_load_file(store, bundle) == 1) {
        loaded = true;
        break;
      }
    }
    // Failed attempts leave entries in OpenSSL's error queue, which SSL_get_error and
    // ZnSocketTLSErrorText would later take for errors of the session.
    ERR_clear_error();
    if (!loaded) *r_error = "Error loading default CAs";
    return loaded;
  }
  // One path per line, with empty lines skipped; a single path that fails makes the whole setting
  // fail.
  std::istringstream lines(Znsslcertificates);
  std::string path;
  while (std::getline(lines, path)) {
    if (path.empty()) continue;
    struct stat status;
    bool loaded = false;
    if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      loaded = SSL_CTX_load_verify_locations(context, path.c_str(), nullptr) == 1;
    } else if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
      loaded = true;
      if (DIR* folder = opendir(path.c_str())) {
        while (dirent* entry = readdir(folder)) {
          std::string name = entry->d_name;
          if (!EndsWithPem(name)) continue;
          // A file of the folder that does not load is passed over.
          SSL_CTX_load_verify_locations(context, (path + "/" + name).c_str(), nullptr);
        }
        closedir(folder);
      }
    }
    ERR_clear_error();
    if (!loaded) {
      *r_error = "Error loading CA file and/or directory " + path;
      return false;
    }
  }
  return true;
}

// Null until the first Handshake has built a session, and again after ZnSocketTLSFree.
SSL* Session(ZnSocketRecord& socket) { return static_cast<SSL*>(socket.tls); }

// The host check of a verified session: the certificate's names, then the
// library's verdict on its chain.
int CheckHost(SSL* session, const std::string& host) {
  X509* certificate = SSL_get1_peer_certificate(session);
  bool named = certificate != nullptr && ZnSocketTLSCertificateNamesHost(certificate, host);
  // SSL_get1_peer_certificate hands out a reference of its own, which has to be given back.
  X509_free(certificate);
  if (!named) return kApplicationVerificationFailure;
  return static_cast<int>(SSL_get_verify_result(session));
}

// Starts or continues the client handshake: 1 complete, 0 waiting for the
// peer, -1 failed.
int Handshake(ZnSocketRecord& socket) {
  if (!ZnOpenSSLStart()) {
    SetPending("cannot load SSL library");
    return -1;
  }
  // The session is built on the first call only; later calls continue the same handshake.
  if (socket.tls == nullptr) {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    if (context == nullptr) return -1;
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    std::string error;
    if (!LoadAuthorities(context, &error)) {
      SetPending(error);
      SSL_CTX_free(context);
      return -1;
    }
    SSL_CTX_set_verify(context, socket.verify ? SSL_VERIFY_PEER : SSL_VERIFY_NONE, CheckCertificate);
    SSL_CTX_set_verify_depth(context, 9);
    SSL* session = SSL_new(context);
    // The session holds its own reference to the context, which therefore lives exactly as long as
    // the session.
    SSL_CTX_free(context);
    if (session == nullptr || SSL_set_fd(session, socket.fd) != 1) {
      // socket.tls is not set yet, so the half-built session has to be freed here.
      SSL_free(session);
      return -1;
    }
    // The name the server is asked for: the verification host, else the
    // socket's host.
    std::string name = socket.verify_host != nullptr ? ZnSocketNameText(socket.verify_host) : "";
    if (name.empty()) {
      name = ZnSocketNameText(socket.name);
      size_t cut = name.find(':');
      // Cuts at the first colon, else at the first bar: "example.com:443|a" and "example.com|a"
      // both give "example.com". With neither, the whole name is used.
      name = name.substr(0, cut != std::string::npos ? cut : name.find('|'));
    }
    in_addr numeric;
    // The server name extension carries host names and not numeric addresses, so it is left out
    // for an IPv4 address.
    if (!name.empty() && inet_pton(AF_INET, name.c_str(), &numeric) != 1) SSL_set_tlsext_host_name(session, name.c_str());
    socket.tls = session;
  }
  SSL* session = Session(socket);
  int done = SSL_connect(session);
  if (done == 1) {
    // Set before the host check, so a session refused by that check is still ended with
    // SSL_shutdown.
    socket.tls_state = static_cast<uint16_t>((socket.tls_state & ~kZnTLSHandshakePending) | kZnTLSHandshakeComplete);
    if (socket.verify) {
      // Without a verification host this is empty, which no certificate can name, so the check
      // below fails.
      std::string host = socket.verify_host != nullptr ? ZnSocketNameText(socket.verify_host) : "";
      int code = CheckHost(session, host);
      if (code != 0) {
        SetPending(X509_verify_cert_error_string(code));
        return -1;
      }
    }
    return 1;
  }
  int error = SSL_get_error(session, done);
  // The descriptor does not block, so this is the normal course: the next read or write on the
  // socket continues from here.
  if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return 0;
  return -1;
}

// Reads when buffer is given, else writes bytes. The result follows recv and send: a count, 0 when
// the peer has ended, or -1 with EAGAIN (try again) or EPROTO (failed).
long Transfer(ZnSocketRecord& socket, char* buffer, const char* bytes, size_t size, int* r_error) {
  // The handshake has no caller of its own: whichever read or write comes first drives it, and
  // data moves only once it is complete.
  if ((socket.tls_state & kZnTLSHandshakePending) != 0 || socket.tls == nullptr) {
    int done = Handshake(socket);
    if (done < 0) {
      *r_error = EPROTO;
      return -1;
    }
    if (done == 0) {
      *r_error = EAGAIN;
      return -1;
    }
  }
  SSL* session = Session(socket);
  // OpenSSL takes an int, so one call moves at most 1 GiB; a longer write goes on from the count
  // returned.
  int count = static_cast<int>(size > 0x40000000u ? 0x40000000u : size);
  int done = buffer != nullptr ? SSL_read(session, buffer, count) : SSL_write(session, bytes, count);
  if (done > 0) return done;
  int error = SSL_get_error(session, done);
  // The peer closed the session properly, which the callers see like the end of a plain stream.
  if (error == SSL_ERROR_ZERO_RETURN) return 0;
  if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
    *r_error = EAGAIN;
    return -1;
  }
  // The peer went without closing the session.
  if (error == SSL_ERROR_SYSCALL && ERR_peek_error() == 0) return 0;
  *r_error = EPROTO;
  return -1;
}

}  // namespace

// A numeric host is compared with the certificate's address entries, any other with its names. The
// flag refuses wildcards for part of a label, such as "f*.example.com", while "*.example.com"
// still works.
bool ZnSocketTLSCertificateNamesHost(X509* certificate, const std::string& host) {
  if (host.empty()) return false;
  in_addr numeric;
  if (inet_pton(AF_INET, host.c_str(), &numeric) == 1) return X509_check_ip_asc(certificate, host.c_str(), 0) == 1;
  return X509_check_host(certificate, host.c_str(), host.size(), X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS, nullptr) == 1;
}

long ZnSocketTLSRead(ZnSocketRecord& socket, char* buffer, size_t size, int* r_error) {
  return Transfer(socket, buffer, nullptr, size, r_error);
}

long ZnSocketTLSWrite(ZnSocketRecord& socket, const char* bytes, size_t size, int* r_error) {
  return Transfer(socket, nullptr, bytes, size, r_error);
}

std::string ZnSocketTLSErrorText() {
  // The text kept by this code says more than the library's queue, so it goes first; clearing the
  // flag makes sure it is told once.
  if (g_has_pending_error) {
    g_has_pending_error = false;
    return g_pending_error;
  }
  unsigned long code = ERR_get_error();
  if (code != 0) {
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
  }
  return "SSL error";
}

void ZnSocketTLSShutdown(ZnSocketRecord& socket) {
  if (SSL* session = Session(socket)) {
    // Only after a complete handshake, as OpenSSL treats an earlier shutdown as an error. The
    // single call sends our closing alert and does not wait for the peer's.
    if ((socket.tls_state & kZnTLSHandshakeComplete) != 0) SSL_shutdown(session);
  }
  ZnSocketTLSFree(socket);
}

// Can run repeatedly, as it does when a closed record is destroyed: SSL_free accepts null, and the
// pointer is cleared here.
void ZnSocketTLSFree(ZnSocketRecord& socket) {
  SSL_free(Session(socket));
  socket.tls = nullptr;
  socket.tls_state = 0;
}
