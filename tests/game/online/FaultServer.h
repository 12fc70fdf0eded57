// A small HTTP server inside the test that misbehaves on purpose, on a free
// loopback port: it never answers, answers 500, closes mid-body, sends a huge
// body (announced or chunked), invalid JSON, wrong JSON types or a redirect to
// another host. It reads each request whole first, so the client always
// finishes sending. Connections are counted, so a test sees reuse.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class World;
}

namespace game::test {

class FaultServer {
public:
    enum class Mode {
        kNeverAnswers,
        kStatus500,
        kClosesMidBody,
        kHugeAnnounced,  ///< 100 MB declared by Content-Length
        kHugeChunked,    ///< chunks up to 100 MB without a declared length
        kInvalidJson,
        kWrongTypes,
        kRedirect,
        kGoodJson,  ///< {"errcd":0,"score":7}, keep-alive
    };

    explicit FaultServer(Mode mode);
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    /// The port it listens on; 0 when it could not listen.
    int port() const { return port_; }
    /// "http://127.0.0.1:PORT".
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// Connections accepted so far.
    int connections() const { return connections_.load(); }
    /// Request lines read so far ("POST /path HTTP/1.1"), in order.
    std::vector<std::string> requests() const;
    /// Where kRedirect points; set before the first request.
    std::string redirectTo;
    /// Bytes of body it managed to write to the client (huge modes).
    long long bytesSent() const { return bytesSent_.load(); }

private:
    void AcceptLoop();
    void Serve(int fd);
    bool ReadRequest(int fd);

    Mode mode_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<long long> bytesSent_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<int> fds_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

/// Ticks `world` a frame at a time, about a millisecond apart as a running game would, until
/// every count in `calls` is above 0 or `limit` passes, then 30 frames more so a second
/// callback would show; the number of frames before those 30.
int TickUntilEachCalled(engine::World& world, std::span<const int> calls, std::chrono::seconds limit);

}  // namespace game::test
