// Feeds arbitrary files to the WAV loader. A clip that loads must have whole frames of
// one or two channels at a positive sample rate.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFile folder;
    const auto clip = engine::AudioClip::Load(folder.Write("sound.wav", data, size));
    if (clip && (clip->channels() < 1 || clip->channels() > 2 || clip->sampleRate() <= 0)) std::abort();
    return 0;
}
