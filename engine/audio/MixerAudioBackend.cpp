#include "engine/audio/MixerAudioBackend.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
constexpr int kMusicChannel = 0;
// Voice handles of the music stream use the slot after the last channel.
constexpr uint32_t kStreamSlot = kChannels + 1;

int MixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME); }

// Sound libraries probing for a card that is not there write their complaints
// straight to stderr. A missing sound device is no error for the player, so the
// probe runs with stderr pointed at /dev/null; the reason still reaches the log.
// The probe may run beside the main thread, whose log lines wait meanwhile.
class QuietStderr {
public:
    QuietStderr() {
        Log::HoldOutput();
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
        Log::ReleaseOutput();
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

MixerAudioBackend::MixerAudioBackend() = default;

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Create() {
    bool opened = false;
    bool oggMusic = false;
    std::string why;
    std::unique_ptr<MixerLibrary> lib;
    {
        QuietStderr quiet;
        lib = MixerLibrary::Open(why);
        if (!lib) {
            Log::Line("audio", "no sound mixer: ", why);
            return nullptr;
        }
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        // The Ogg music decoder is loaded up front, so the check below sees whether this
        // build of the mixer has one before any music is asked for.
        oggMusic = opened && (lib->Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
        // Mono: every clip of the game is mono and nothing is panned, so clips play from
        // their own samples without a converted stereo copy; the device upmixes.
        if (opened && lib->OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
            std::string reason = Mix_GetError();
            lib->Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SDL_SetError("%s", reason.c_str());
            opened = false;
        }
    }
    if (!opened) {
        Log::Line("audio", "no sound device: ", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    b->mix_ = std::move(lib);
    MixerLibrary* mix = b->mix_.get();
    mix->QuerySpec(&b->frequency_, &b->format_, &b->channels_);
    mix->AllocateChannels(kChannels);
    mix->ReserveChannels(1);  // channel 0 is the music's alone
    b->generation_.assign(kChannels, 0);
    b->playing_.resize(kChannels);
    b->paused_.assign(kChannels, false);
    b->canStream_ = oggMusic && mix->HasMusicDecoder("OGG");
    if (!b->canStream_) Log::Line("audio", "the mixer has no Ogg Vorbis music decoder: music is decoded whole");
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    FreeStream();
    mix_->HaltChannel(-1);
    for (auto& [k, c] : chunks_) {
        if (c.chunk) mix_->FreeChunk(c.chunk);
    }
    mix_->CloseAudio();
    mix_->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end() && it->second.owner.lock() == clip) return it->second.chunk;
    if (it != chunks_.end()) {
        mix_->FreeChunk(it->second.chunk);
        chunks_.erase(it);
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->sampleRate(), format_,
                          static_cast<Uint8>(channels_), frequency_) < 0) {
        Log::Line("audio", "cannot convert '", clip->name(), "': ", SDL_GetError());
        return nullptr;
    }
    Converted c;
    c.owner = clip;
    const size_t inBytes = clip->samples().size() * sizeof(int16_t);
    if (!cvt.needed) {
        // The mixer only reads a chunk's samples; the channel's playing_ entry keeps the clip
        // alive while it sounds, and a chunk whose clip has gone is never played again.
        auto* samples = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->samples().data()));
        c.chunk = mix_->QuickLoad_RAW(samples, static_cast<Uint32>(inBytes));
        if (!c.chunk) return nullptr;
        Mix_Chunk* out = c.chunk;
        chunks_[clip.get()] = std::move(c);
        return out;
    }
    c.bytes.resize(inBytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(c.bytes.data(), clip->samples().data(), inBytes);
    cvt.buf = c.bytes.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed) {
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        c.bytes.resize(static_cast<size_t>(cvt.len_cvt));
    }
    c.chunk = mix_->QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
    if (!c.chunk) return nullptr;
    Mix_Chunk* out = c.chunk;
    chunks_[clip.get()] = std::move(c);
    return out;
}

void MixerAudioBackend::FreeStream() {
    if (stream_) {
        mix_->HaltMusic();
        mix_->FreeMusic(stream_);
    }
    stream_ = nullptr;
    streamClip_.reset();
    streamPaused_ = false;
}

VoiceHandle MixerAudioBackend::PlayStream(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                                          bool music) {
    if (!canStream_) {
        if (!decodedStream_ || decodedPath_ != clip->streamPath()) {
            decodedStream_ = AudioClip::Load(clip->streamPath());
            decodedPath_ = clip->streamPath();
        }
        return decodedStream_ ? Play(decodedStream_, volume, loop, music) : VoiceHandle{};
    }
    FreeStream();
    Mix_Music* m = mix_->LoadMUS(clip->streamPath().c_str());
    if (!m) {
        Log::Line("audio", "cannot stream '", clip->name(), "': ", Mix_GetError());
        return {};
    }
    // The volume is set first so the stream's first buffer is not mixed at the last one's level.
    mix_->VolumeMusic(MixerVolume(volume));
    if (mix_->PlayMusic(m, loop ? -1 : 1) != 0) {
        Log::Line("audio", "cannot stream '", clip->name(), "': ", Mix_GetError());
        mix_->FreeMusic(m);
        return {};
    }
    stream_ = m;
    streamClip_ = clip;
    Log::Line("audio", "streaming '", clip->name(), "'", loop ? " (looping)" : "");
    if (allPaused_) mix_->PauseMusic();
    return VoiceHandle{kStreamSlot, ++streamGeneration_};
}

bool MixerAudioBackend::IsStream(VoiceHandle v) const {
    return stream_ && v.slot == kStreamSlot && v.generation == streamGeneration_;
}

double MixerAudioBackend::streamPosition() const {
    return stream_ ? std::max(0.0, mix_->GetMusicPosition(stream_)) : 0;
}

VoiceHandle MixerAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool music) {
    if (!clip) return {};
    if (clip->isStreamed()) return PlayStream(clip, volume, loop, music);
    if (clip->samples().empty()) return {};
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return {};
    const int ch = mix_->PlayChannelTimed(music ? kMusicChannel : -1, chunk, loop ? -1 : 0, -1);
    if (ch < 0 || ch >= kChannels) {
        Log::Line("audio", "no free channel for '", clip->name(), "'");
        return {};
    }
    mix_->Volume(ch, MixerVolume(volume));
    playing_[ch] = clip;
    paused_[ch] = false;
    if (allPaused_) mix_->Pause(ch);
    return VoiceHandle{static_cast<uint32_t>(ch + 1), ++generation_[ch]};
}

