// The software device's pixel memory comes back for the next picture of about the same size, is
// not spent on much smaller ones, and is kept only up to its bound.
#include "platform/headless/PixelPool.h"

#include <gtest/gtest.h>

using Engine::Platform::PixelPool;

TEST(PixelPool, ReusesBlocksOfAboutTheSizeAskedAndKeepsItsBound) {
    PixelPool pool;
    constexpr size_t kPicture = 480 * 480 * 4;
    auto first = pool.Take(kPicture);
    const uint8_t* memory = first.data();
    pool.Give(std::move(first));
    EXPECT_EQ(pool.keptBytes(), kPicture);

    auto small = pool.Take(kPicture / 2);
    EXPECT_NE(small.data(), memory) << "a block twice the size is not spent on half a picture";
    auto again = pool.Take(kPicture - 4096);
    EXPECT_EQ(again.data(), memory) << "a slightly smaller picture takes the kept block";
    EXPECT_EQ(again.size(), kPicture - 4096);
    EXPECT_EQ(pool.keptBytes(), 0u);

    std::vector<Engine::Platform::Surface::Pixels> held;
    for (int i = 0; i < 12; ++i)
        held.push_back(pool.Take(kPicture));
    for (auto& block : held)
        pool.Give(std::move(block));
    EXPECT_LE(pool.keptBytes(), PixelPool::kMaxBytes);
    EXPECT_GT(pool.keptBytes(), PixelPool::kMaxBytes - kPicture - 16);

    const size_t kept = pool.keptBytes();
    pool.Give(Engine::Platform::Surface::Pixels(1000));
    EXPECT_EQ(pool.keptBytes(), kept) << "small blocks go back to the heap";
}
