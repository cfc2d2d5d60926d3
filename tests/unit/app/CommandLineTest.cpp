// The command line only describes the run: a table of argument lists and the description or the
// errors they give.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Kestrim::Pazzim::CommandLine;
using Kestrim::Pazzim::RunDescription;

// Feeds argument lists to ParseCommandLine and checks the run description or the errors that come
// back. Parse puts a program name in front of the list, then hands over the strings as an
// argc/argv pair. The insert has to come before the pointers are collected, because it may move
// the strings they point into. The pointers stay valid until Parse returns, since args lives that
// long. The tests go from one full description, through the special modes and the seeded run, to a
// table of bad arguments.
CommandLine Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "quiltra");
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    return Kestrim::Pazzim::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, DescribesTheRun) {
    // Both ways of giving a value are used here: joined with an equals sign for --field, and as
    // the next argument for the others.
    const CommandLine c = Parse({"--headless", "--tablet", "--field=hex34", "--picture", "p.jpg", "--lives",
                                 "--autoplay", "--wrong-moves", "2", "--screenshot", "won.png", "--frames",
                                 "30", "--device-model", "Pixel 9", "--driver-script", "s.jsonl"});
    // The streamed text is evaluated on failure alone, so front() is not called on an empty list.
    ASSERT_TRUE(c.errors.empty()) << c.errors.front();
    const RunDescription& r = c.run;
    EXPECT_TRUE(r.headless);
    // No --size is given, so 768 by 1024 comes from --tablet.
    EXPECT_EQ(r.width, 768);
    EXPECT_EQ(r.height, 1024);
    EXPECT_EQ(r.mode, RunDescription::Mode::Field);
    EXPECT_EQ(r.field.field, "hex34");
    EXPECT_EQ(r.field.picture, "p.jpg");
    EXPECT_TRUE(r.field.lives && r.field.autoplay);
    EXPECT_EQ(r.field.wrongMoves, 2);
    EXPECT_EQ(r.screenshot, "won.png");
    EXPECT_EQ(r.frames, 30);
    EXPECT_EQ(r.device.deviceModel, "Pixel 9");
    // The screen is twice the window each way: 2 * 768 = 1536 and 2 * 1024 = 2048.
    EXPECT_EQ(r.device.screenWidth, 1536) << "a tablet shape is a tablet's screen";
    EXPECT_EQ(r.device.screenHeight, 2048);
    EXPECT_EQ(Parse({"--tablet", "--screen", "1200x1920"}).run.device.screenWidth, 1200)
        << "unless one is given";
    // The list has no --driver: naming a driver script is enough to turn the driver on.
    EXPECT_TRUE(r.driver);
    EXPECT_EQ(r.driverScript, "s.jsonl");
    EXPECT_TRUE(r.Scripted());
    EXPECT_FALSE(Parse({"--headless"}).run.Scripted()) << "nothing to do: a headless run is paced";
}

TEST(CommandLine, TheTourAndTheUiHarness) {
    const CommandLine tour = Parse({"--tour", "/tmp/shots", "--tablet", "--lang", "de"});
    ASSERT_TRUE(tour.errors.empty()) << tour.errors.front();
    EXPECT_EQ(tour.run.mode, RunDescription::Mode::Tour);
    EXPECT_EQ(tour.run.tourDir, "/tmp/shots");
    EXPECT_EQ(tour.run.language, "de");
    EXPECT_TRUE(tour.run.tablet);
    const CommandLine harness = Parse({"--ui-harness", "--driver"});
    EXPECT_EQ(harness.run.mode, RunDescription::Mode::UiHarness);
    EXPECT_TRUE(harness.run.driver);
}

TEST(CommandLine, ASeededRunWithItsClock) {
    const CommandLine c = Parse({"--seed", "42", "--clock", "2027-03-14T10:30:00"});
    ASSERT_TRUE(c.errors.empty()) << c.errors.front();
    // One --seed value has to reach three places: the run, the test adverts and the device
    // identifier.
    EXPECT_EQ(c.run.seed, 42u);
    EXPECT_EQ(c.run.services.testAds.seed, 42u) << "the advert fills too";
    EXPECT_EQ(c.run.device.identifierSeed, 42u) << "and a fresh folder's device identifier";
    ASSERT_TRUE(c.run.clock.has_value());
    EXPECT_EQ(c.run.clock->Hour(), 10);
    EXPECT_EQ(c.run.clock->Minute(), 30);
    const CommandLine unseeded = Parse({"--headless"});
    // 0 stands for an unseeded run, which is why the table of bad arguments has --seed 0 as an
    // error.
    EXPECT_EQ(unseeded.run.seed, 0u);
    EXPECT_FALSE(unseeded.run.clock.has_value());
}

TEST(CommandLine, BadArgumentsAreErrorsNamingTheOption) {
    // The rows cover malformed values, options that need one another, missing values and an
    // unknown option. 2027-02-30 is well formed but no calendar day, so the clock check has to go
    // beyond the text's shape.
    const struct {
        std::vector<std::string> args;
        std::string error; // a part of the one error expected
    } cases[] = {
        {{"--frames", "12abc"}, "--frames takes a whole number"},
        {{"--frames", "-1"}, "--frames takes a whole number"},
        {{"--size", "0x10"}, "--size takes WxH"},
        {{"--field", "square34"}, "--field needs --picture"},
        {{"--picture", "p.jpg"}, "give --field NAME too"},
        {{"--field", "square34", "--picture", "p.jpg", "--wrong-moves", "many"}, "--wrong-moves takes"},
        {{"--screenshot"}, "--screenshot needs a file"},
        {{"--tour"}, "--tour needs a folder"},
        {{"--lang"}, "--lang needs a language code"},
        {{"--launch"}, "unknown option --launch"},
        {{"--seed", "0"}, "--seed takes a whole number from 1"},
        {{"--clock", "2027-02-30T10:00:00"}, "--clock takes a local time"},
        {{"--clock", "noon"}, "--clock takes a local time"},
    };
    for (const auto& c : cases) {
        const CommandLine parsed = Parse(c.args);
        // Stops the test when the count is not one, because the next line reads element 0.
        ASSERT_EQ(parsed.errors.size(), 1u) << c.args.front();
        EXPECT_NE(parsed.errors[0].find(c.error), std::string::npos) << parsed.errors[0];
    }
    EXPECT_TRUE(Parse({"--help"}).help);
}
} // namespace
