/*
 * Shares one Mersenne Twister, built on first use, between its callers and the seeding function.
 */
#include "gameplay/GameplayRandom.h"

namespace Kestrim::Pazzim::Gameplay {

std::mt19937& GameplayRandom() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void SeedGameplayRandom(uint32_t seed) {
    // Restarts the sequence, whatever was drawn before.
    GameplayRandom().seed(seed);
}

} // namespace Kestrim::Pazzim::Gameplay
