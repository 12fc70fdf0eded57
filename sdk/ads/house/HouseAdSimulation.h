// How each simulated network behaves on the desktop, so the rotation and the
// adapters' failure paths can be tried by hand and in tests: normally, failing to
// start, never filling, filling only after a delay, or failing once a show has been
// accepted. Read from a settings file (one "network=behaviour" a line, '#' starts a
// comment) and from the --ads-sim flag (the same pairs separated by ',' or ';'),
// the flag winning. Networks are named admob, applovin and videonet, or by their
// ids 6, 7 and 9; behaviours are normal, init-fail, no-fill, delay:SECONDS
// (0 to 600) and show-fail. A pair that cannot be read is skipped with one log line.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class HouseAdSimulation {
public:
    /// The simulated networks.
    enum class Network { AdMob, AppLovin, VideoNet };
    /// One network's behaviour.
    enum class Mode { Normal, InitFail, NoFill, Delayed, ShowFail };
    /// A behaviour and, for Delayed, its fill delay.
    struct Behaviour {
        Mode mode = Mode::Normal;
        double delaySec = 0;
        bool operator==(const Behaviour&) const = default;
    };
    /// Longest delay accepted, in seconds.
    static constexpr double kMaxDelaySec = 600;

    /// Every network normal.
    HouseAdSimulation() = default;

    /// Applies the pairs of `text`, `separators` between them; later pairs win. The number of
    /// pairs skipped as unreadable.
    int Apply(std::string_view text, std::string_view separators);
    /// Applies a settings file's text (one pair a line, '#' comments).
    int ApplyFile(std::string_view text) { return Apply(StripComments(text), "\n"); }
    /// Applies an --ads-sim value (pairs separated by ',' or ';').
    int ApplyFlag(std::string_view text) { return Apply(text, ",;"); }

    /// The behaviour of `network`.
    const Behaviour& Of(Network network) const { return behaviours_[static_cast<size_t>(network)]; }

    /// `name` ("admob", "applovin", "videonet" or "6", "7", "9") as a network.
    static std::optional<Network> NetworkNamed(std::string_view name);
    /// `text` ("normal", "init-fail", "no-fill", "delay:2.5", "show-fail") as a behaviour.
    static std::optional<Behaviour> BehaviourNamed(std::string_view text);

private:
    static std::string StripComments(std::string_view text);

    std::array<Behaviour, 3> behaviours_{};
};

}  // namespace sdk
