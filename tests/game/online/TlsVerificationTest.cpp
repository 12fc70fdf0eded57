// TLS verification is always on: a loopback HTTPS server whose certificate is
// self-signed (made here, trusted by nobody) must not get the request through,
// whether the name matches or not. A transport that skipped peer or host checks
// would receive the server's 200 answer.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "game/online/CurlWebTransport.h"

namespace game {
namespace {

// One self-signed certificate for "localhost", valid for a day.
struct SelfSigned {
    // Both members are built by their initialisers before the constructor body runs, so the body
    // can put the public half of this 2048-bit key into the certificate.
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    SelfSigned() {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // The offsets are seconds from now: 0 for the start, and 86400 for the end.
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1,
                                   -1, 0);
        // Naming the subject as its own issuer makes the certificate self-signed. Signing comes
        // last because the signature covers the fields set above.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

// Accepts connections and, when a handshake succeeds, answers 200 to whatever comes.
class TlsServer {
public:
    explicit TlsServer(const SelfSigned& id) {
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, id.cert);
        SSL_CTX_use_PrivateKey(ctx_, id.key);
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The port in addr is still 0, so the system picks a free one and getsockname reads it
        // back. If a step fails, port_ stays 0, which the test checks first.
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd_, 8) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
        // The thread starts last because Loop reads ctx_ and fd_.
        thread_ = std::thread([this] { Loop(); });
    }
    ~TlsServer() {
        // The flag is set before the join, and the socket and context go only after it, since Loop
        // may use both until it returns.
        stop_ = true;
        thread_.join();
        close(fd_);
        SSL_CTX_free(ctx_);
    }
    int port() const { return port_; }
    int handshakes() const { return handshakes_.load(); }

private:
    void Loop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms limit lets the loop look at stop_ again even when nobody connects.
            if (poll(&p, 1, 20) <= 0) continue;
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            // A client that connects and then stays silent holds a read for 2 s at most, so the
            // destructor's join is not held up for good.
            timeval tv{2, 0};
            setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, c);
            if (SSL_accept(ssl) == 1) {
                ++handshakes_;
                char buf[4096];
                SSL_read(ssl, buf, sizeof buf);
                const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\n{\"errcd\":0}";
                SSL_write(ssl, answer, sizeof answer - 1);
                SSL_shutdown(ssl);
            }
            SSL_free(ssl);
            close(c);
        }
    }

    SSL_CTX* ctx_ = nullptr;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> handshakes_{0};
    std::thread thread_;
};

TEST(CurlWebTransportTls, AnUntrustedCertificateNeverGetsTheRequestThrough) {
    const SelfSigned id;
    TlsServer server(id);
    ASSERT_NE(server.port(), 0);
    CurlWebTransport t;
    // The first host agrees with the certificate's CN and the second does not, so the refusal is
    // shown with and without a name mismatch.
    for (const std::string host : {"localhost", "127.0.0.1"}) {
        SCOPED_TRACE(host);
        const WebRequestHandle h = t.PostForm(
            "https://" + host + ":" + std::to_string(server.port()) + "/ap/golf/api/checkalive.php", "x=1", 5);
        ASSERT_TRUE(h.IsValid());
        std::optional<WebResponse> r;
        // The wait of 8 s is longer than the 5 given to PostForm, which leaves the transport time
        // to report its own end.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!r && std::chrono::steady_clock::now() < end) {
            t.Pump();
            r = t.Poll(h);
            usleep(1000);
        }
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->ok) << "the self-signed server was trusted";
        EXPECT_TRUE(r->body.empty());
    }
    // The server reads a request only after a completed handshake, so a count of 0 shows from its
    // side that no form data arrived.
    EXPECT_EQ(server.handshakes(), 0);
}

}  // namespace
}  // namespace game
