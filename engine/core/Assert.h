// Checks of this program's own promises: a reference a scene builder wires, an index
// we computed, a state our own code keeps. A failed check prints one line naming the
// place, the condition and the promise, then aborts, so a broken promise fails at
// once where it is broken instead of later as a dead button or a missing panel.
// Never for outside input (a file, a course record, the save, a server answer): that
// keeps the logged, neutral-value path, because a player's bad file must never stop
// the game. On by default, Release included (the tests run on that build); the CMake
// option KELVARIN_ASSERTS=OFF compiles the checks away but still type-checks them.
#pragma once

#ifndef KELVARIN_ASSERTS
#define KELVARIN_ASSERTS 1
#endif

namespace engine {

/// Writes "file:line: KELVARIN_ASSERT(condition) failed: message" to stderr and aborts.
[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, const char* message);

}  // namespace engine

#if KELVARIN_ASSERTS
/// Aborts with the place, the condition's text and `message` (the promise broken) when `cond` is false.
#define KELVARIN_ASSERT(cond, message) \
    ((cond) ? static_cast<void>(0) : ::engine::AssertFailed(__FILE__, __LINE__, #cond, message))
#else
// Unevaluated, so it costs nothing, but a check that no longer compiles is still caught.
#define KELVARIN_ASSERT(cond, message) static_cast<void>(sizeof(static_cast<bool>(cond)) + sizeof(message))
#endif
