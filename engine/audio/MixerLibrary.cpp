/*
 * Turns the mixer's shared library into a table of callable function pointers. Open loads it,
 * fills the pointers one by one and hands the object over only when the table is complete; on
 * failure the half-filled object is destroyed on return, which closes any handle it holds. The
 * destructor calls none of the entry points, so shutting the mixer down is up to the holder,
 * before the object goes.
 */
#include "engine/audio/MixerLibrary.h"

#include <dlfcn.h>

namespace engine {

namespace {
// The runtime name Debian's libsdl2-mixer-2.0-0 installs (the library's soname).
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";
}  // namespace

std::unique_ptr<MixerLibrary> MixerLibrary::Open(std::string& why) {
    std::unique_ptr<MixerLibrary> lib(new MixerLibrary());
    // RTLD_NOW resolves the library's own symbols here, so an unresolved one fails in this call
    // and not at the first sound.
    lib->handle_ = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!lib->handle_) {
        const char* error = dlerror();
        why = error ? error : kLibrary;
        return nullptr;
    }
    bool complete = true;
    auto find = [&](auto& entry, const char* name) {
        void* address = dlsym(lib->handle_, name);
        // Only the first missing name reaches `why`; later lookups still run but leave it alone.
        if (!address && complete) {
            why = std::string(kLibrary) + " has no " + name;
            complete = false;
        }
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(address);
    };
    find(lib->Init, "Mix_Init");
    find(lib->Quit, "Mix_Quit");
    find(lib->OpenAudio, "Mix_OpenAudio");
    find(lib->CloseAudio, "Mix_CloseAudio");
    find(lib->QuerySpec, "Mix_QuerySpec");
    find(lib->AllocateChannels, "Mix_AllocateChannels");
    find(lib->ReserveChannels, "Mix_ReserveChannels");
    find(lib->HasMusicDecoder, "Mix_HasMusicDecoder");
    find(lib->QuickLoad_RAW, "Mix_QuickLoad_RAW");
    find(lib->FreeChunk, "Mix_FreeChunk");
    find(lib->PlayChannelTimed, "Mix_PlayChannelTimed");
    find(lib->HaltChannel, "Mix_HaltChannel");
    find(lib->Volume, "Mix_Volume");
    find(lib->Pause, "Mix_Pause");
    find(lib->Resume, "Mix_Resume");
    find(lib->Playing, "Mix_Playing");
    find(lib->LoadMUS, "Mix_LoadMUS");
    find(lib->FreeMusic, "Mix_FreeMusic");
    find(lib->PlayMusic, "Mix_PlayMusic");
    find(lib->HaltMusic, "Mix_HaltMusic");
    find(lib->VolumeMusic, "Mix_VolumeMusic");
    find(lib->PauseMusic, "Mix_PauseMusic");
    find(lib->ResumeMusic, "Mix_ResumeMusic");
    find(lib->PlayingMusic, "Mix_PlayingMusic");
    find(lib->GetMusicPosition, "Mix_GetMusicPosition");
    if (!complete) return nullptr;
    return lib;
}

MixerLibrary::~MixerLibrary() {
    // Null when dlopen failed in Open.
    if (handle_) dlclose(handle_);
}

}  // namespace engine
