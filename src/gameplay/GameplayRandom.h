#pragma once
// The random source of shuffles and hints. Seeded from the system unless a run fixes the seed
// (tests, scripted runs), so that a seeded run arranges every field the same way.
#include <cstdint>
#include <random>

namespace Kestrim::Pazzim::Gameplay {

std::mt19937& GameplayRandom();
void SeedGameplayRandom(uint32_t seed);

} // namespace Kestrim::Pazzim::Gameplay
