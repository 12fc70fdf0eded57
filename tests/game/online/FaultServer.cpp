/*
 * Each accepted connection gets its own thread, which alternates between reading one whole request
 * and playing the fault chosen by the mode, until the fault ends the exchange, the client goes
 * away or the server stops. The mutex guards the request lines, sockets and threads that the
 * acceptor, the workers and the test share, while the stop flag and the counters are atomics.
 * Waits for input are short polls, so the destructor can end every thread by setting the flag and
 * joining. A separate helper ticks a world until a set of callbacks has arrived.
 */
#include "FaultServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "engine/core/World.h"

namespace game::test {

namespace {

// 104857600 bytes, exactly 1600 pieces of 64 KiB, so the sending loop in Serve ends right on the
// announced length.
constexpr long long kHugeBytes = 100LL * 1024 * 1024;

// send may take only part of the data, so this loops from where it stopped. MSG_NOSIGNAL makes a
// write to a closed connection return an error; without it SIGPIPE would end the whole test
// process.
bool SendAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// `extra` goes in front of the blank line that ends the headers, so it must be empty or whole
// header lines, each with its own CRLF.
std::string Answer(const std::string& status, const std::string& body, const std::string& extra = "") {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra +
           "\r\n" + body;
}

}  // namespace

FaultServer::FaultServer(Mode mode) : mode_(mode) {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one, so parallel
    // tests do not collide.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 64) != 0 ||
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(listenFd_);
        listenFd_ = -1;
        return;
    }
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

FaultServer::~FaultServer() {
    stop_ = true;
    // The acceptor is joined first, because it alone adds to fds_ and threads_; after that both
    // lists are fixed. shutdown then wakes workers blocked in send, and the sockets are closed
    // only once the workers are joined, so no descriptor number can be reused under a running
    // thread.
    if (acceptor_.joinable()) acceptor_.join();
    {
        std::lock_guard lock(mutex_);
        for (int fd : fds_) shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& t : threads_) t.join();
    for (int fd : fds_) close(fd);
    if (listenFd_ >= 0) close(listenFd_);
}

std::vector<std::string> FaultServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void FaultServer::AcceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // Waits at most 20 ms, so a raised stop_ is noticed soon even when nobody connects.
        if (poll(&p, 1, 20) <= 0) continue;
        const int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        ++connections_;
        std::lock_guard lock(mutex_);
        fds_.push_back(fd);
        threads_.emplace_back([this, fd] { Serve(fd); });
    }
}

// Reads one request: headers, then as many body bytes as Content-Length says.
bool FaultServer::ReadRequest(int fd) {
    std::string data;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    size_t need = 0;
    while (!stop_) {
        // The 4 is the blank line itself: with headers ending at offset 100 and Content-Length 20,
        // the request is complete at 124 bytes.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + need) {
            std::lock_guard lock(mutex_);
            requests_.push_back(data.substr(0, data.find("\r\n")));
            return true;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::string headers = data.substr(0, headerEnd);
            // Header names are case-insensitive, so the search runs on a lower-case copy. Without
            // a Content-Length, `need` stays 0 and the request ends with its headers.
            for (char& c : headers) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (const size_t at = headers.find("content-length:"); at != std::string::npos) {
                // 15 is the length of "content-length:"; stoul skips the space after it and stops
                // at the line end.
                need = std::stoul(headers.substr(at + 15));
            }
        }
    }
    return false;
}

void FaultServer::Serve(int fd) {
    while (ReadRequest(fd)) {
        switch (mode_) {
            // Keeps the connection open and silent, so the client can only finish by its own
            // timeout or by cancelling.
            case Mode::kNeverAnswers:
                while (!stop_) usleep(10000);
                return;
            case Mode::kStatus500:
                SendAll(fd, Answer("500 Internal Server Error", R"({"errcd":0})", "Connection: close\r\n"));
                return;
            case Mode::kClosesMidBody:
                // Only 23 of the 400 announced bytes are sent before the connection is shut down.
                SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 400\r\n\r\n{\"errcd\":0,\"userid\":\"12");
                shutdown(fd, SHUT_RDWR);
                return;
            case Mode::kHugeAnnounced:
            case Mode::kHugeChunked: {
                const bool chunked = mode_ == Mode::kHugeChunked;
                SendAll(fd, chunked ? "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                    : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kHugeBytes) + "\r\n\r\n");
                const std::string piece(64 * 1024, ' ');
                // A chunk starts with its size in hexadecimal: 10000 is 65536, the 64 KiB of
                // `piece`. bytesSent_ counts the piece alone, not this framing.
                const std::string chunk = chunked ? "10000\r\n" + piece + "\r\n" : piece;
                for (long long sent = 0; sent < kHugeBytes && !stop_; sent += static_cast<long long>(piece.size())) {
                    if (!SendAll(fd, chunk)) return;
                    bytesSent_ += static_cast<long long>(piece.size());
                }
                return;
            }
            // From here on the modes break out of the switch instead of returning, so the loop
            // reads the next request on the same connection.
            case Mode::kInvalidJson:
                if (!SendAll(fd, Answer("200 OK", R"({"errcd":0,"userid":)"))) return;
                break;
            case Mode::kWrongTypes:
                if (!SendAll(fd, Answer("200 OK", R"({"errcd":"0","userrank":"12"})"))) return;
                break;
            case Mode::kRedirect:
                if (!SendAll(fd,
                             Answer("302 Found", R"({"errcd":0,"userid":"9"})", "Location: " + redirectTo + "\r\n")))
                    return;
                break;
            case Mode::kGoodJson:
                if (!SendAll(fd, Answer("200 OK", R"({"errcd":0,"score":7})"))) return;
                break;
        }
    }
}

int TickUntilEachCalled(engine::World& world, std::span<const int> calls, std::chrono::seconds limit) {
    // Reads the counters afresh on each pass through the span, so the callbacks must increment
    // those same ints. An empty span counts as done at once.
    auto allCalled = [&] {
        for (int n : calls) {
            if (n == 0) return false;
        }
        return true;
    };
    int frames = 0;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!allCalled() && std::chrono::steady_clock::now() < end) {
        world.Tick(1.0 / 60);
        ++frames;
        usleep(1000);
    }
    for (int i = 0; i < 30; ++i) world.Tick(1.0 / 60);
    return frames;
}

}  // namespace game::test
