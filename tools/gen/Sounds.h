#pragma once
// Synthesized sounds: the music loop and the effects, as WAV files, plus the sound library
// document that lists them for the sound manager.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Quiltra::Gen {

constexpr int kSampleRate = 44100;

// Mono samples in -1..1.
std::vector<float> SynthesizeTheme();
std::vector<float> SynthesizeClick();
std::vector<float> SynthesizeDrop();
std::vector<float> SynthesizeWinJingle(); // a won puzzle
std::vector<float> SynthesizeCoinClink(); // a flying coin reaching the counter

// 16-bit PCM mono WAV.
void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples);
// Resources/Sounds/<name>.wav and Resources/Sounds/library.json.
void WriteSounds(const std::filesystem::path& dataDir);

} // namespace Quiltra::Gen
