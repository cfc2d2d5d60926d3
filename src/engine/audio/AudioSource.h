#pragma once
// Audio clips (sound files found by resource path) and the component that plays them: a music
// or an effect source with volume, loop, pitch, mute, delayed play and one-shots. Each kind of
// source has its own group volume on top of the global one.
#include "engine/core/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine::Audio {

class AudioClip {
public:
    // A clip by resource path ("Sounds/puzzle_drop"): .wav or .ogg below Resources. Null (and an
    // error naming it) when missing.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    static std::shared_ptr<AudioClip> FromFile(const std::string& name, const std::string& file);
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    float length() const; // seconds

private:
    AudioClip(std::string name, std::string file) : name_(std::move(name)), file_(std::move(file)) {}
    std::string name_, file_;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

enum class SourceKind { Music, Effect };
void SetGroupVolume(SourceKind kind, float volume);
float groupVolume(SourceKind kind);

class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    SourceKind kind = SourceKind::Effect;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    void SetPitch(float p) { pitch_ = std::clamp(p, 0.1f, 3.f); }
    bool mute() const { return mute_; }
    void SetMute(bool m);

    void Play();
    void PlayDelayed(float seconds);
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;

    void Deserialize(TemplateReader& reader) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    float EffectiveVolume(float scale = 1) const;
    void Refresh();
    int voice_ = 0;
    std::vector<int> oneShots_;
    float volume_ = 1, pitch_ = 1;
    bool mute_ = false, paused_ = false;
    float delay_ = -1; // seconds until a delayed play starts; -1: none
    float appliedVolume_ = -1;
};

} // namespace Engine::Audio
