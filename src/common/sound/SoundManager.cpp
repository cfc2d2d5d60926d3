/*
 * Plays library sounds through two audio sources, one for music and one for effects. Deserialize
 * may supply the sources and the library, and OnInstanceAwake then fills in what is still lacking.
 * The play and stop methods look an entry up by kind and name in settings.library, while
 * FadeMusicVolume only sets a target that Update approaches frame by frame. SetMuteMusic and
 * SetMuteSFX act on one source each, SetMuteSounds on the whole audio output.
 */
#include "common/sound/SoundManager.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Sound::Managers {
namespace {
using Models::SoundModel;
using Models::SoundType;
constexpr float kSamplesPerSecond = 44100.0f;
// How close to its target, in volume units, a fade counts as finished.
constexpr float kFadeTolerance = 0.01f;

Engine::Audio::AudioSource* MakeSource(Engine::GameObject* owner, const char* name,
                                       Engine::Audio::SourceKind kind) {
    auto* source = Engine::GameObject::Create(name, owner)->AddComponent<Engine::Audio::AudioSource>();
    source->kind = kind;
    source->playOnAwake = false;
    return source;
}
} // namespace

void SoundManager::Deserialize(Engine::TemplateReader& reader) {
    reader.Ref("sfxSource", sfxSource);
    reader.Ref("musicSource", musicSource);
    if (reader.Has("library")) {
        // Takes the whole set of values, not just the list, because LoadLibrary looks up "library"
        // and the fade speed itself.
        LoadLibrary(reader.values());
        // Set even when the list turned out bad or empty, so OnInstanceAwake does not load the
        // resource over it.
        libraryGiven = true;
    }
}

void SoundManager::OnInstanceAwake() {
    if (!sfxSource) sfxSource = MakeSource(gameObject(), "SfxSource", Engine::Audio::SourceKind::Effect);
    if (!musicSource) musicSource = MakeSource(gameObject(), "MusicSource", Engine::Audio::SourceKind::Music);
    if (!libraryGiven)
        if (auto doc = Engine::Resources::LoadJson("Sounds/library")) LoadLibrary(*doc);
}

// Replaces the library rather than adding to it: a document without a list leaves it empty. The
// fade speed is read before that check and so applies even then.
void SoundManager::LoadLibrary(const nlohmann::json& document) {
    settings.library.clear();
    if (auto speed = document.find("_fadeMusicVolumeSpeed"); speed != document.end() && speed->is_number())
        settings._fadeMusicVolumeSpeed = speed->get<float>();
    if (!document.contains("library") || !document["library"].is_array()) {
        Engine::Debug::LogError("SoundManager: the sound library has no \"library\" list");
        return;
    }
    for (const auto& entry : document["library"]) {
        // One try per entry, so a bad entry costs only itself. "_type", "soundName" and
        // "soundClip" must be present; the other fields have defaults, but a wrong type in them
        // also drops the entry.
        try {
            SoundModel model;
            model._type = entry.at("_type").get<int>() == 1 ? SoundType::MUSIC : SoundType::SFX;
            model.soundName = entry.at("soundName").get<std::string>();
            model.soundClip = Engine::Audio::AudioClip::Load(entry.at("soundClip").get<std::string>());
            model._volume = entry.value("_volume", 1.0f);
            model.loop = entry.value("loop", false);
            model._playDelay = entry.value("_playDelay", uint64_t{0});
            model._pitch = entry.value("_pitch", 1.0f);
            settings.library.push_back(std::move(model));
        } catch (const nlohmann::json::exception& e) {
            Engine::Debug::LogError("SoundManager: skipped the library entry " + entry.dump() + ": " +
                                    e.what());
        }
    }
}

// The first match wins, so a later entry of the same kind and name is never found. The pointer
// leads into settings.library and is good only until the library changes.
const SoundModel* SoundManager::Find(SoundType type, const std::string& name) const {
    for (const auto& model : settings.library)
        if (model._type == type && model.soundName == name) return &model;
    return nullptr;
}

