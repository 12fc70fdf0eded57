// A driver for the fuzz targets without libFuzzer, so the ordinary build (any compiler,
// and the sanitizer build) can run every parser's entry point in the test suite without
// a second, clang-built tree: each seed of the target's corpus as it is, then a fixed
// number of inputs mutated from the seeds by a seeded generator. The same arguments
// give the same inputs on every machine, so a failure reproduces.
//   fuzz_TARGET CORPUS_DIR [COUNT] [SEED] [ARTIFACT_DIR]
// A crash, an abort or a sanitizer report ends the process with a failing status. The
// input that caused it is written to ARTIFACT_DIR (default: the working folder) as
// "crash-<target>-<index>" first, so it can be fed to the target again (a file instead
// of a folder as CORPUS_DIR replays that one input).
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// libFuzzer's -max_len in scripts/fuzz: mutated inputs never grow past it.
constexpr size_t kMaxLen = 65536;

using Bytes = std::vector<uint8_t>;

// The input being run and where it goes if the run dies; kept where the signal
// handler can reach them without allocating.
const uint8_t* g_current = nullptr;
size_t g_currentSize = 0;
char g_crashPath[4096] = {};

void SaveCurrentInput(int signal) {
    if (g_current != nullptr && g_crashPath[0] != '\0') {
        const int fd = ::open(g_crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            size_t done = 0;
            while (done < g_currentSize) {
                const ssize_t n = ::write(fd, g_current + done, g_currentSize - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            ::close(fd);
        }
        static const char kNote[] = "fuzz replay: the failing input is saved\n";
        (void)!::write(STDERR_FILENO, kNote, sizeof kNote - 1);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// xorshift64*: small, fast, and the same sequence everywhere.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545f4914f6cdd1dull;
    }
    /// Uniform in [0, n); n > 0.
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }

private:
    uint64_t state_;
};

// Values that sit on the edges parsers get wrong: zero, sign bits, all ones, and the
// characters that open, close or escape the text formats.
constexpr std::array<uint8_t, 16> kInterestingBytes = {0x00, 0x01, 0x7f, 0x80, 0xff, 0xfe, '"', '\\',
                                                       '{',  '}',  '[',  ']',  ',',  ':',  '-', '9'};
constexpr std::array<uint32_t, 8> kInterestingWords = {0u,          1u,          0x7fu,       0x80u,
                                                       0x7fffffffu, 0x80000000u, 0xffffffffu, 0x10000u};

void Mutate(Bytes& b, const std::vector<Bytes>& seeds, Random& rng) {
    switch (rng.Below(8)) {
        case 0:  // flip one bit
            if (!b.empty()) b[rng.Below(b.size())] ^= static_cast<uint8_t>(1u << rng.Below(8));
            break;
        case 1:  // an edge byte
            if (!b.empty()) b[rng.Below(b.size())] = kInterestingBytes[rng.Below(kInterestingBytes.size())];
            break;
        case 2: {  // an edge 32-bit value, little-endian, where a length or count may sit
            if (b.size() < 4) break;
            const uint32_t v = kInterestingWords[rng.Below(kInterestingWords.size())];
            const size_t at = rng.Below(b.size() - 3);
            for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
            break;
        }
        case 3: {  // cut a run out
            if (b.empty()) break;
            const size_t at = rng.Below(b.size());
            const size_t n = 1 + rng.Below(std::min<size_t>(b.size() - at, 64));
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
            break;
        }
        case 4: {  // repeat a run
            if (b.empty()) break;
            const size_t at = rng.Below(b.size());
            const size_t n = 1 + rng.Below(std::min<size_t>(b.size() - at, 64));
            const Bytes run(b.begin() + static_cast<std::ptrdiff_t>(at),
                            b.begin() + static_cast<std::ptrdiff_t>(at + n));
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(rng.Below(b.size() + 1)), run.begin(), run.end());
            break;
        }
        case 5: {  // insert random bytes
            const size_t n = 1 + rng.Below(8);
            const size_t at = rng.Below(b.size() + 1);
            for (size_t i = 0; i < n; ++i)
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(rng.Next()));
            break;
        }
        case 6:  // end early
            if (!b.empty()) b.resize(rng.Below(b.size()));
            break;
        default: {  // the head of this input on the tail of another seed
            const Bytes& other = seeds[rng.Below(seeds.size())];
            const size_t keep = b.empty() ? 0 : rng.Below(b.size());
            const size_t from = other.empty() ? 0 : rng.Below(other.size());
            b.resize(keep);
            b.insert(b.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
            break;
        }
    }
    if (b.size() > kMaxLen) b.resize(kMaxLen);
}

bool ReadFile(const std::filesystem::path& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void Run(const Bytes& input) {
    g_current = input.data();
    g_currentSize = input.size();
    LLVMFuzzerTestOneInput(input.data(), input.size());
    g_current = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 5) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR|INPUT [COUNT] [SEED] [ARTIFACT_DIR]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    char* end = nullptr;
    const unsigned long long count = argc > 2 ? std::strtoull(argv[2], &end, 10) : 1000;
    if (argc > 2 && (end == argv[2] || *end != '\0')) {
        std::fprintf(stderr, "fuzz replay: COUNT is not a whole number: %s\n", argv[2]);
        return 2;
    }
    const unsigned long long seed = argc > 3 ? std::strtoull(argv[3], &end, 10) : 1;
    if (argc > 3 && (end == argv[3] || *end != '\0')) {
        std::fprintf(stderr, "fuzz replay: SEED is not a whole number: %s\n", argv[3]);
        return 2;
    }
    const std::filesystem::path artifacts = argc > 4 ? std::filesystem::path(argv[4]) : ".";

    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (std::filesystem::is_directory(corpus, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(corpus, ec))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());  // directory order differs between machines
    } else if (std::filesystem::is_regular_file(corpus, ec)) {
        files.push_back(corpus);
    }
    if (files.empty()) {
        std::fprintf(stderr, "fuzz replay: no inputs in %s\n", corpus.c_str());
        return 2;
    }
    std::vector<Bytes> seeds(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (!ReadFile(files[i], seeds[i])) {
            std::fprintf(stderr, "fuzz replay: cannot read %s\n", files[i].c_str());
            return 2;
        }
    }

    const std::string target = std::filesystem::path(argv[0]).filename().string();
    for (const int s : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::signal(s, SaveCurrentInput);

    for (size_t i = 0; i < seeds.size(); ++i) {
        std::snprintf(g_crashPath, sizeof g_crashPath, "%s/crash-%s-seed-%zu", artifacts.c_str(), target.c_str(), i);
        Run(seeds[i]);
    }
    Random rng(seed);
    for (unsigned long long n = 0; n < count; ++n) {
        Bytes input = seeds[rng.Below(seeds.size())];
        const size_t rounds = 1 + rng.Below(4);
        for (size_t r = 0; r < rounds; ++r) Mutate(input, seeds, rng);
        std::snprintf(g_crashPath, sizeof g_crashPath, "%s/crash-%s-%llu", artifacts.c_str(), target.c_str(), n);
        Run(input);
    }
    std::printf("fuzz replay: %s ran %zu seeds and %llu mutated inputs (seed %llu)\n", target.c_str(), seeds.size(),
                count, seed);
    return 0;
}
