#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void AssertFailed(const char* file, int line, const char* condition, const char* message) {
    // Straight to stderr, past the log's switch and its holds: the process ends next.
    std::fprintf(stderr, "%s:%d: KELVARIN_ASSERT(%s) failed: %s\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