void SoundManager::PlayMusic(const std::string& name) {
    const SoundModel* model = Find(SoundType::MUSIC, name);
    if (!model || !model->soundClip || !musicSource) return;
    // Must be worked out before the clip is assigned below, or the comparison would hold for any
    // clip.
    const bool alreadyPlaying = musicSource->isPlaying() && musicSource->clip == model->soundClip;
    // The entry's volume and loop flag are put back even when the clip plays on (after a fade).
    musicSource->clip = model->soundClip;
    musicSource->SetVolume(model->_volume);
    musicSource->loop = model->loop;
    // The delay is kept in samples: 22050 becomes 0.5 seconds.
    if (!alreadyPlaying) musicSource->PlayDelayed(static_cast<float>(model->_playDelay) / kSamplesPerSecond);
}

void SoundManager::PlaySFX(const std::string& name) {
    const SoundModel* model = Find(SoundType::SFX, name);
    if (!model || !model->soundClip || !sfxSource) return;
    // Loop flag and pitch are set on the shared source, so each call overwrites those of the one
    // before; the volume goes with the single shot.
    sfxSource->loop = model->loop;
    sfxSource->SetPitch(model->_pitch);
    sfxSource->PlayOneShot(model->soundClip, model->_volume);
}

// Compares clips, not names, so an entry that shares its clip with the one playing stops it as
// well.
void SoundManager::StopMusic(const std::string& name) {
    const SoundModel* model = Find(SoundType::MUSIC, name);
    if (model && musicSource && musicSource->isPlaying() && musicSource->clip == model->soundClip)
        musicSource->Stop();
}

// The name is not used: the fade acts on whatever the music source holds. The direction is fixed
// here from the current volume, and Update does the moving.
void SoundManager::FadeMusicVolume(const std::string&, float volume) {
    if (!musicSource || musicSource->volume() == volume) return;
    _fadeVolumeToValue = volume;
    _fadeVolumeDirection = volume < musicSource->volume() ? -1 : 1;
    _isFadeVolumeNow = true;
}

void SoundManager::Update() {
    if (!_isFadeVolumeNow || !musicSource) return;
    float v = musicSource->volume() + Engine::Time::deltaTime() * settings._fadeMusicVolumeSpeed *
                                          static_cast<float>(_fadeVolumeDirection);
    // Catches a long frame that jumps over the target: from 0.52 down to 0.5, a step of 0.04 gives
    // 0.48, which the tolerance alone would miss.
    const bool passed = _fadeVolumeDirection > 0 ? v >= _fadeVolumeToValue : v <= _fadeVolumeToValue;
    if (passed || std::fabs(v - _fadeVolumeToValue) <= kFadeTolerance) {
        v = _fadeVolumeToValue;
        _isFadeVolumeNow = false;
        // The exact comparison works because v has just been set to the target itself.
        if (v == 0) musicSource->SetMute(true);
    }
    musicSource->SetVolume(v);
}

void SoundManager::SetMuteMusic(bool mute) {
    _muteMusic = mute;
    if (musicSource) musicSource->SetMute(mute);
}

void SoundManager::SetMuteSFX(bool mute) {
    _muteSFX = mute;
    if (sfxSource) sfxSource->SetMute(mute);
}

void SoundManager::SetMuteSounds(bool mute) {
    // Only a change gets through. MuteAllSounds and UnMuteAllSounds do not touch _muteSounds, so
    // direct calls to them go unnoticed here.
    if (mute == _muteSounds) return;
    _muteSounds = mute;
    mute ? MuteAllSounds() : UnMuteAllSounds();
}

void SoundManager::MuteAllSounds() {
    Engine::Audio::SetPaused(true);
    Engine::Audio::SetVolume(0);
}

// Sets the global volume to 1, not to an earlier value, and leaves the mutes of the two sources
// alone.
void SoundManager::UnMuteAllSounds() {
    Engine::Audio::SetPaused(false);
    Engine::Audio::SetVolume(1);
}

} // namespace Sound::Managers
