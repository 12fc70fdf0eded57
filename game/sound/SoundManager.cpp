#include "game/sound/SoundManager.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

namespace {

constexpr const char* kTag = "SoundManager";
// The audio layer plays every clip at its own pitch; the log lines report that value.
constexpr float kPitch = 1.0f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

SoundManager* SoundManager::Instance(const engine::World& world) {
    if (SoundManager* m = world.GetService<SoundManager>()) return m;
    engine::Log::Line("sound", "SoundManager Instance Error");
    return nullptr;
}

SoundManager& SoundManager::Create(engine::World& world) {
    engine::GameObject& go = world.CreateGameObject(kTag);
    // The tag goes on before the component because Awake counts tagged objects and expects its own
    // to be among them.
    go.SetTag(kTag);
    return go.AddComponent<SoundManager>();
}

void SoundManager::Awake() {
    // A scene that brings its own manager while one survives from an earlier scene:
    // the survivor keeps playing and this one leaves at the end of the frame.
    if (world().FindGameObjectsWithTag(kTag).size() > 1) {
        duplicate_ = true;
        world().Destroy(gameObject());
        return;
    }
    world().SetService<SoundManager>(this);
    world().DontDestroyOnLoad(gameObject());
    BGMsource = &gameObject().AddComponent<engine::AudioSource>();
    BGMsource->loop = true;
    for (auto& s : SEsources) s = &gameObject().AddComponent<engine::AudioSource>();
    for (auto& s : VoiceSources) s = &gameObject().AddComponent<engine::AudioSource>();
    isPlayingClip.assign(SE.size(), false);
}

void SoundManager::OnDestroy() {
    if (world().GetService<SoundManager>() == this) world().SetService<SoundManager>(nullptr);
}

void SoundManager::LoadClips(const std::filesystem::path& folder) {
    // Decoded music would be several megabytes a track, so music is streamed from its file
    // while it plays; a track is opened when first played and let go when another one starts.
    BGM.assign(kBGMFiles.size(), nullptr);
    bgmFiles_.clear();
    for (std::string_view f : kBGMFiles) bgmFiles_.push_back(folder / f);
    // Effects are short and must start within the frame they are asked for, so all are decoded
    // up front. Their Ogg Vorbis takes some 10-30 ms of one core to decode, so it runs beside
    // the rest of the start-up, split over a few threads; the clips are taken over at the first
    // frame's end or the first effect played, whichever comes first, waiting if need be, so what
    // plays never depends on how fast the threads were.
    std::vector<std::filesystem::path> files;
    for (std::string_view f : kSEFiles) files.push_back(folder / f);
    SE.clear();
    if (HasNoSoundDevice()) {
        // Headless runs and machines without a sound card hear nothing, but a voice still lasts
        // as long as its clip (the game may wait for a sound to end), so the stand-in keeps the
        // file's length and skips the decoding.
        for (const auto& file : files) SE.push_back(engine::AudioClip::LoadSilent(file));
        isPlayingClip.assign(SE.size(), false);
        return;
    }
    pendingSE_ = std::async(std::launch::async, [files = std::move(files)] {
        std::vector<Clip> clips(files.size());
        std::atomic<size_t> next{0};
        auto decode = [&] {
            for (size_t i = next++; i < clips.size(); i = next++) clips[i] = engine::AudioClip::Load(files[i]);
        };
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(decode);
        decode();
        helpers.clear();  // the helpers may still be writing their last clip
        return clips;
    });
    isPlayingClip.assign(SE.size(), false);
}

bool SoundManager::HasNoSoundDevice() {
    engine::AudioSystem* audio = world().GetSystem<engine::AudioSystem>();
    // A device still being opened may yet come up; waiting for it here would hold the start-up.
    if (audio == nullptr) return true;
    return !audio->backendPending() && audio->backend().isNull();
}

void SoundManager::AdoptEffects() {
    if (!pendingSE_.valid()) return;
    SE = pendingSE_.get();
    isPlayingClip.assign(SE.size(), false);
}

void SoundManager::LateUpdate() {
    AdoptEffects();
    isPlayingClip.assign(SE.size(), false);
}

SoundManager::Clip SoundManager::TrackClip(int index) {
    const bool inRange = index >= 0 && index < static_cast<int>(BGM.size());
    if (inRange && !BGM[index] && index < static_cast<int>(bgmFiles_.size())) {
        for (size_t i = 0; i < bgmFiles_.size() && i < BGM.size(); ++i) BGM[i].reset();
        BGM[index] = engine::AudioClip::OpenStream(bgmFiles_[index]);
    }
    if (!inRange || !BGM[index]) {
        engine::Log::Line("sound", "PlayBGM: no music track ", index);
        return nullptr;
    }
    return BGM[index];
}

void SoundManager::PlayBGM(int index) {
    if (isSoundOff || isBGMOff || !BGMsource) return;
    Clip clip = TrackClip(index);
    // An equal clip means this track is already current, so it is neither restarted nor given a
    // new volume. A paused track is not resumed here either.
    if (!clip || BGMsource->clip == clip) return;
    BGMsource->volume = volume.BGM;
    BGMsource->Stop();
    BGMsource->clip = std::move(clip);
    BGMsource->Play();
}

void SoundManager::StopBGM() {
    if (!BGMsource) return;
    BGMsource->Stop();
    // With the clip forgotten, PlayBGM can start the same track again; otherwise it would find an
    // equal clip and return.
    BGMsource->clip = nullptr;
}

void SoundManager::PauseBGM() {
    engine::Log::Line("sound", "PauseBGM BGMsource.pitch: ", kPitch);
    if (BGMsource) BGMsource->Pause();
}

void SoundManager::ResumeBGM() {
    engine::Log::Line("sound", "ResumeBGM b BGMsource.pitch: ", kPitch);
    if (BGMsource) {
        // A paused voice still counts as playing: continue it rather than start over.
        if (BGMsource->isPlaying()) {
            BGMsource->UnPause();
        } else {
            BGMsource->Play();
        }
    }
    engine::Log::Line("sound", "ResumeBGM a BGMsource.pitch: ", kPitch);
}

void SoundManager::PlaySE(int index) {
    if (isSoundOff || isSEOff) return;
    AdoptEffects();
    if (index < 0 || index >= static_cast<int>(SE.size()) || !SE[index]) {
        engine::Log::Line("sound", "PlaySE: no effect ", index);
        return;
    }
    if (isPlayingClip.size() != SE.size()) isPlayingClip.assign(SE.size(), false);
    if (isPlayingClip[index]) return;
    isPlayingClip[index] = true;
    for (engine::AudioSource* s : SEsources) {
        if (!s || s->isPlaying()) continue;
        s->volume = volume.SE;
        s->clip = SE[index];
        s->Play();
        return;
    }
}

void SoundManager::StopSE() {
    for (engine::AudioSource* s : SEsources) {
        if (!s) continue;
        s->Stop();
        s->clip = nullptr;
    }
}

// Unlike PlaySE this has no once-per-frame limit, so repeated requests for one clip each take
// another free voice.
void SoundManager::PlayVoice(int index) {
    if (isSoundOff) return;
    if (index < 0 || index >= static_cast<int>(Voice.size()) || !Voice[index]) {
        engine::Log::Line("sound", "PlayVoice: no voice clip ", index);
        return;
    }
    for (engine::AudioSource* s : VoiceSources) {
        if (!s || s->isPlaying()) continue;
        s->clip = Voice[index];
        s->Play();
        return;
    }
}

void SoundManager::StopVoice() {
    for (engine::AudioSource* s : VoiceSources) {
        if (!s) continue;
        s->Stop();
        s->clip = nullptr;
    }
}

void SoundManager::ChangeSettingBGMVolume(float vol) {
    vol = Clamp01(vol);
    volume.BGM = vol;
    if (BGMsource) BGMsource->volume = vol;
    if (vol <= 0) StopBGM();
    // The switch is derived from the volume on every call. Going from 0 to 0.3 clears it but
    // starts no music; the caller must ask for a track.
    isBGMOff = vol <= 0;
}

void SoundManager::ChangeSettingSEVolume(float vol) {
    vol = Clamp01(vol);
    volume.SE = vol;
    if (vol <= 0) StopSE();
    isSEOff = vol <= 0;
}

void SoundManager::ChangeSoundOnOff(bool isOn) {
    // The switch is stored as "off", so isOn equal to !isSoundOff means nothing changes. On a real
    // change everything stops in both directions, and switching on does not bring the earlier
    // music back.
    if (isOn == !isSoundOff) return;
    isSoundOff = !isOn;
    StopBGM();
    StopSE();
    StopVoice();
}

void SoundManager::ChangeSEOnOff(bool value) {
    if (value == !isSEOff) return;
    isSEOff = !value;
    StopSE();
}

void SoundManager::ChangeBGMOnOff(bool value) {
    if (value == !isBGMOff) return;
    isBGMOff = !value;
    StopBGM();
}

void SoundManager::ChangeBGMVolume(float vol) {
    if (BGMsource) BGMsource->volume = Clamp01(vol);
}

float SoundManager::ChangeBGMVolumePlus(float volumePlus) {
    if (!BGMsource) return 0;
    BGMsource->volume = Clamp01(BGMsource->volume + volumePlus);
    return BGMsource->volume;
}

// Volumes come first because their setters overwrite the off switches: with volume 0.5 and bgmOn
// false, the setter clears isBGMOff and the later call sets it again. Only "off" is passed on, so
// a volume of 0 keeps its sound off even when the stored switch says on.
void SoundManager::ApplySettings(const SoundSettings& s) {
    ChangeSettingBGMVolume(s.bgmVolume);
    ChangeSettingSEVolume(s.seVolume);
    if (!s.bgmOn) ChangeBGMOnOff(false);
    if (!s.seOn) ChangeSEOnOff(false);
}

void SoundManager::StartFade(engine::Coroutine co) {
    // The previous fade is stopped first, or two coroutines would pull the same volume in
    // different directions.
    StopCoroutine(fade_);
    fade_ = StartCoroutine(std::move(co));
}

void SoundManager::StopBGMFadeOut(float speed) { StartFade(FadeOut(speed)); }
void SoundManager::PlayBGMFadeIn(float speed, int bgm) { StartFade(FadeIn(speed, bgm)); }
void SoundManager::PlayBGMFadeOutIn(float speed, int nextBGM) { StartFade(FadeOutIn(speed, nextBGM)); }

// Each step waits for the end of the frame, so the volume moves once per frame by
// that frame's time; a speed of 0 or less would never finish and is refused.
engine::Coroutine SoundManager::FadeOut(float speed) {
    if (!BGMsource || speed <= 0) co_return;
    while (BGMsource->volume > 0) {
        // The volume falls by speed times the frame time, so from 0.5 at speed 0.25 the fade takes
        // about 2 seconds. The lower bound of 0 gives the loop an exact end.
        BGMsource->volume = std::max(0.0f, BGMsource->volume - static_cast<float>(world().time().deltaTime()) * speed);
        co_await engine::WaitForEndOfFrame();
    }
    StopBGM();
}

engine::Coroutine SoundManager::FadeIn(float speed, int bgm) {
    if (!BGMsource || speed <= 0) co_return;
    BGMsource->volume = 0;
    StopBGM();
    BGMsource->clip = TrackClip(bgm);
    if (!BGMsource->clip) co_return;
    BGMsource->Play();
    // The goal is read again on each pass, so a stored volume changed during the fade is followed.
    // The upper bound makes the volume land on it exactly, which ends the loop.
    while (BGMsource->volume < volume.BGM) {
        co_await engine::WaitForEndOfFrame();
        BGMsource->volume =
            std::min(volume.BGM, BGMsource->volume + static_cast<float>(world().time().deltaTime()) * speed);
    }
}

engine::Coroutine SoundManager::FadeOutIn(float speed, int nextBGM) {
    // The new track begins only after the old one has reached 0 and been stopped. With a speed of
    // 0 or less both steps return at once and the old track plays on.
    co_await FadeOut(speed);
    co_await FadeIn(speed, nextBGM);
}

}  // namespace game
