// The host check of a server's certificate, over certificates that the
// openssl command makes here: wildcards only as a whole first label, the
// alternative names before the common name, addresses, and a certificate
// that names nothing.
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "sockets/tls.h"

namespace {

// The tests share one temporary folder, and each certificate in it has its own name, so the files
// of one case do not overwrite those of another.
class TlsHostCheckTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // mkdtemp writes the final name over the X letters, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/kestrova-host-check-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = new std::string(folder);
  }
  static void TearDownTestSuite() {
    std::system(("rm -rf '" + *folder_ + "'").c_str());
    delete folder_;
  }

  // A self-signed certificate with the subject and, unless empty, the
  // alternative names; null when the command fails.
  static X509* Make(const std::string& name, const std::string& subject, const std::string& alternatives) {
    std::string path = *folder_ + "/" + name + ".pem";
    // The command first changes into the folder, so the key and the certificate land there under
    // relative names. Without a passphrase (-nodes) and with the subject given, openssl has
    // nothing to ask, and the timeout ends it if it hangs. The name, subject and alternatives go
    // into the shell text as they are, so they must not contain a single quote.
    std::string command = "cd '" + *folder_ + "' && timeout 60 openssl req -x509 -newkey ec -pkeyopt " +
                          "ec_paramgen_curve:prime256v1 -nodes -keyout " + name + ".key -out " + name +
                          ".pem -days 2 -subj '" + subject + "'";
    // The extension is left out altogether when there are no alternatives, which is what the cases
    // of the common name alone need.
    if (!alternatives.empty()) command += " -addext 'subjectAltName=" + alternatives + "'";
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) return nullptr;
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return nullptr;
    X509* certificate = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    return certificate;
  }

  static std::string* folder_;
};

std::string* TlsHostCheckTest::folder_ = nullptr;

struct HostCase {
  const char* host;
  bool named;
};

// Takes ownership of the certificate and frees it after the last case. A null one fails the test,
// but the assertion returns from this function only, so the caller goes on with its next
// certificate.
void ExpectHosts(X509* certificate, const char* what, std::initializer_list<HostCase> cases) {
  ASSERT_NE(certificate, nullptr) << what << ": openssl made no certificate";
  for (const HostCase& c : cases)
    EXPECT_EQ(ZnSocketTLSCertificateNamesHost(certificate, c.host), c.named) << what << ", " << c.host;
  X509_free(certificate);
}

}  // namespace

TEST_F(TlsHostCheckTest, AWildcardStandsForOneWholeFirstLabel) {
  // The star stands for exactly one label: "example.test" has none in its place and
  // "a.b.example.test" has two. Letter case does not matter, and an empty host is never named.
  ExpectHosts(Make("wildcard", "/CN=ignored.example", "DNS:*.example.test"), "*.example.test",
              {{"a.example.test", true},
               {"WWW.Example.TEST", true},
               {"example.test", false},
               {"a.b.example.test", false},
               {"a.example.other", false},
               {"", false}});
  // A star that is just part of a label matches nothing, not even "www", which fits the pattern as
  // text.
  ExpectHosts(Make("partial", "/CN=ignored.example", "DNS:w*.example.test"), "w*.example.test",
              {{"www.example.test", false}, {"w.example.test", false}});
  ExpectHosts(Make("inner", "/CN=ignored.example", "DNS:a.*.example.test"), "a.*.example.test",
              {{"a.b.example.test", false}});
}

TEST_F(TlsHostCheckTest, AlternativeNamesComeBeforeTheCommonName) {
  // Once there is an alternative DNS name, the common name no longer counts, even for a host equal
  // to it.
  ExpectHosts(Make("both", "/CN=common.example.test", "DNS:alternative.example.test"), "both",
              {{"alternative.example.test", true}, {"common.example.test", false}});
  ExpectHosts(Make("common", "/CN=common.example.test", ""), "common name only",
              {{"common.example.test", true}, {"Common.Example.Test", true}, {"other.example.test", false}});
}

TEST_F(TlsHostCheckTest, AddressesAndCertificatesThatNameNothing) {
  // The address must equal the IP entry; the DNS entry beside it still works for the host name.
  ExpectHosts(Make("address", "/CN=localhost", "DNS:localhost,IP:127.0.0.1"), "address",
              {{"127.0.0.1", true}, {"127.0.0.2", false}, {"localhost", true}});
  ExpectHosts(Make("nothing", "/O=Nobody", ""), "no names", {{"localhost", false}, {"127.0.0.1", false}});
}
