/*
 * Reads "network=behaviour" pairs into a table with one behaviour per simulated network. Apply
 * does the work for both the settings file and the flag: it cuts the text at the separators, trims
 * each piece and has NetworkNamed and BehaviourNamed read the two halves. A pair changes the table
 * only when both halves are understood. Since later pairs overwrite earlier ones, the file must be
 * applied before the flag for the flag to win.
 */
#include "sdk/ads/house/HouseAdSimulation.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace sdk {

namespace {
std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}
}  // namespace

std::optional<HouseAdSimulation::Network> HouseAdSimulation::NetworkNamed(std::string_view name) {
    if (name == "admob" || name == "6") return Network::AdMob;
    if (name == "applovin" || name == "7") return Network::AppLovin;
    if (name == "videonet" || name == "9") return Network::VideoNet;
    return std::nullopt;
}

std::optional<HouseAdSimulation::Behaviour> HouseAdSimulation::BehaviourNamed(std::string_view text) {
    if (text == "normal") return Behaviour{Mode::Normal, 0};
    if (text == "init-fail") return Behaviour{Mode::InitFail, 0};
    if (text == "no-fill") return Behaviour{Mode::NoFill, 0};
    if (text == "show-fail") return Behaviour{Mode::ShowFail, 0};
    constexpr std::string_view kDelay = "delay:";
    if (!text.starts_with(kDelay)) return std::nullopt;
    const std::string_view number = text.substr(kDelay.size());
    double seconds = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
    // The end test refuses trailing text, as in "2.5s". from_chars accepts "inf" and "nan", and a
    // NaN would slip through both range comparisons, hence the isfinite test.
    if (ec != std::errc{} || end != number.data() + number.size() || !std::isfinite(seconds) || seconds < 0 ||
        seconds > kMaxDelaySec)
        return std::nullopt;
    return Behaviour{Mode::Delayed, seconds};
}

std::string HouseAdSimulation::StripComments(std::string_view text) {
    std::string out;
    size_t start = 0;
    // `<=` lets the last line through when no newline follows it. There find gives npos, min turns
    // that into the text's size, and start = size + 1 ends the loop.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        out.append(line);
        out.push_back('\n');
        start = end + 1;
    }
    return out;
}

int HouseAdSimulation::Apply(std::string_view text, std::string_view separators) {
    int skipped = 0;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of(separators, start), text.size());
        const std::string_view pair = Trim(text.substr(start, end - start));
        start = end + 1;
        // Blank lines, comment lines and doubled separators end up here and are not counted as
        // skipped.
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        const auto network = eq == std::string_view::npos ? std::nullopt : NetworkNamed(Trim(pair.substr(0, eq)));
        const auto behaviour = eq == std::string_view::npos ? std::nullopt : BehaviourNamed(Trim(pair.substr(eq + 1)));
        if (!network || !behaviour) {
            engine::Log::Line("house-ads", "simulation setting skipped: \"", pair, "\"");
            ++skipped;
            continue;
        }
        // The enum value is the index, so a new Network needs a larger array.
        // "admob=no-fill,6=normal" sets the same place twice and leaves it normal.
        behaviours_[static_cast<size_t>(*network)] = *behaviour;
    }
    return skipped;
}

}  // namespace sdk
