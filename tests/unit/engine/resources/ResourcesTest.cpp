// Built-in resources and asset archives read from a data folder made for the test.
#include "engine/resources/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/texture/ImageCodec.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/MainThreadPump.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

using namespace Engine;
using TestSupport::TempFolder;

namespace {
// Every byte is 200, alpha included, so a 64 x 32 image encodes 8192 equal bytes. The string only
// carries the PNG's bytes, zeros among them, which is why it is built from a range and not from a
// C string.
std::string Png(int w, int h) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), 200);
    auto bytes = ImageCodec::EncodePng(w, h, TextureFormat::RGBA32, pixels);
    return std::string(bytes.begin(), bytes.end());
}

class ResourcesTest : public EngineTest {
protected:
    TempFolder data;
    std::string previous;
    TestSupport::LogCapture log;
    // An alias, not a copy: clearing it clears the log's own list. It must stay declared after
    // log, since members are initialized in declaration order.
    std::vector<std::string>& errors = log.errors;
    void SetUp() override {
        EngineTest::SetUp();
        // Saved before the redirect below, so that TearDown can put the process-wide path back.
        previous = Application::streamingAssetsPath();
        Application::SetStreamingAssetsPath(data.Path());
        TempFolder::Write(data.File("Resources/Data/doc.json"), R"({"a": 1})");
        // The text ends where a value should follow, so the parser fails at the end of input.
        TempFolder::Write(data.File("Resources/Data/broken.json"), "{\"a\": ");
        TempFolder::Write(data.File("Resources/Sprites/sheet.png"), Png(64, 32));
        TempFolder::Write(
            data.File("Resources/Sprites/sheet.json"),
            R"({"pixelsPerUnit": 50, "sprites": {"left": {"rect": [0, 0, 32, 32], "border": [4, 4, 4, 4]}}})");
        // The asset's path inside the archive repeats the archive's folder: "masks" holds
        // "assets/bundles/masks/square22.png", while notes.txt sits at its root.
        TempFolder::Write(data.File("bundles/masks/assets/bundles/masks/square22.png"), Png(8, 8));
        TempFolder::Write(data.File("bundles/masks/notes.txt"), "hello");
    }
    void TearDown() override {
        // Archives and cached assets go while the path still points at this test's folder.
        AssetBundle::UnloadAll();
        Resources::UnloadUnusedAssets();
        Application::SetStreamingAssetsPath(previous);
        EngineTest::TearDown();
    }
};
} // namespace

TEST_F(ResourcesTest, DocumentsByPathAndBrokenOnesNamed) {
    auto doc = Resources::LoadJson("Data/doc");
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["a"], 1);
    EXPECT_FALSE(Resources::LoadJson("Data/broken"));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("broken.json"), std::string::npos);
    EXPECT_NE(errors.back().find("at byte"), std::string::npos);
    EXPECT_FALSE(Resources::LoadText("Data/missing"));
    // The last message must now be a new one: if the missing file logged nothing, this would still
    // see the one about broken.json.
    EXPECT_NE(errors.back().find("Data/missing"), std::string::npos);
}

TEST_F(ResourcesTest, HugeNumbersAndSelfIncludingTemplatesFailCleanly) {
    // The number follows JSON's grammar but exceeds the largest double, about 1.8e308.
    TempFolder::Write(data.File("Resources/Data/huge.json"), R"({"a": 1e400})");
    EXPECT_FALSE(Resources::LoadJson("Data/huge"));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("not valid JSON"), std::string::npos) << errors.back();

    // Emptied so that errors[0] below is the first message from the template, not the one about
    // the number.
    errors.clear();
    TempFolder::Write(data.File("Resources/Views/Loop.json"),
                      R"({"name": "L", "children": [{"template": "Views/Loop"}]})");
    // Loading succeeds because the self-reference only fails once Instantiate follows it.
    auto loop = Resources::LoadTemplate("Views/Loop");
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->Instantiate(), nullptr);
    // Destruction takes effect at a frame's end, so one frame runs before the roots are checked
    // for leftovers.
    Frames(1);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("does a template include itself"), std::string::npos) << errors[0];
    EXPECT_TRUE(SceneManager::roots().empty());
}

TEST_F(ResourcesTest, SpritesFromSheetsAndWholeTextures) {
    SpritePtr left = Resources::LoadSprite("Sprites/sheet#left");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->rect().width, 32);
    EXPECT_EQ(left->pixelsPerUnit(), 50);
    EXPECT_EQ(left->border().left, 4);
    // The sprite is 32 wide but its texture is the whole 64-pixel sheet.
    EXPECT_EQ(left->texture()->width(), 64);
    EXPECT_EQ(Resources::LoadSprite("Sprites/sheet#left")->texture(), left->texture())
        << "the sheet is loaded once";
    EXPECT_FALSE(Resources::LoadSprite("Sprites/sheet#right"));
    // The part before the colon names the archive, the rest the path inside it. No sheet
    // description lies beside this picture, so the sprite spans all 8 pixels.
    SpritePtr fromArchive = Resources::LoadSprite("masks:assets/bundles/masks/square22.png");
    ASSERT_TRUE(fromArchive);
    EXPECT_EQ(fromArchive->rect().width, 8);
}

// A screen left and destroyed in the same frame as the unload still holds its pictures then: they
// go at the end of that frame, not at some later unload.
TEST_F(ResourcesTest, TexturesOfObjectsDestroyedInTheUnloadsFrameGoAtItsEnd) {
    struct Holder : Behaviour {
        SpritePtr sprite;
    };
    GameObject* screen = GameObject::Create("Screen");
    screen->AddComponent<Holder>()->sprite = Resources::LoadSprite("Sprites/sheet#left");
    // A weak pointer watches the texture without keeping it alive; a shared one here would make
    // the last check fail.
    std::weak_ptr<Texture2D> texture = screen->GetComponent<Holder>()->sprite->texture();
    Object::Destroy(screen);
    Resources::UnloadUnusedAssets();
    EXPECT_FALSE(texture.expired()) << "the screen is not gone yet";
    Frames(1);
    EXPECT_TRUE(texture.expired());
}

TEST_F(ResourcesTest, ArchivesFindAssetsByPathOrNameLoadOverFramesAndRelease) {
    auto bundle = AssetBundle::LoadFromFile("masks");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(AssetBundle::Loaded("masks"), bundle);
    EXPECT_TRUE(bundle->Contains("assets/bundles/masks/square22.png"));
    EXPECT_TRUE(bundle->Contains("square22")) << "by name alone";
    EXPECT_FALSE(bundle->Contains("hex34"));
    EXPECT_EQ(bundle->LoadText("notes"), "hello");
    EXPECT_FALSE(AssetBundle::LoadFromFile("nope"));

    TexturePtr texture = bundle->LoadTexture("square22");
    ASSERT_TRUE(texture);
    TexturePtr async;
    bool done = false;
    // The callback writes to locals by reference, so the test has to pump until it has run before
    // those go out of scope.
    bundle->LoadTextureAsync("assets/bundles/masks/square22.png", [&](TexturePtr t) {
        async = t;
        done = true;
    });
    EXPECT_FALSE(done) << "an over-frames load never completes inside the call";
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return done; }));
    ASSERT_TRUE(async);
    EXPECT_EQ(async->width(), 8);

    // The test still holds shared pointers to the texture, so the object stays readable and
    // reports itself destroyed.
    bundle->Unload(true);
    EXPECT_TRUE(texture->destroyed()) << "unloading with its objects destroys what it loaded";
    EXPECT_FALSE(AssetBundle::Loaded("masks"));
}