int MixerAudioBackend::Channel(VoiceHandle v) const {
    if (!v.IsValid() || v.slot == 0 || v.slot > generation_.size()) return -1;
    const int ch = static_cast<int>(v.slot - 1);
    return generation_[ch] == v.generation ? ch : -1;
}

void MixerAudioBackend::Stop(VoiceHandle v) {
    if (IsStream(v)) FreeStream();
    if (int ch = Channel(v); ch >= 0) mix_->HaltChannel(ch);
}
void MixerAudioBackend::Pause(VoiceHandle v) {
    if (IsStream(v)) {
        mix_->PauseMusic();
        streamPaused_ = true;
    }
    if (int ch = Channel(v); ch >= 0) {
        mix_->Pause(ch);
        paused_[ch] = true;
    }
}
void MixerAudioBackend::Resume(VoiceHandle v) {
    if (IsStream(v)) {
        streamPaused_ = false;
        if (!allPaused_) mix_->ResumeMusic();
    }
    if (int ch = Channel(v); ch >= 0) {
        paused_[ch] = false;
        if (!allPaused_) mix_->Resume(ch);
    }
}
void MixerAudioBackend::SetVolume(VoiceHandle v, float volume) {
    if (IsStream(v)) mix_->VolumeMusic(MixerVolume(volume));
    if (int ch = Channel(v); ch >= 0) mix_->Volume(ch, MixerVolume(volume));
}
// A paused stream still counts as playing, as a paused channel does.
bool MixerAudioBackend::IsPlaying(VoiceHandle v) const {
    if (IsStream(v)) return mix_->PlayingMusic() != 0;
    const int ch = Channel(v);
    return ch >= 0 && mix_->Playing(ch);
}
bool MixerAudioBackend::IsPaused(VoiceHandle v) const {
    if (IsStream(v)) return mix_->PlayingMusic() != 0 && streamPaused_;
    const int ch = Channel(v);
    return ch >= 0 && mix_->Playing(ch) && paused_[ch];
}

void MixerAudioBackend::PauseAll(bool paused) {
    allPaused_ = paused;
    if (paused) {
        mix_->Pause(-1);
        if (stream_) mix_->PauseMusic();
        return;
    }
    if (stream_ && !streamPaused_) mix_->ResumeMusic();
    // Voices paused on their own stay paused when the application comes back.
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!paused_[ch]) mix_->Resume(ch);
    }
}

void MixerAudioBackend::Advance(double seconds) {
    sincePurge_ += seconds;
    if (sincePurge_ < 2.0) return;
    sincePurge_ = 0;
    // A stream that has played out lets go of its file.
    if (stream_ && !mix_->PlayingMusic()) FreeStream();
    for (int ch = 0; ch < kChannels; ++ch) {
        if (playing_[ch] && !mix_->Playing(ch)) playing_[ch].reset();
    }
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.owner.expired()) {
            mix_->FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
