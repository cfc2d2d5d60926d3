#pragma once
// Plays the music and the sound effects of the authored library and keeps the mute switches.
// The library is the template's "library" value, or else the resource "Sounds/library"
// ({"library": [{"_type", "soundName", "soundClip", "_volume", "loop", "_playDelay", "_pitch"}],
// "_fadeMusicVolumeSpeed"}).
#include "common/sound/SoundModel.h"
#include "common/utils/SingletonBehaviour.h"

#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace Sound::Managers {

class SoundManager : public Kestrim::Utils::SingletonBehaviour<SoundManager> {
public:
    struct Settings {
        std::vector<Models::SoundModel> library;
        float _fadeMusicVolumeSpeed = 0.05f; // volume units per second
    };

    void PlayMusic(const std::string& name); // unknown names do nothing; a playing clip is not restarted
    void PlaySFX(const std::string& name);   // once, over any effect still sounding
    void StopMusic(const std::string& name); // when the music source plays that clip
    void FadeMusicVolume(const std::string& name, float volume);

    bool MuteMusic() const { return _muteMusic; }
    void SetMuteMusic(bool mute);
    bool MuteSFX() const { return _muteSFX; }
    void SetMuteSFX(bool mute);
    bool MuteSounds() const { return _muteSounds; }
    void SetMuteSounds(bool mute); // a new value pauses or resumes all output, global volume 0 or 1
    void MuteAllSounds();
    void UnMuteAllSounds();

    bool IsFading() const { return _isFadeVolumeNow; }
    Engine::Audio::AudioSource* musicSourceComponent() const { return musicSource.get(); }
    Engine::Audio::AudioSource* sfxSourceComponent() const { return sfxSource.get(); }

    void LoadLibrary(const nlohmann::json& document); // the library form above; bad entries are logged
    void Deserialize(Engine::TemplateReader& reader) override;

    Settings settings;

protected:
    void OnInstanceAwake() override;
    void Update() override;

private:
    const Models::SoundModel* Find(Models::SoundType type, const std::string& name) const;

    Engine::Ref<Engine::Audio::AudioSource> sfxSource;
    Engine::Ref<Engine::Audio::AudioSource> musicSource;
    bool libraryGiven = false;
    bool _muteSounds = false, _muteSFX = false, _muteMusic = false;
    float _fadeVolumeToValue = 0;
    bool _isFadeVolumeNow = false;
    int _fadeVolumeDirection = 1;
};

} // namespace Sound::Managers
