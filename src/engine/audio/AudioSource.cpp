/*
 * Turns a source's settings into calls on the installed output and keeps the voice ids it gets
 * back. One main voice follows later volume changes through Refresh, while one-shots run as
 * separate voices that are only tracked so Stop can end them. Update drives the rest: it counts
 * down a delayed play, refreshes the volume and forgets finished one-shots. Without an output,
 * playing does nothing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

#include <map>

namespace Engine::Audio {
namespace {
float groupVolumes[2] = {1, 1};
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    const std::string file = Resources::ResolvePath(path, {".wav", ".ogg", ".mp3"});
    if (file.empty()) {
        Debug::LogError("Sound '" + path + "' not found");
        return nullptr;
    }
    const auto slash = path.find_last_of('/');
    // The clip is named after the last path part: "Sounds/puzzle_drop" gives "puzzle_drop".
    return FromFile(slash == std::string::npos ? path : path.substr(slash + 1), file);
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& name, const std::string& file) {
    return std::shared_ptr<AudioClip>(new AudioClip(name, file));
}

float AudioClip::length() const {
    return output() ? output()->Length(file_) : 0;
}

void SetGroupVolume(SourceKind kind, float v) {
    groupVolumes[static_cast<int>(kind)] = std::clamp(v, 0.f, 1.f);
}
float groupVolume(SourceKind kind) {
    return groupVolumes[static_cast<int>(kind)];
}

float AudioSource::EffectiveVolume(float scale) const {
    // The factors multiply: volume 0.5, group 0.8 and global 0.5 give 0.2. Audio:: is needed
    // because the member volume() hides the global one.
    return mute_ ? 0 : volume_ * scale * groupVolume(kind) * Audio::volume();
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.f, 1.f);
    Refresh();
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    Refresh();
}

void AudioSource::Refresh() {
    AudioOutput* out = output();
    const float v = EffectiveVolume();
    // Called every frame, so the output hears only of a real change. One-shots are not touched and
    // keep the volume they started with.
    if (!out || !voice_ || v == appliedVolume_) return;
    out->SetVolume(voice_, v);
    appliedVolume_ = v;
}

void AudioSource::Play() {
    // Any direct play cancels a pending delayed one, even if there is no clip to start.
    delay_ = -1;
    AudioOutput* out = output();
    if (!out || !clip) return;
    if (voice_) out->Stop(voice_);
    voice_ = out->Play(clip->file(), EffectiveVolume(), pitch_, loop);
    appliedVolume_ = EffectiveVolume();
    paused_ = false;
}

void AudioSource::PlayDelayed(float seconds) {
    // Until the delay has run out, a voice that is already playing goes on.
    if (seconds <= 0) return Play();
    delay_ = seconds;
}

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float volumeScale) {
    AudioOutput* out = output();
    if (!out || !shot) return;
    if (const int v = out->Play(shot->file(), EffectiveVolume(volumeScale), pitch_, false))
        oneShots_.push_back(v);
}

void AudioSource::Stop() {
    // Cleared before the output check, so a delayed play is cancelled even without an output.
    delay_ = -1;
    AudioOutput* out = output();
    if (!out) return;
    if (voice_) out->Stop(voice_);
    for (int v : oneShots_)
        out->Stop(v);
    voice_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // Acts on the main voice only; one-shots and a pending delay carry on.
    if (AudioOutput* out = output(); out && voice_) out->Pause(voice_, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (AudioOutput* out = output(); out && voice_) out->Pause(voice_, false);
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    AudioOutput* out = output();
    // A pending delay counts as playing. voice_ keeps its id after the clip ends, so the output
    // has to be asked.
    return delay_ >= 0 || (out && voice_ && !paused_ && out->IsPlaying(voice_));
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
    // The countdown uses unscaled time and stands still during the global pause. With 0.05 s and
    // frames of 0.02 s it goes 0.03, 0.01, -0.01 and plays on the third frame.
    if (delay_ >= 0 && !Audio::paused()) {
        delay_ -= Time::unscaledDeltaTime();
        if (delay_ < 0) Play();
    }
    Refresh(); // follows group and global volume changes
    if (AudioOutput* out = output()) std::erase_if(oneShots_, [out](int v) { return !out->IsPlaying(v); });
}

void AudioSource::Deserialize(TemplateReader& r) {
    if (r.Has("clip")) {
        clip = AudioClip::Load(r.String("clip"));
        if (!clip) r.AssetError("sound '" + r.String("clip") + "' cannot be loaded");
    }
    // Any text other than "Music" means an effect. The keys below keep the current value when
    // absent, and volume and pitch are clamped to their ranges.
    kind = r.String("kind", "Effect") == "Music" ? SourceKind::Music : SourceKind::Effect;
    loop = r.Bool("loop", loop);
    playOnAwake = r.Bool("playOnAwake", playOnAwake);
    volume_ = std::clamp(r.Float("volume", volume_), 0.f, 1.f);
    SetPitch(r.Float("pitch", pitch_));
    mute_ = r.Bool("mute", mute_);
}

} // namespace Engine::Audio
