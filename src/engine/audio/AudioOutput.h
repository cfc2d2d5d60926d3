#pragma once
// Where sound goes: the window back end's mixer, or a silent recorder in the headless one (it
// keeps a log of what was played and keeps voices "playing" for their clip's length, so game
// code that waits for a sound behaves the same). The recorder learns clip lengths from the
// back end's clip decoder.
#include <memory>
#include <string>
#include <vector>

namespace Engine::Audio {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts a clip file; returns a voice id (0 when it cannot play, with an error naming the file).
    virtual int Play(const std::string& file, float volume, float pitch, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Pause(int voice, bool paused) = 0;
    virtual bool IsPlaying(int voice) = 0;
    virtual float Length(const std::string& file) = 0; // seconds, 0 when unreadable
    virtual void PauseAll(bool paused) = 0;
    virtual void Update(float /*unscaledDelta*/) {}
};

// One entry of the recorder's log.
struct PlayRecord {
    std::string action; // "play", "stop", "volume", "pause", "resume"
    std::string file;
    float volume = 1, pitch = 1;
    bool loop = false;
};

// The sound-file duty of a back end: what the recorder needs to know of a clip file.
class ClipDecoder {
public:
    virtual ~ClipDecoder() = default;
    // Length in seconds; 0 with `error` set when the file cannot be read.
    virtual float Seconds(const std::string& file, std::string& error) = 0;
};
void SetClipDecoder(std::unique_ptr<ClipDecoder> decoder);

void SetOutput(std::unique_ptr<AudioOutput> output);
AudioOutput* output(); // null before a back end set one
std::unique_ptr<AudioOutput> CreateRecorder();
// The recorder's log (empty for other outputs).
const std::vector<PlayRecord>& recorded();
void ClearRecorded();

// Global pause and volume (the listener's).
void SetPaused(bool paused);
bool paused();
void SetVolume(float volume);
float volume();

} // namespace Engine::Audio
