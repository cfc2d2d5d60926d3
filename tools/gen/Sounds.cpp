/*
 * Computes sounds sample by sample from sines, noise and exponential decays, then stores them as
 * WAV files with a JSON library that lists them. The theme and the win jingle are built from notes
 * mixed into a shared buffer by AddNote; the click, drop and coin sounds are computed directly.
 * Sums may pass 1 while mixing, so each synthesizer ends with Normalize, before WriteWav turns the
 * floats into 16-bit values.
 */
#include "Sounds.h"

#include "JsonFiles.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace Quiltra::Gen {

namespace {

// Equal temperament: note 69 is 440 Hz and 12 steps double it, so 57 gives 220 Hz.
double NoteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Adds one note into a looping buffer: tails that run past the end continue at its start, so the
// loop has no seam.
void AddNote(std::vector<float>& buf, double start, double length, int midi, double gain, double attack,
             double decay, std::initializer_list<double> harmonics) {
    const size_t n = buf.size();
    // After five decay times the exponential is down to about 0.7 percent, low enough to stop. A
    // decay of 0.5 s adds a 2.5 s tail.
    const double hz = NoteHz(midi), tail = decay * 5;
    const size_t count = static_cast<size_t>((length + tail) * kSampleRate);
    const size_t first = static_cast<size_t>(start * kSampleRate);
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / kSampleRate;
        // Rises from 0 to 1 over the attack time, so a note doesn't start with a jump; attack must
        // be above zero.
        double env = std::min(1.0, t / attack);
        if (t > length)
            env *= std::exp(-(t - length) / decay);
        else
            env *= std::exp(-t / (decay * 6));
        double v = 0, k = 1;
        // The position in the list is the multiple of the base frequency, so {1.0, 0.0, 0.25}
        // sounds the first and third harmonics. A zero entry must stay, as k still has to count
        // past it.
        for (double h : harmonics)
            v += h * std::sin(2 * M_PI * hz * k++ * t);
        // Adds rather than assigns, so notes can overlap. The modulo does the wrapping and needs a
        // buffer that isn't empty.
        buf[(first + i) % n] += static_cast<float>(gain * env * v);
    }
}

// Scales the loudest sample to peak: with a maximum of 1.6 and a peak of 0.8, all values are
// halved. A silent buffer is left alone, which avoids dividing by zero.
void Normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s)
        m = std::max(m, std::abs(v));
    if (m > 0)
        for (float& v : s)
            v *= peak / m;
}

} // namespace

std::vector<float> SynthesizeTheme() {
    const double beat = 60.0 / 90.0; // 90 beats a minute
    const int bars = 12;
    // 12 bars of 4 beats at 2/3 s each make 32 s.
    std::vector<float> buf(static_cast<size_t>(bars * 4 * beat * kSampleRate), 0.0f);
    // C - Am - F - G, three times; the last round ends on F - G for the way back to C.
    const int roots[4] = {48, 45, 41, 43};
    // Semitones from root to third, in step with roots: 3 makes the second chord minor, 4 makes
    // the others major.
    const int thirds[4] = {4, 3, 4, 4};
    const int scale[5] = {0, 2, 4, 7, 9}; // C major pentatonic
    // The seed is fixed, and the melody depends on the sequence of draws: one more or one fewer
    // changes the notes after it.
    Random rng(2027);
    for (int bar = 0; bar < bars; ++bar) {
        int c = bar % 4, root = roots[c];
        double t0 = bar * 4 * beat;
        for (int tone : {0, thirds[c], 7}) // pad
            AddNote(buf, t0, 4 * beat, root + 12 + tone, 0.06, 0.4, 0.5, {1.0, 0.3, 0.1});
        AddNote(buf, t0, 1.5 * beat, root - 12, 0.22, 0.01, 0.25, {1.0, 0.5, 0.2}); // bass
        AddNote(buf, t0 + 2 * beat, 1.5 * beat, root - 12 + 7, 0.18, 0.01, 0.25, {1.0, 0.5, 0.2});
        const int arp[4] = {0, thirds[c], 7, 12};
        // Adding bar moves the starting tone along by one each bar: bar 0 starts on the root, bar
        // 1 on the third.
        for (int e = 0; e < 8; ++e) // eighth-note arpeggio
            AddNote(buf, t0 + e * beat / 2, beat * 0.2, root + 24 + arp[(e + bar) % 4], 0.05, 0.005, 0.12,
                    {1.0, 0.2});
        // Even bars get the melody without a draw, because the || stops there; odd bars get it
        // half the time.
        if (bar % 2 == 0 || rng.Chance(0.5)) // bell melody on the pentatonic scale
            for (int q = 0; q < 4; ++q) {
                if (rng.Chance(0.3)) continue;
                // Lies between 72 and 81, or up to 93 with the extra octave.
                int note = 72 + scale[rng.Int(0, 4)] + (rng.Chance(0.2) ? 12 : 0);
                AddNote(buf, t0 + q * beat, beat * 0.5, note, 0.09, 0.005, 0.3, {1.0, 0.0, 0.25, 0.0, 0.08});
            }
    }
    Normalize(buf, 0.8f);
    return buf;
}

