// Feeds arbitrary files to the Ogg Vorbis readers: the streaming open (header and length
// only) and the whole decode. A clip either must have one or two channels at a positive
// sample rate, and a file that opens for streaming must say how long it is.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFile folder;
    const auto path = folder.Write("sound.ogg", data, size);
    for (const auto& clip : {engine::AudioClip::OpenStream(path), engine::AudioClip::Load(path)}) {
        if (clip && (clip->channels() < 1 || clip->channels() > 2 || clip->sampleRate() <= 0)) std::abort();
    }
    if (const auto streamed = engine::AudioClip::OpenStream(path); streamed && !(streamed->length() > 0)) std::abort();
    return 0;
}
