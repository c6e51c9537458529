// The Network and Security modules' method tables: the socket operations,
// addresses and names, and the network properties (a get and a set row
// each).
#include "runtime/network_ops.h"
#include "runtime/runtime_frame.h"

namespace {

// Binds the script-visible names of the Network and Security modules to the functions that carry
// them out. Each row takes its function as a template argument, so both tables are fixed at
// compile time and a misspelled function stops the build. A property that can be changed has two
// neighbouring rows under one name, the get row first; NetworkInterfaces has just a get row and so
// cannot be set. The two module records at the end pair each table with its length.
constexpr ZnMethod kNetworkMethods[] = {
    ZnMethodRow<ZnNetworkExecAcceptConnectionsOnPort>("Network.AcceptConnectionsOnPort"),
    ZnMethodRow<ZnNetworkExecAcceptDatagramConnectionsOnPort>("Network.AcceptDatagramConnectionsOnPort"),
    ZnMethodRow<ZnNetworkExecAcceptSecureConnectionsOnPort>("Network.AcceptSecureConnectionsOnPort"),
    ZnMethodRow<ZnNetworkGetAllowDatagramBroadcasts>("Network.AllowDatagramBroadcasts"),
    ZnMethodRow<ZnNetworkSetAllowDatagramBroadcasts>("Network.AllowDatagramBroadcasts"),
    ZnMethodRow<ZnNetworkEvalCachedUrls>("Network.CachedUrls"),
    ZnMethodRow<ZnNetworkExecCloseSocket>("Network.CloseSocket"),
    ZnMethodRow<ZnNetworkEvalDNSServers>("Network.DNSServers"),
    ZnMethodRow<ZnNetworkGetDefaultNetworkInterface>("Network.DefaultNetworkInterface"),
    ZnMethodRow<ZnNetworkSetDefaultNetworkInterface>("Network.DefaultNetworkInterface"),
    ZnMethodRow<ZnNetworkExecDeleteUrl>("Network.DeleteUrl"),
    ZnMethodRow<ZnNetworkGetFtpProxy>("Network.FtpProxy"),
    ZnMethodRow<ZnNetworkSetFtpProxy>("Network.FtpProxy"),
    ZnMethodRow<ZnNetworkEvalHTTPProxyForURL>("Network.HTTPProxyForURL"),
    ZnMethodRow<ZnNetworkEvalHTTPProxyForURLWithPAC>("Network.HTTPProxyForURLWithPAC"),
    ZnMethodRow<ZnNetworkEvalHostAddress>("Network.HostAddress"),
    ZnMethodRow<ZnNetworkEvalHostAddressToName>("Network.HostAddressToName"),
    ZnMethodRow<ZnNetworkEvalHostName>("Network.HostName"),
    ZnMethodRow<ZnNetworkEvalHostNameToAddress>("Network.HostNameToAddress"),
    ZnMethodRow<ZnNetworkGetHttpHeaders>("Network.HttpHeaders"),
    ZnMethodRow<ZnNetworkSetHttpHeaders>("Network.HttpHeaders"),
    ZnMethodRow<ZnNetworkGetHttpProxy>("Network.HttpProxy"),
    ZnMethodRow<ZnNetworkSetHttpProxy>("Network.HttpProxy"),
    ZnMethodRow<ZnNetworkExecLoadUrl>("Network.LoadUrl"),
    ZnMethodRow<ZnNetworkGetNetworkInterfaces>("Network.NetworkInterfaces"),
    ZnMethodRow<ZnNetworkExecOpenDatagramSocket>("Network.OpenDatagramSocket"),
    ZnMethodRow<ZnNetworkExecOpenSecureSocket>("Network.OpenSecureSocket"),
    ZnMethodRow<ZnNetworkExecOpenSocket>("Network.OpenSocket"),
    ZnMethodRow<ZnNetworkEvalOpenSockets>("Network.OpenSockets"),
    ZnMethodRow<ZnNetworkEvalPeerAddress>("Network.PeerAddress"),
    ZnMethodRow<ZnNetworkExecPostToUrl>("Network.PostToUrl"),
    ZnMethodRow<ZnNetworkExecPutIntoUrl>("Network.PutIntoUrl"),
    ZnMethodRow<ZnNetworkExecReadFromSocketFor>("Network.ReadFromSocketFor"),
    ZnMethodRow<ZnNetworkExecReadFromSocketUntil>("Network.ReadFromSocketUntil"),
    ZnMethodRow<ZnNetworkGetSocketTimeout>("Network.SocketTimeout"),
    ZnMethodRow<ZnNetworkSetSocketTimeout>("Network.SocketTimeout"),
    ZnMethodRow<ZnNetworkExecUnloadUrl>("Network.UnloadUrl"),
    ZnMethodRow<ZnNetworkEvalUrlResponse>("Network.UrlResponse"),
    ZnMethodRow<ZnNetworkEvalUrlStatus>("Network.UrlStatus"),
    ZnMethodRow<ZnNetworkExecWriteToSocket>("Network.WriteToSocket"),
};

// The module a name belongs to does not decide where its code sits: SecureSocket is implemented
// with the socket operations and SslCertificates with the network properties, since both work
// through the platform's sockets. Rows here and above stand in byte order, capitals before small
// letters, which is why DNSServers comes before DefaultNetworkInterface. A new row goes in by the
// same order.
constexpr ZnMethod kSecurityMethods[] = {
    ZnMethodRow<ZnSecurityExecBlockDecryptWithKey>("Security.BlockDecryptWithKey"),
    ZnMethodRow<ZnSecurityExecBlockDecryptWithPassword>("Security.BlockDecryptWithPassword"),
    ZnMethodRow<ZnSecurityExecBlockEncryptWithKey>("Security.BlockEncryptWithKey"),
    ZnMethodRow<ZnSecurityExecBlockEncryptWithPassword>("Security.BlockEncryptWithPassword"),
    ZnMethodRow<ZnSecurityEvalCipherNames>("Security.CipherNames"),
    ZnMethodRow<ZnSecurityEvalRandomBytes>("Security.RandomBytes"),
    ZnMethodRow<ZnSecurityExecRsaDecrypt>("Security.RsaDecrypt"),
    ZnMethodRow<ZnSecurityExecRsaEncrypt>("Security.RsaEncrypt"),
    ZnMethodRow<ZnSecurityExecSecureSocket>("Security.SecureSocket"),
    ZnMethodRow<ZnSecurityGetSslCertificates>("Security.SslCertificates"),
    ZnMethodRow<ZnSecuritySetSslCertificates>("Security.SslCertificates"),
};

}  // namespace

// The length is the size of the whole array divided by the size of its first row, so it follows
// the table when rows are added or removed. This works because the array itself is in scope; a
// pointer to it would give the wrong size.
const ZnRuntimeModule kZnNetworkModule = {
    "Network", kNetworkMethods, sizeof kNetworkMethods / sizeof kNetworkMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};

// Counted the same way: the eleven rows above give 11, with SslCertificates counted twice for its
// get and set. The null and 0 pairs show that this module supplies nothing beyond methods.
const ZnRuntimeModule kZnSecurityModule = {
    "Security", kSecurityMethods, sizeof kSecurityMethods / sizeof kSecurityMethods[0], nullptr, 0, nullptr, 0, nullptr, 0,
};
