// The frame-time recorder: percentiles by nearest rank, to the recorder's 10 µs step, the longest
// frame exactly (even past the histogram's top), and a reset.
#include "engine/core/FrameTimes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using namespace Engine;

struct Case {
    const char* name;
    std::vector<double> ms;
    double p50, p99, max;
};

class FrameTimesTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override { FrameTimes::Reset(); }
    void TearDown() override { FrameTimes::Reset(); }
};

TEST_P(FrameTimesTest, ReportsMedianNinetyNinthAndLongest) {
    const Case& c = GetParam();
    for (double ms : c.ms)
        FrameTimes::Record(ms);
    const FrameTimes::Summary s = FrameTimes::Read();
    EXPECT_EQ(s.frames, c.ms.size());
    EXPECT_NEAR(s.p50Ms, c.p50, 0.011);
    EXPECT_NEAR(s.p99Ms, c.p99, 0.011);
    EXPECT_DOUBLE_EQ(s.maxMs, c.max);
    FrameTimes::Reset();
    EXPECT_EQ(FrameTimes::Read().frames, 0u);
    EXPECT_EQ(FrameTimes::Read().p99Ms, 0);
}

std::vector<double> HundredFramesWithOneSpike() {
    std::vector<double> ms(99, 1.0);
    ms.push_back(30.0);
    return ms;
}
// Three spikes in two hundred: the 99th percentile is the second longest.
std::vector<double> TwoHundredFramesWithThreeSpikes() {
    std::vector<double> ms(197, 0.5);
    ms.insert(ms.begin() + 50, 12.0);
    ms.insert(ms.begin() + 120, 12.0);
    ms.push_back(250.0); // past the histogram's top
    return ms;
}
std::vector<double> Ramp() {
    std::vector<double> ms;
    for (int i = 1; i <= 1000; ++i)
        ms.push_back(i * 0.01);
    return ms;
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, FrameTimesTest,
    testing::Values(Case{"one_frame", {2.5}, 2.5, 2.5, 2.5},
                    // The one spike is the top 1 %: the 99th percentile is still an ordinary frame.
                    Case{"one_spike_in_a_hundred", HundredFramesWithOneSpike(), 1.0, 1.0, 30.0},
                    Case{"three_spikes_in_two_hundred", TwoHundredFramesWithThreeSpikes(), 0.5, 12.0, 250.0},
                    Case{"ramp", Ramp(), 5.0, 9.9, 10.0}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
