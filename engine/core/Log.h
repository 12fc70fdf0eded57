// Diagnostic log lines, one per event, with a category. Off unless switched on
// (--log or KELVARIN_LOG=1), because failures in this engine are reported and
// skipped, never shown to the player through the log.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace engine {

class Log {
public:
    /// Switches logging on or off for the whole process.
    static void SetEnabled(bool on);
    static bool Enabled();
    /// Reads KELVARIN_LOG from the environment ("1", "true", "on" switch it on).
    static void EnableFromEnvironment();
    /// Writes "[category] message" to stderr when enabled.
    static void Write(std::string_view category, std::string_view message);
    /// While held (holds nest, from any thread), lines are kept in memory and written when the
    /// last hold ends: code that points stderr away for a moment (a quiet device probe on
    /// another thread) must not swallow the lines of the rest of the program.
    static void HoldOutput();
    static void ReleaseOutput();

    /// Builds the message from streamable parts; nothing is formatted when logging is off.
    template <class... Parts>
    static void Line(std::string_view category, const Parts&... parts) {
        if (!Enabled()) return;
        std::ostringstream out;
        (out << ... << parts);
        Write(category, out.str());
    }
};

}  // namespace engine
