// Plays the music and the sound effects of the whole application. One manager
// lives on a persistent object tagged "SoundManager"; a second one arriving with a
// newly loaded scene removes itself. It owns its audio sources (one looping music
// source, 20 effect voices, 16 voice sources), made once and reused, so playing
// allocates nothing. Each effect sounds at most once per frame however often it is
// asked for. Bad track or effect numbers and missing clips log one line and play
// nothing; with no sound device everything runs silently.
#pragma once

#include <array>
#include <filesystem>
#include <future>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundSettings.h"
#include "game/sound/SoundVolume.h"

namespace engine {
class AudioSource;
class World;
}  // namespace engine

namespace game {

class SoundManager : public engine::Component {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    static constexpr int kSESources = 20;
    static constexpr int kVoiceSources = 16;

    bool isSoundOff = false;                                         ///< master switch: nothing plays while set
    bool isSEOff = false;                                            ///< effects off; follows the effect volume
    bool isBGMOff = false;                                           ///< music off; follows the music volume
    SoundVolume volume;                                              ///< current volumes
    engine::AudioSource* BGMsource = nullptr;                        ///< owned by this object
    std::array<engine::AudioSource*, kSESources> SEsources{};        ///< owned by this object
    std::array<engine::AudioSource*, kVoiceSources> VoiceSources{};  ///< owned by this object
    std::vector<Clip> BGM;            ///< music by track number; tracks from LoadClips stream, opened on first play
    std::vector<Clip> SE;             ///< effects by SEID
    std::vector<Clip> Voice;          ///< voice clips (the game has none)
    std::vector<bool> isPlayingClip;  ///< per SE clip: started in this frame

    /// The manager of this World (registered when it wakes, cleared when it goes); nullptr and
    /// "SoundManager Instance Error" when there is none.
    static SoundManager* Instance(const engine::World& world);
    /// A new object "SoundManager" with the tag and the manager (a duplicate removes itself).
    static SoundManager& Create(engine::World& world);
    /// Starts decoding the effects from a folder of the generated files (on other threads; they are
    /// in SE from the end of the next frame or the first PlaySE) and notes where the music is; a
    /// track is opened for streaming when it is first played (only one is kept open). A missing
    /// file logs a line and leaves its slot empty. Without a sound device (headless) nothing is
    /// decoded: each effect is a silent stand-in of its file's length.
    void LoadClips(const std::filesystem::path& folder);

    /// Starts a music track (course index / 20, or 5 for the title); the same track keeps playing.
    void PlayBGM(int index);
    /// Stops the music and forgets its clip.
    void StopBGM();
    void PauseBGM();
    /// Makes the paused music audible again (it continues where it paused).
    void ResumeBGM();
    /// Plays an effect on the first free voice; dropped when all 20 are busy.
    void PlaySE(int index);
    void PlaySE(SEID id) { PlaySE(static_cast<int>(id)); }
    /// Stops every effect and forgets their clips.
    void StopSE();
    void PlayVoice(int index);
    void StopVoice();

    /// The stored music volume (clamped to 0..1); 0 stops the music and switches it off.
    void ChangeSettingBGMVolume(float vol);
    /// The stored effect volume (clamped to 0..1); 0 stops every effect and switches them off.
    void ChangeSettingSEVolume(float vol);
    /// Master switch; a change stops everything.
    void ChangeSoundOnOff(bool isOn);
    void ChangeSEOnOff(bool value);
    void ChangeBGMOnOff(bool value);
    bool GetIsSEOFF() const { return isSEOff; }
    bool GetIsBGMOFF() const { return isBGMOff; }
    /// The music source's volume only (clamped to 0..1).
    void ChangeBGMVolume(float vol);
    /// Adds to the music source's volume (clamped to 0..1); returns the result.
    float ChangeBGMVolumePlus(float volumePlus);
    /// Applies the player's stored volumes and switches, as the settings controls do.
    void ApplySettings(const SoundSettings& s);

    /// Fades the music out at `speed` volume per second, then stops it.
    void StopBGMFadeOut(float speed);
    /// Starts track `bgm` silent and fades it in up to the music volume.
    void PlayBGMFadeIn(float speed, int bgm);
    /// Fades out, switches to track `nextBGM` and fades it in.
    void PlayBGMFadeOutIn(float speed, int nextBGM);

    /// True when this manager found another one at creation and removes itself.
    bool isDuplicate() const { return duplicate_; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Clip TrackClip(int index);
    /// Takes over the effects LoadClips is decoding, waiting for them; nothing when none are pending.
    void AdoptEffects();
    /// True when nothing will ever be heard: no audio system, or one settled on the null device.
    bool HasNoSoundDevice();
    engine::Coroutine FadeOut(float speed);
    engine::Coroutine FadeIn(float speed, int bgm);
    engine::Coroutine FadeOutIn(float speed, int nextBGM);
    void StartFade(engine::Coroutine co);

    std::vector<std::filesystem::path> bgmFiles_;
    std::future<std::vector<Clip>> pendingSE_;
    engine::CoroutineHandle fade_;
    bool duplicate_ = false;
};

}  // namespace game
