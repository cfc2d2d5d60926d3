#pragma once
// The random source of shuffles, hints and the game's other picks. Seeded from the system unless a
// run fixes the seed (tests, `--seed`), so that a seeded run arranges every field the same way.
#include <cstdint>
#include <random>

namespace Kestrim::Pazzim::Gameplay {

std::mt19937& GameplayRandom();
void SeedGameplayRandom(uint32_t seed);

} // namespace Kestrim::Pazzim::Gameplay