std::vector<float> SynthesizeClick() {
    std::vector<float> buf(static_cast<size_t>(0.05 * kSampleRate));
    Random rng(7);
    for (size_t i = 0; i < buf.size(); ++i) {
        double t = double(i) / kSampleRate;
        double tone = std::sin(2 * M_PI * 1750 * t) * std::exp(-t / 0.008);
        // Maps noise from 0..1 to -1..1. It fades over five times faster than the tone, so it
        // colours only the onset.
        double tick = (rng.Unit() * 2 - 1) * std::exp(-t / 0.0015);
        buf[i] = static_cast<float>(0.7 * tone + 0.3 * tick);
    }
    Normalize(buf, 0.7f);
    return buf;
}

std::vector<float> SynthesizeDrop() {
    std::vector<float> buf(static_cast<size_t>(0.22 * kSampleRate));
    double phase = 0, low = 0;
    for (size_t i = 0; i < buf.size(); ++i) {
        double t = double(i) / kSampleRate;
        double hz = 260 + 300 * std::exp(-t / 0.03); // a quick downward sweep: a soft "pop"
        // The phase is summed step by step because the frequency changes with each sample, from
        // 560 Hz down towards 260; sin(2 * pi * hz * t) would not follow that sweep.
        phase += 2 * M_PI * hz / kSampleRate;
        low += 2 * M_PI * 110 / kSampleRate;
        buf[i] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.05) +
                                    0.6 * std::sin(low) * std::exp(-t / 0.07));
    }
    Normalize(buf, 0.75f);
    return buf;
}

std::vector<float> SynthesizeWinJingle() {
    // C major, up in quick bell notes, then the chord rings out: about 1.6 s with its tail.
    std::vector<float> buf(static_cast<size_t>(1.6 * kSampleRate), 0.0f);
    // Notes start 0.11 s apart and hold for 0.12 s, so each runs into the next; the last starts at
    // 0.33 s, ahead of the chord at 0.46 s.
    const int run[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        AddNote(buf, i * 0.11, 0.12, run[i], 0.28, 0.004, 0.09, {1.0, 0.0, 0.3, 0.0, 0.1});
    for (int tone : {72, 76, 79, 84, 88})
        AddNote(buf, 0.46, 0.25, tone, 0.16, 0.006, 0.2, {1.0, 0.2, 0.25, 0.0, 0.06});
    Normalize(buf, 0.8f);
    return buf;
}

std::vector<float> SynthesizeCoinClink() {
    // Two bright, slightly inharmonic partials that die away fast: a small coin landing.
    std::vector<float> buf(static_cast<size_t>(0.16 * kSampleRate));
    for (size_t i = 0; i < buf.size(); ++i) {
        double t = double(i) / kSampleRate;
        // The higher the partial, the sooner it fades: 35, 22 and 12 ms. The ring therefore starts
        // bright and ends on the lowest tone.
        double ring = std::sin(2 * M_PI * 2637 * t) * std::exp(-t / 0.035) +
                      0.6 * std::sin(2 * M_PI * 3951 * t) * std::exp(-t / 0.022) +
                      0.25 * std::sin(2 * M_PI * 5274 * t) * std::exp(-t / 0.012);
        buf[i] = static_cast<float>(ring * std::min(1.0, t / 0.0015));
    }
    Normalize(buf, 0.6f);
    return buf;
}

void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Writes the bytes in the machine's own order; WAV is little-endian, so this relies on a
    // little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36. For 100 samples it is 236.
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVE", 4);
    out.write("fmt ", 4), u32(16), u16(1), u16(1), u32(kSampleRate), u32(kSampleRate * 2), u16(2), u16(16);
    out.write("data", 4), u32(bytes);
    // Clamping comes before the scaling, since a value beyond 1 would not fit 16 bits. Full scale
    // becomes 32767 or -32767.
    for (float v : samples)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
    // Closed before the test, so that a failure while flushing the last bytes is caught too.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteSounds(const std::filesystem::path& dataDir) {
    std::filesystem::path dir = dataDir / "Resources" / "Sounds";
    WriteWav(dir / "game_theme.wav", SynthesizeTheme());
    WriteWav(dir / "click.wav", SynthesizeClick());
    WriteWav(dir / "puzzle_drop.wav", SynthesizeDrop());
    WriteWav(dir / "win_jingle.wav", SynthesizeWinJingle());
    WriteWav(dir / "coin_clink.wav", SynthesizeCoinClink());
    // Entries as the sound manager's library holds them: _type 0 effect, 1 music.
    auto entry = [](int type, const char* name, double volume, bool loop, double pitch) {
        return Json{{"_type", type},     {"soundName", name}, {"soundClip", std::string("Sounds/") + name},
                    {"_volume", volume}, {"loop", loop},      {"_playDelay", 0},
                    {"_pitch", pitch}};
    };
    // The names must match the WAV files above without their extension, so a new sound needs a
    // line in both places.
    WriteJson(dir / "library.json",
              {{"library",
                {entry(1, "game_theme", 0.55, true, 1.0), entry(0, "click", 0.8, false, 1.0),
                 entry(0, "puzzle_drop", 0.9, false, 1.0), entry(0, "win_jingle", 0.8, false, 1.0),
                 entry(0, "coin_clink", 0.5, false, 1.0)}},
               {"_fadeMusicVolumeSpeed", 0.05}});
}

} // namespace Quiltra::Gen
