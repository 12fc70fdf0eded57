// The per-network simulation switches: names and ids, every behaviour, bad pairs
// skipped without touching the rest, comments in the settings file, and the flag
// applied over the file.
#include <gtest/gtest.h>

#include "sdk/ads/house/HouseAdSimulation.h"

namespace sdk {
namespace {

using Sim = HouseAdSimulation;
using Mode = Sim::Mode;

TEST(HouseAdSimulationTest, ReadsEachBehaviourByNetworkNameOrId) {
    Sim sim;
    // The result is the number of pairs that could not be applied, so 0 means all were read.
    // Commas and semicolons both separate pairs, and a blank after the separator does no harm.
    EXPECT_EQ(sim.ApplyFlag("admob=no-fill, 7=delay:2.5;videonet=show-fail"), 0);
    EXPECT_EQ(sim.Of(Sim::Network::AdMob), (Sim::Behaviour{Mode::NoFill, 0}));
    EXPECT_EQ(sim.Of(Sim::Network::AppLovin), (Sim::Behaviour{Mode::Delayed, 2.5}));
    EXPECT_EQ(sim.Of(Sim::Network::VideoNet), (Sim::Behaviour{Mode::ShowFail, 0}));
    // Ids and names reach the same entry: 6 is AdMob, set by name above, and 7 was AppLovin. A
    // later pair replaces the earlier behaviour.
    EXPECT_EQ(sim.ApplyFlag("6=init-fail,applovin=normal"), 0);
    EXPECT_EQ(sim.Of(Sim::Network::AdMob).mode, Mode::InitFail);
    EXPECT_EQ(sim.Of(Sim::Network::AppLovin).mode, Mode::Normal);
}

TEST(HouseAdSimulationTest, UnreadablePairsAreSkippedAndTheOthersApplied) {
    // The delays fail in different ways: no number, no digits, below zero, above the 600 accepted
    // further down, and text after the number. "nan" needs care because it compares false with
    // both bounds, so a check for too small or too large would let it pass.
    for (const char* bad : {"admob", "=no-fill", "facebook=no-fill", "admob=sometimes", "admob=delay:", "admob=delay:x",
                            "admob=delay:-1", "admob=delay:601", "admob=delay:nan", "admob=delay:2s"}) {
        // A fresh object for each text, so Normal below is the untouched default and not left over
        // from another round.
        Sim sim;
        EXPECT_EQ(sim.ApplyFlag(std::string(bad) + ",videonet=no-fill"), 1) << bad;
        EXPECT_EQ(sim.Of(Sim::Network::AdMob).mode, Mode::Normal) << bad;
        EXPECT_EQ(sim.Of(Sim::Network::VideoNet).mode, Mode::NoFill) << bad;
    }
}

TEST(HouseAdSimulationTest, TheSettingsFileTakesCommentsAndTheFlagWins) {
    Sim sim;
    // A comment has to be cut off before the line is split at commas; otherwise the last line
    // would set applovin back to normal. Blank lines, comment lines and the carriage return do not
    // count as bad pairs.
    EXPECT_EQ(sim.ApplyFile("# how the networks behave\n"
                            "admob = delay:600   # slowest accepted\n"
                            "\n"
                            "applovin=no-fill\r\n"
                            "videonet=init-fail # , applovin=normal stays a comment\n"),
              0);
    EXPECT_EQ(sim.Of(Sim::Network::AdMob), (Sim::Behaviour{Mode::Delayed, 600}));
    EXPECT_EQ(sim.Of(Sim::Network::AppLovin).mode, Mode::NoFill);
    EXPECT_EQ(sim.Of(Sim::Network::VideoNet).mode, Mode::InitFail);
    sim.ApplyFlag("applovin=normal");
    EXPECT_EQ(sim.Of(Sim::Network::AppLovin).mode, Mode::Normal);
    EXPECT_EQ(sim.Of(Sim::Network::AdMob).mode, Mode::Delayed) << "the flag changes only what it names";
}

}  // namespace
}  // namespace sdk
