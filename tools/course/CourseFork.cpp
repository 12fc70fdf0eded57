#include "tools/course/CourseFork.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "game/boot/Boot.h"
#include "game/play/ShotBot.h"
#include "game/play/TrajectoryHash.h"

namespace fs = std::filesystem;

namespace {

// The outcome as the child writes it: plain bytes, one write, well under the pipe's atomic size.
struct WireOutcome {
    uint32_t magic = 0;
    char phase[16] = {};
    int32_t hits = 0;
    int32_t stars = 0;
    float ball[3] = {};
    int32_t finite = 0;
    int64_t frames = 0;
    int32_t shotsDone = 0;
    uint64_t trajectory = 0;
    int64_t steps = 0;
};
constexpr uint32_t kWireMagic = 0x4b50'4c59;
// More shots than any play makes: a longer request is a broken one.
constexpr uint32_t kMaxShots = 4096;

// A whole play lasts a few seconds at most (the bot's frame limit); a child silent for this
// long is stuck and its play is run again in this process.
constexpr auto kChildTimeout = std::chrono::seconds(120);

WireOutcome ToWire(const PlayOutcome& o) {
    WireOutcome w;
    w.magic = kWireMagic;
    std::strncpy(w.phase, o.phase.c_str(), sizeof w.phase - 1);
    w.hits = o.hits;
    w.stars = o.stars;
    w.ball[0] = o.ball.x;
    w.ball[1] = o.ball.y;
    w.ball[2] = o.ball.z;
    w.finite = o.finite ? 1 : 0;
    w.frames = o.frames;
    w.shotsDone = o.shotsDone;
    w.trajectory = o.trajectory;
    w.steps = o.steps;
    return w;
}

PlayOutcome FromWire(const WireOutcome& w) {
    PlayOutcome o;
    o.phase.assign(w.phase, strnlen(w.phase, sizeof w.phase));
    o.hits = w.hits;
    o.stars = w.stars;
    o.ball = engine::Vec3(w.ball[0], w.ball[1], w.ball[2]);
    o.finite = w.finite != 0;
    o.frames = w.frames;
    o.shotsDone = w.shotsDone;
    o.trajectory = w.trajectory;
    o.steps = w.steps;
    return o;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// A forked helper goes when the thread that forked it goes (a search stopped by a crash or a
// time-out must leave no process behind).
void DieWithParent(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
}

bool ReadAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// As WriteAll, without the signal a write to a closed socket raises.
bool SendAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Fills `answer` from `fd`, written by process `pid`. Other threads' children may hold a copy
// of the write end, so the end of an answer is its size, and a writer that died without one
// is noticed by waitid (which leaves it to the caller to reap). False on a short answer, a
// dead writer or the time-out.
bool Receive(int fd, pid_t pid, std::vector<char>& answer) {
    size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + kChildTimeout;
    bool writerGone = false;
    while (got < answer.size()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, writerGone ? 0 : 100);
        if (ready < 0 && errno != EINTR) return false;
        if (ready > 0) {
            const ssize_t n = ::read(fd, answer.data() + got, answer.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += size_t(n);
            continue;
        }
        if (writerGone) return false;  // gone, and nothing more in the pipe
        siginfo_t info{};
        // WNOWAIT: only looks, so the caller still reaps the process.
        if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            writerGone = true;
    }
    return true;
}

// The child's whole answer: the outcome, then the observer's record.
bool Accept(const std::vector<char>& answer, void* state, size_t stateSize, PlayOutcome& out) {
    WireOutcome w;
    std::memcpy(&w, answer.data(), sizeof w);
    if (w.magic != kWireMagic) return false;
    out = FromWire(w);
    if (stateSize > 0) std::memcpy(state, answer.data() + sizeof w, stateSize);
    return true;
}

}  // namespace

CourseFork::CourseFork(fs::path contentDir, fs::path dataDir, int level, int atOnce)
    : contentDir_(std::move(contentDir)), dataDir_(std::move(dataDir)), level_(level), atOnce_(std::max(1, atOnce)) {
    auto game = std::make_unique<boot::Game>(CoursePlay::Options(contentDir_, dataDir_, level_));
    if (!game->Start()) return;
    // The same systems and objects, in the same order, as a fresh play makes; the bot's shots
    // are read only once the ball has rested for a few frames, so they can come per play.
    trajectory_ = &game->world().AddSystem<game::TrajectoryHash>();
    bot_ = &game->StartShotBot({});
    game->Frame();
    CoursePlay::CheckFinite(game->world(), firstFrame_);
    // A course that ended the run in its first frame (a damaged course) is left to fresh plays,
    // which report it as such.
    if (game->world().quitRequested()) return;
    game_ = std::move(game);
    keepers_.push_back(StartKeeper());  // the rest when PlayAll first needs them
}

CourseFork::~CourseFork() {
    for (Keeper& k : keepers_) StopKeeper(k);
}

void CourseFork::StopKeeper(Keeper& k) {
    if (k.pid <= 0) return;
    // Other threads' children may hold copies of the socket, so the keeper is told by a signal.
    ::close(k.fd);
    ::kill(k.pid, SIGKILL);
    int status = 0;
    while (::waitpid(k.pid, &status, 0) < 0 && errno == EINTR) {
    }
    k = Keeper{};
}

// Forks from a process whose other threads run searches of their own make every page of
// theirs copy-on-write again and stall them for the fork: so plain plays are forked by a
// single-threaded keeper, itself one fork of the built course, that waits for shot lists.
CourseFork::Keeper CourseFork::StartKeeper() {
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) return {};
    std::fflush(nullptr);
    const pid_t self = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(sv[0]);
        ::close(sv[1]);
        return {};
    }
    if (pid == 0) {
        DieWithParent(self);
        ::close(sv[0]);
        // The other keepers' sockets are not this one's to hold open.
        for (const Keeper& other : keepers_) {
            if (other.fd >= 0) ::close(other.fd);
        }
        const pid_t keeper = ::getpid();
        // A spare that died leaves a pipe with no reader: the write fails instead of killing.
        ::signal(SIGPIPE, SIG_IGN);
        // The play for the next request is forked ahead, while the one before still plays,
        // and waits for its shots on a pipe: the fork is off the way from request to answer.
        pid_t spare = -1;
        int spareFd = -1;
        const auto forkSpare = [&] {
            spare = -1;
            spareFd = -1;
            int p[2];
            if (::pipe(p) != 0) return;
            const pid_t play = ::fork();
            if (play == 0) {
                DieWithParent(keeper);
                ::close(p[1]);
                uint32_t n = 0;
                if (!ReadAll(p[0], &n, sizeof n) || n > kMaxShots) ::_exit(1);
                Shots shots(n);
                if (n > 0 && !ReadAll(p[0], shots.data(), n * sizeof(Shots::value_type))) ::_exit(1);
                bot_->shots = std::move(shots);
                const WireOutcome w = ToWire(CoursePlay::RunToEnd(*game_, *bot_, *trajectory_, {}, firstFrame_));
                ::_exit(WriteAll(sv[1], &w, sizeof w) ? 0 : 1);
            }
            ::close(p[0]);
            if (play < 0) {
                ::close(p[1]);
                return;
            }
            spare = play;
            spareFd = p[1];
        };
        forkSpare();
        for (;;) {
            uint32_t count = 0;
            if (!ReadAll(sv[1], &count, sizeof count) || count > kMaxShots) ::_exit(0);
            Shots shots(count);
            if (count > 0 && !ReadAll(sv[1], shots.data(), count * sizeof(Shots::value_type))) ::_exit(0);
            const pid_t play = spare;
            const bool handed = play > 0 && WriteAll(spareFd, &count, sizeof count) &&
                                (count == 0 || WriteAll(spareFd, shots.data(), count * sizeof(Shots::value_type)));
            if (spareFd >= 0) ::close(spareFd);  // a spare that got no shots ends at once
            forkSpare();
            int status = 0;
            while (play > 0 && ::waitpid(play, &status, 0) < 0 && errno == EINTR) {
            }
            // A play that gave no answer is answered with a refusal, so nobody waits for it.
            if (!handed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                const WireOutcome refusal;
                if (!WriteAll(sv[1], &refusal, sizeof refusal)) ::_exit(0);
            }
        }
    }
    ::close(sv[1]);
    return Keeper{pid, sv[0]};
}

