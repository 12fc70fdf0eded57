// SDL2_mixer, loaded when a sound device is opened rather than when the process starts:
// the mixer and the decoder libraries behind it (fifteen or so) cost every process a few
// milliseconds to load, and headless runs, tests and the tools never play a sound. Each
// backend holds one; the dynamic loader counts the opens and keeps the code loaded for the
// life of the process (the mixer's own dependencies do not all survive being unloaded).
#pragma once

#include <SDL2/SDL_mixer.h>

#include <memory>
#include <string>

namespace engine {

class MixerLibrary {
public:
    /// Loads the mixer and finds every entry point below; nullptr and the reason in `why` when
    /// the library or one of them is missing.
    static std::unique_ptr<MixerLibrary> Open(std::string& why);
    ~MixerLibrary();
    MixerLibrary(const MixerLibrary&) = delete;
    MixerLibrary& operator=(const MixerLibrary&) = delete;

    /// The entry points the backend uses, named as in SDL_mixer without the "Mix_" prefix; all
    /// are set once Open has succeeded.
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&::Mix_HasMusicDecoder) HasMusicDecoder = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&::Mix_GetMusicPosition) GetMusicPosition = nullptr;

private:
    MixerLibrary() = default;
    void* handle_ = nullptr;
};

}  // namespace engine
