// Screenshots against references: the development entry's gameplay screen mid-game and after the
// win, and the widget sample (drawn by the earlier renderer, SDL's software renderer). Changes of
// sampling may move single pixels, nothing more.
#include "app/DevField.h"
#include "engine/core/Engine.h"
#include "engine/resources/Template.h"
#include "engine/texture/ImageCodec.h"
#include "platform/Backends.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

Engine::ImageCodec::DecodedImage ReadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = Engine::ImageCodec::Decode(bytes);
    EXPECT_TRUE(decoded.has_value()) << path;
    return decoded ? *decoded : Engine::ImageCodec::DecodedImage{};
}

// Share of channel values further apart than `tolerance`, and the mean difference.
void Compare(const std::string& name, const Engine::ImageCodec::DecodedImage& got,
             const Engine::ImageCodec::DecodedImage& want) {
    ASSERT_EQ(got.width, want.width) << name;
    ASSERT_EQ(got.height, want.height) << name;
    ASSERT_EQ(got.pixels.size(), want.pixels.size()) << name;
    size_t far = 0;
    double total = 0;
    for (size_t i = 0; i < got.pixels.size(); ++i) {
        const int d = std::abs(got.pixels[i] - want.pixels[i]);
        far += d > 24;
        total += d;
    }
    EXPECT_LT(static_cast<double>(far) / got.pixels.size(), 0.01)
        << name << ": channels far from the reference";
    EXPECT_LT(total / got.pixels.size(), 2.0) << name << ": mean difference per channel";
}

class Screenshots : public GameTest {};

TEST_F(Screenshots, MidGameAndWonFieldMatchTheReferences) {
    Engine::Init(Engine::Platform::CreateHeadless(270, 480));
    TestSupport::TempFolder folder;
    Kestrim::Pazzim::RunDescription run;
    run.mode = Kestrim::Pazzim::RunDescription::Mode::Field;
    Kestrim::Pazzim::DevFieldOptions& o = run.field;
    o.field = "square22";
    o.firstLevel = true; // its fixed arrangement: the same field every run
    // The picture the references were drawn with, kept beside them: the test follows the renderer,
    // not the generated pictures, which change with the content.
    const std::string refs = std::string(QUILTRA_TEST_DATA_DIR) + "/screens/";
    o.picture = refs + "square22-picture.jpg";
    o.autoplay = true;
    o.midDrags = 1;
    o.midScreenshot = folder.File("mid.png");
    run.screenshot = folder.File("won.png");
    run.userDataDir = folder.File("user");
    ASSERT_EQ(Kestrim::Pazzim::RunDevField(run), 0);
    Compare("mid-game", ReadPng(o.midScreenshot), ReadPng(refs + "square22-mid.png"));
    Compare("won", ReadPng(run.screenshot), ReadPng(refs + "square22-won.png"));
}

TEST_F(Screenshots, WidgetSampleMatchesTheReference) {
    Engine::Init(Engine::Platform::CreateHeadless(540, 960));
    TestSupport::TempFolder folder;
    const std::string path = std::string(QUILTRA_TEST_DATA_DIR) + "/templates/WidgetSample.json";
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Engine::TemplatePtr sample = Engine::Template::Parse(text, path);
    ASSERT_TRUE(sample);
    sample->Instantiate();
    Frames(30); // as `quiltra --headless --template ... --frames 30 --screenshot` draws it
    ASSERT_TRUE(Engine::Loop::backend()->Screenshot(folder.File("widgets.png")));
    Compare("widget sample", ReadPng(folder.File("widgets.png")),
            ReadPng(std::string(QUILTRA_TEST_DATA_DIR) + "/screens/widget-sample.png"));
}

} // namespace