bool CourseFork::SendToKeeper(Keeper& k, const Shots& shots) {
    const uint32_t count = uint32_t(shots.size());
    if (k.pid > 0 && count <= kMaxShots && SendAll(k.fd, &count, sizeof count) &&
        (count == 0 || SendAll(k.fd, shots.data(), count * sizeof(Shots::value_type))))
        return true;
    StopKeeper(k);
    return false;
}

bool CourseFork::ReceiveFromKeeper(Keeper& k, PlayOutcome& out) {
    std::vector<char> answer(sizeof(WireOutcome));
    // A refusal (the play failed) leaves the keeper at work; a keeper that broke its word is
    // not asked again.
    if (k.pid > 0 && Receive(k.fd, k.pid, answer)) return Accept(answer, nullptr, 0, out);
    StopKeeper(k);
    return false;
}

bool CourseFork::PlayInKeeper(const Shots& shots, PlayOutcome& out) {
    if (keepers_.empty()) return false;
    Keeper& k = keepers_.front();
    return SendToKeeper(k, shots) && ReceiveFromKeeper(k, out);
}

PlayOutcome CourseFork::Play(const Shots& shots, const CoursePlay::FrameObserver& observe) {
    PlayOutcome out;
    if (game_ != nullptr && !observe && (PlayInKeeper(shots, out) || PlayInChild(shots, {}, nullptr, 0, out))) {
        ++snapshotPlays_;
        return out;
    }
    ++freshPlays_;
    return CoursePlay::Play(contentDir_, dataDir_, level_, shots, observe);
}

