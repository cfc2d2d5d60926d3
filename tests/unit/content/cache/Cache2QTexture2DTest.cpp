/*
 * Checks a cache of textures in which each entry counts as its raw pixel bytes, mip levels
 * included. The textures are shared pointers that the tests keep as well, so they can still be
 * examined after the cache has let them go.
 */
#include "CacheTestSupport.h"

#include "content/cache/Cache2QTexture2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using Engine::Texture2D;
using Engine::TextureFormat;
using Tamrook::Cache::Cache2QTexture2D;

Engine::TexturePtr MakeTexture(int side, TextureFormat format, bool mipChain = false) {
    return std::make_shared<Texture2D>(side, side, format, mipChain);
}

TEST(Cache2QTexture2D, CountsRawPixelBytes) {
    Cache2QTexture2D cache(4096);                                     // budgets 1024, 2048, 1024 bytes
    const auto rgba = MakeTexture(16, TextureFormat::RGBA32);         // 1024 bytes
    const auto rgb = MakeTexture(16, TextureFormat::RGB24);           // 768 bytes
    const auto mipped = MakeTexture(16, TextureFormat::Alpha8, true); // 256 + 64 + 16 + 4 + 1
    // The first texture fills In exactly. The other two share Out, at 768 + 341 = 1109 of its 2048
    // bytes.
    cache.Put("https://content/a.jpg", rgba);
    cache.Put("https://content/b.jpg", rgb);
    cache.Put("https://content/c.jpg", mipped);
    EXPECT_EQ(cache.Size(), 1024 + 768 + 341);
    EXPECT_EQ(cache.Size(),
              static_cast<int64_t>(rgba->rawDataSize() + rgb->rawDataSize() + mipped->rawDataSize()));
    const auto state = cache.GetState();
    EXPECT_EQ(state.In, (std::vector<std::string>{"https://content/a.jpg"}));
    EXPECT_EQ(state.Out, (std::vector<std::string>{"https://content/b.jpg", "https://content/c.jpg"}));
    EXPECT_EQ(cache.Get("https://content/a.jpg"), rgba);
}

TEST(Cache2QTexture2D, EvictedTexturesAreLeftToTheirOwners) {
    Cache2QTexture2D cache(4096);
    const auto small = MakeTexture(8, TextureFormat::RGBA32); // 256 bytes
    const auto huge = MakeTexture(32, TextureFormat::RGBA32); // 4096 bytes: more than any queue
    cache.Put("small", small);
    // Its size equals the whole cache's limit, yet it exceeds the 1024 bytes of both In and Hot.
    // It goes to Hot and is evicted at once, while the small one stays in In.
    cache.Put("huge", huge);
    EXPECT_EQ(cache.Get("huge"), nullptr);
    // Eviction must not destroy the texture, since others may still be showing it.
    EXPECT_FALSE(huge->destroyed());
    EXPECT_EQ(huge->rawDataSize(), 4096u);
    EXPECT_EQ(cache.Get("small"), small);
    EXPECT_EQ(cache.Size(), 256);
}

TEST(Cache2QTexture2D, RejectsAMissingTexture) {
    Cache2QTexture2D cache(4096);
    QuiltraTest::ExpectFailure<std::invalid_argument>([&] { cache.Put("none", nullptr); },
                                                      "'value' can't be null.");
    EXPECT_EQ(cache.Size(), 0);
}

} // namespace
