/*
 * Holds the process-wide sound state and a silent output that imitates voices with a clock. Play
 * asks the decoder for the clip's length and stores a voice, and Update ages it and erases it at
 * its end, which is what turns IsPlaying false. The log lives outside the recorder, so it outlasts
 * any one output until ClearRecorded.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/core/Log.h"

#include <map>

namespace Engine::Audio {
namespace {
std::unique_ptr<AudioOutput> current;
std::unique_ptr<ClipDecoder> decoder;
std::vector<PlayRecord> records;
bool globalPaused = false;
float globalVolume = 1;

// Plays nothing; records every request and runs a clock per voice.
class Recorder final : public AudioOutput {
public:
    int Play(const std::string& file, float volume, float pitch, bool loop) override {
        const float length = Length(file);
        // Without a positive length nothing is logged and no id is used up.
        if (length <= 0) return 0;
        records.push_back({"play", file, volume, pitch, loop});
        // Pitch shortens the running time: a 3 s clip at pitch 2 ends after 1.5 s. The 0.01 floor
        // keeps a zero or negative pitch from breaking the division.
        voices_[next_] = {file, length / std::max(0.01f, pitch), 0, loop, false};
        return next_++;
    }
    void Stop(int voice) override {
        if (auto it = voices_.find(voice); it != voices_.end()) {
            records.push_back({"stop", it->second.file});
            voices_.erase(it);
        }
    }
    void SetVolume(int voice, float volume) override {
        if (auto it = voices_.find(voice); it != voices_.end())
            records.push_back({"volume", it->second.file, volume});
    }
    void Pause(int voice, bool paused) override {
        if (auto it = voices_.find(voice); it != voices_.end()) {
            it->second.paused = paused;
            records.push_back({paused ? "pause" : "resume", it->second.file});
        }
    }
    // A paused voice still counts as playing here; AudioSource::isPlaying checks its own pause
    // flag as well.
    bool IsPlaying(int voice) override { return voices_.count(voice) != 0; }
    float Length(const std::string& file) override {
        auto it = lengths_.find(file);
        if (it != lengths_.end()) return it->second;
        std::string error = "no sound back end is installed";
        const float seconds = decoder ? decoder->Seconds(file, error) : 0;
        if (seconds <= 0) Debug::LogError("Sound '" + file + "' cannot be read: " + error);
        // The result is cached even when it is 0, so an unreadable file is reported once per
        // recorder. The decoder therefore has to be installed before a length is first asked for.
        return lengths_[file] = seconds;
    }
    void PauseAll(bool paused) override { allPaused_ = paused; }
    void Update(float dt) override {
        if (allPaused_) return;
        for (auto it = voices_.begin(); it != voices_.end();) {
            Voice& v = it->second;
            if (!v.paused) v.elapsed += dt;
            // Looping voices stay until Stop. erase returns the next element, so the iterator is
            // advanced only when nothing was removed.
            if (!v.loop && v.elapsed >= v.length)
                it = voices_.erase(it);
            else
                ++it;
        }
    }

private:
    struct Voice {
        std::string file;
        float length = 0, elapsed = 0;
        bool loop = false, paused = false;
    };
    std::map<int, Voice> voices_;
    std::map<std::string, float> lengths_;
    // Ids start at 1 because 0 means that nothing plays.
    int next_ = 1;
    bool allPaused_ = false;
};
} // namespace

void SetClipDecoder(std::unique_ptr<ClipDecoder> d) {
    decoder = std::move(d);
}

void SetOutput(std::unique_ptr<AudioOutput> output) {
    current = std::move(output);
}
AudioOutput* output() {
    return current.get();
}
std::unique_ptr<AudioOutput> CreateRecorder() {
    return std::make_unique<Recorder>();
}
const std::vector<PlayRecord>& recorded() {
    return records;
}
void ClearRecorded() {
    records.clear();
}

void SetPaused(bool p) {
    globalPaused = p;
    if (current) current->PauseAll(p);
}
bool paused() {
    return globalPaused;
}
void SetVolume(float v) {
    // Only stored: playing sources pick it up in their next Refresh.
    globalVolume = std::clamp(v, 0.f, 1.f);
}
float volume() {
    return globalVolume;
}

} // namespace Engine::Audio