// Each keeper plays one line at a time; a line goes to whichever keeper is free, and a line
// whose keeper broke down is played again by Play, which falls back as it does.
std::vector<PlayOutcome> CourseFork::PlayAll(const std::vector<Shots>& lines) {
    if (game_ != nullptr && !spawned_) {
        spawned_ = true;
        while (keepers_.size() < size_t(atOnce_)) keepers_.push_back(StartKeeper());
    }
    std::vector<PlayOutcome> out(lines.size());
    std::vector<bool> answered(lines.size(), false);
    std::vector<size_t> busy(keepers_.size(), lines.size());  // the line each keeper plays
    std::vector<std::chrono::steady_clock::time_point> since(keepers_.size());
    size_t next = 0;
    for (;;) {
        size_t running = 0;
        for (size_t k = 0; k < keepers_.size(); ++k) {
            if (busy[k] == lines.size() && next < lines.size() && keepers_[k].pid > 0 &&
                SendToKeeper(keepers_[k], lines[next])) {
                busy[k] = next++;
                since[k] = std::chrono::steady_clock::now();
            }
            if (busy[k] < lines.size()) ++running;
        }
        if (running == 0) break;
        std::vector<pollfd> fds;
        std::vector<size_t> which;
        for (size_t k = 0; k < keepers_.size(); ++k) {
            if (busy[k] == lines.size()) continue;
            fds.push_back({keepers_[k].fd, POLLIN, 0});
            which.push_back(k);
        }
        const int ready = ::poll(fds.data(), fds.size(), 100);
        if (ready < 0 && errno != EINTR) break;
        for (size_t j = 0; j < fds.size(); ++j) {
            const size_t k = which[j];
            siginfo_t info{};
            const bool gone = ::waitid(P_PID, id_t(keepers_[k].pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                              info.si_pid == keepers_[k].pid;
            const bool late = std::chrono::steady_clock::now() - since[k] > kChildTimeout;
            if (fds[j].revents == 0 && !gone && !late) continue;
            const size_t line = busy[k];
            busy[k] = lines.size();
            if (late && fds[j].revents == 0) {
                StopKeeper(keepers_[k]);
            } else if (ReceiveFromKeeper(keepers_[k], out[line])) {
                answered[line] = true;
                ++snapshotPlays_;
            }
        }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!answered[i]) out[i] = Play(lines[i]);
    }
    return out;
}

bool CourseFork::PlayInChild(const Shots& shots, const CoursePlay::FrameObserver& observe, void* state,
                             size_t stateSize, PlayOutcome& out) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    std::fflush(nullptr);  // nothing buffered here may be written a second time by the child
    const pid_t self = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // The child: only this thread exists here. It plays, answers and leaves at once,
        // without destructors: the World dies with the process.
        DieWithParent(self);
        ::close(fds[0]);
        bot_->shots = shots;
        // The first frame ran before the fork; a fresh play's observer saw it too.
        const bool goOn = !observe || observe(game_->world(), *bot_);
        const PlayOutcome o = CoursePlay::RunToEnd(*game_, *bot_, *trajectory_, observe, firstFrame_, goOn);
        const WireOutcome w = ToWire(o);
        const bool sent = WriteAll(fds[1], &w, sizeof w) && (stateSize == 0 || WriteAll(fds[1], state, stateSize));
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    std::vector<char> answer(sizeof(WireOutcome) + stateSize);
    const bool ok = Receive(fds[0], pid, answer);
    ::close(fds[0]);
    if (!ok) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    return Accept(answer, state, stateSize, out);
}
