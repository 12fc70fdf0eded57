// kelvarin-soundgen OUTDIR: synthesises the game's music loops and sound effects
// and writes them as 44.1 kHz mono Ogg Vorbis files under OUTDIR, with "sound.txt"
// listing how each was made and its length. The build runs it; exit code 1 on a write
// failure, 2 on bad arguments.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Effects.h"
#include "Music.h"
#include "OggFile.h"
#include "Synth.h"
#include "game/sound/SEID.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvarin-soundgen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "kelvarin-soundgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    std::ofstream notes(out / "sound.txt", std::ios::trunc);
    // Effects are short and heard up close, so they get the higher quality; the music is most
    // of the bytes. Quality 0.1 is about 50 kbit/s for these mono loops (1.4 MB for all six,
    // where 0.3 took 1.7 MB of a player's install); at 0 the coder's overshoot takes the
    // loudest loop to full scale. Each file's stream number is fixed, so a build writes the
    // same bytes each time.
    constexpr float kMusicQuality = 0.1f, kEffectQuality = 0.6f;
    uint32_t serial = 0;
    auto write = [&](std::string_view name, const std::vector<float>& samples, const std::string& how, double seconds,
                     float quality) {
        if (!soundgen::WriteOgg(out / name, samples, soundgen::kRate, quality, ++serial)) {
            std::fprintf(stderr, "kelvarin-soundgen: cannot write %s\n", (out / name).c_str());
            return false;
        }
        notes << name << " (" << seconds << " s): " << how << '\n';
        return true;
    };
    // The loops are independent and take most of the time: one thread each.
    std::vector<std::vector<float>> music(game::kBGMCount);
    std::vector<soundgen::MusicInfo> infos(game::kBGMCount);
    {
        std::vector<std::jthread> workers;
        for (int t = 0; t < game::kBGMCount; ++t) {
            workers.emplace_back(
                [&, t] { music[static_cast<size_t>(t)] = soundgen::RenderMusic(t, &infos[static_cast<size_t>(t)]); });
        }
    }
    for (size_t t = 0; t < music.size(); ++t) {
        if (!write(game::kBGMFiles[t], music[t], infos[t].description, infos[t].seconds, kMusicQuality)) return 1;
    }
    for (int e = 0; e < soundgen::kEffectCount; ++e) {
        soundgen::EffectInfo info;
        const auto samples = soundgen::RenderEffect(e, &info);
        if (!write(game::kSEFiles[static_cast<size_t>(e)], samples, info.description, info.seconds, kEffectQuality)) {
            return 1;
        }
    }
    return notes ? 0 : 1;
}
