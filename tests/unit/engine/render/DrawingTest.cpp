// What the headless back end draws: colours where graphics are, textures changed at run time,
// masks, text in several scripts, and templates naming missing fonts and sprites.
#include "engine/resources/Template.h"
#include "engine/ui/Masks.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"
#include "support/UiFixture.h"

#include <sstream>

using namespace Engine;
using namespace Engine::UI;
using RenderTest::Near;
using RenderTest::Shot;

namespace {
const Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};
TexturePtr Solid(int w, int h, Color32 c) {
    auto t = std::make_shared<Texture2D>(w, h);
    t->SetPixels32(std::vector<Color32>(static_cast<size_t>(w) * h, c));
    t->Apply();
    return t;
}
// Pixels in a canvas rectangle that differ from the background colour.
int Inked(const RenderTest::Pixels& p, Rect canvas, Color32 background) {
    // Samples every second unit in both directions. At half a pixel a unit that is one sample per
    // screen pixel, so the result is roughly a number of pixels. The tolerance of 40 leaves out
    // the faint edges of glyphs.
    int n = 0;
    for (float y = canvas.yMin(); y < canvas.yMax(); y += 2)
        for (float x = canvas.xMin(); x < canvas.xMax(); x += 2)
            n += !Near(p.AtCanvas({x, y}), background, 40);
    return n;
}
} // namespace

// Gives each test a new canvas of 1080 by 1920 units, y upwards, with a black image on it. Where
// nothing else is drawn a point reads as opaque black, which the tests take as the sign that
// something is clipped or masked away.
class Drawing : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        auto* bg = canvas->AddComponent<Image>();
        bg->color = Color::black();
    }
    GameObject* canvas = nullptr;
};

TEST_F(Drawing, ImagesAppearWhereTheyAreWithTheirColourAndAlpha) {
    // Position is the centre, counted from the parent's lower left corner: Red covers x from 100
    // to 300 and Half from 600 to 800, so the point at x 400 lies between them.
    MakeImage(canvas, "Red", {200, 300}, {200, 200})->color = {1, 0, 0, 1};
    Image* half = MakeImage(canvas, "Half", {700, 300}, {200, 200});
    half->color = {0, 0, 1, 1};
    // The group's alpha multiplies the image's own: blue 255 at 0.5 over black is 127.5, hence 128
    // with some tolerance below.
    half->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Frames(1);
    const auto p = Shot();
    EXPECT_EQ(p.image.width, 540);
    EXPECT_TRUE(Near(p.AtCanvas({200, 300}), kRed));
    EXPECT_TRUE(Near(p.AtCanvas({400, 300}), {0, 0, 0, 255})) << "outside the image: background";
    EXPECT_TRUE(Near(p.AtCanvas({700, 300}), {0, 0, 128, 255}, 8)) << "half alpha over black";
}

TEST_F(Drawing, ChangingATexturesPixelsAndApplyingShowsOnTheNextFrame) {
    // The way the field shows pieces: a picture composed at run time drawn through an Image.
    TexturePtr tex = Solid(8, 8, kRed);
    MakeImage(canvas, "Piece", {540, 960}, {400, 400})->sprite = Sprite::Create(tex);
    auto* raw = GameObject::Create("Raw", canvas)->AddComponent<RawImage>();
    raw->transform().sizeDelta = {100, 100};
    // The anchors are left at the parent's centre, so this is (540, 960) plus (0, 500): the point
    // (540, 1460) read at the end, clear of the piece, which ends at y 1160.
    raw->transform().anchoredPosition = {0, 500};
    raw->texture = tex;
    Frames(1);
    EXPECT_TRUE(Near(Shot().AtCanvas({540, 960}), kRed));
    // The red pixels have already been drawn once, so green can show only if Apply makes the
    // renderer take the texture again. The Image and the RawImage share the texture and must both
    // follow.
    tex->SetPixels32(std::vector<Color32>(64, kGreen));
    tex->Apply();
    Frames(1);
    const auto p = Shot();
    EXPECT_TRUE(Near(p.AtCanvas({540, 960}), kGreen));
    EXPECT_TRUE(Near(p.AtCanvas({540, 1460}), kGreen));
}

TEST_F(Drawing, ClipAndSoftMaskHideWhatLiesOutside) {
    GameObject* clip = MakeImage(canvas, "Clip", {300, 300}, {200, 200})->gameObject();
    clip->GetComponent<Image>()->color = {0, 0, 1, 1};
    clip->AddComponent<RectMask2D>();
    // Placed from the clip's lower left corner at (200, 200), so its centre is (300, 300) and it
    // would reach from x 0 to 600. The clip ends at x 400, which leaves the point (500, 300)
    // inside the image but outside the clip.
    MakeImage(clip, "Wide", {100, 100}, {600, 100})->color = {1, 0, 0, 1};

    // A disc-shaped mask over a green square.
    auto disc = std::make_shared<Texture2D>(64, 64);
    // A disc of radius 30 pixels (900 is 30 squared) around the middle of the texture, 31.5.
    // Stretched from 64 pixels to 400 units, the radius becomes 187.5 units. The corner point
    // checked below is 180 units off the centre both ways, about 255 in all: outside the disc, yet
    // still inside the green square.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            disc->SetPixel(x, y,
                           {255, 255, 255,
                            static_cast<uint8_t>(
                                (x - 31.5f) * (x - 31.5f) + (y - 31.5f) * (y - 31.5f) < 900 ? 255 : 0)});
    disc->Apply();
    GameObject* soft = GameObject::Create("Soft", canvas);
    soft->transform().anchorMin = soft->transform().anchorMax = {0, 0};
    soft->transform().anchoredPosition = {700, 1200};
    soft->transform().sizeDelta = {400, 400};
    soft->AddComponent<SoftMask>()->texture = disc;
    MakeImage(soft, "Green", {200, 200}, {400, 400})->color = {0, 1, 0, 1};
    Frames(2);
    const auto p = Shot();
    EXPECT_TRUE(Near(p.AtCanvas({300, 300}), kRed)) << "inside the clip";
    EXPECT_TRUE(Near(p.AtCanvas({500, 300}), {0, 0, 0, 255})) << "the wide image is cut at the clip";
    EXPECT_TRUE(Near(p.AtCanvas({700, 1200}), kGreen)) << "inside the disc";
    EXPECT_TRUE(Near(p.AtCanvas({520, 1020}), {0, 0, 0, 255})) << "in the mask's transparent corner";
}

TEST_F(Drawing, MaterialMaskTextureShowsTheImageThroughIt) {
    // The start popup's masked preview: the mask picture goes into the image's material.
    auto mask = std::make_shared<Texture2D>(2, 1);
    mask->SetPixel(0, 0, {255, 255, 255, 255});
    mask->SetPixel(1, 0, {255, 255, 255, 0});
    mask->Apply();
    // Covers x from 340 to 740, so each of the two mask pixels is spread over 200 units. The
    // points at 440 and 640 are the middles of those halves, away from the seam at 540 where
    // filtering may blend them.
    Image* preview = MakeImage(canvas, "Preview", {540, 960}, {400, 200});
    preview->color = {1, 0, 0, 1};
    preview->material = std::make_shared<Material>("StartMask");
    // There is no mask component here: the texture under this name in the material is all that
    // cuts the image.
    preview->material->SetTexture("_MaskTex", mask);
    Frames(1);
    const auto p = Shot();
    EXPECT_TRUE(Near(p.AtCanvas({440, 960}), kRed)) << "left half: opaque mask";
    EXPECT_TRUE(Near(p.AtCanvas({640, 960}), {0, 0, 0, 255})) << "right half: transparent mask";
}

TEST_F(Drawing, SpriteRendererShowsOnlyInsideOrOutsideItsMasks) {
    auto quad = [&](const char* name, Vector2 at, float size) {
        GameObject* o = GameObject::Create(name, canvas);
        o->transform().anchorMin = o->transform().anchorMax = {0, 0};
        o->transform().anchoredPosition = at;
        o->transform().sizeDelta = {size, size};
        return o;
    };
    auto* mask = quad("Mask", {540, 960}, 200)->AddComponent<SpriteMask>();
    mask->sprite = Sprite::Create(Solid(4, 4, {255, 255, 255, 255}));
    auto* inside = quad("Inside", {540, 960}, 600)->AddComponent<SpriteRenderer>();
    inside->sprite = Sprite::Create(Solid(4, 4, kRed));
    inside->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    auto* outside = quad("Outside", {540, 960}, 600)->AddComponent<SpriteRenderer>();
    outside->sprite = Sprite::Create(Solid(4, 4, kBlue));
    outside->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    // Drawn above the red square of the same size, so red at the centre proves that blue is really
    // cut out there. The mask reaches from x 440 to 640 and both squares from 240 to 840: x 780 is
    // outside the mask but inside the squares, and x 900 is outside everything.
    outside->sortingOrder = 1;
    Frames(1);
    const auto p = Shot();
    EXPECT_TRUE(Near(p.AtCanvas({540, 960}), kRed));
    EXPECT_TRUE(Near(p.AtCanvas({780, 960}), kBlue));
    EXPECT_TRUE(Near(p.AtCanvas({900, 960}), {0, 0, 0, 255}));
}

TEST_F(Drawing, TextDrawsLatinCyrillicAndChineseAndReusesItsLayout) {
    const char* lines[] = {"Puzzle", "Пазл", "拼图"};
    std::vector<Text*> texts;
    for (int i = 0; i < 3; ++i) {
        auto* o = GameObject::Create(std::string("T") + std::to_string(i), canvas);
        o->transform().anchorMin = o->transform().anchorMax = {0, 0};
        // Centres at y 400, 800 and 1200. With boxes of 800 by 200 the lower left corners are
        // (140, 300 + 400 * i), where Inked starts below.
        o->transform().anchoredPosition = {540, 400.f + i * 400};
        o->transform().sizeDelta = {800, 200};
        auto* t = o->AddComponent<Text>();
        t->SetText(lines[i]);
        t->fontSize = 120;
        t->alignment = TextAnchor::MiddleCenter;
        texts.push_back(t);
    }
    Frames(1);
    const auto p = Shot();
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(Inked(p, {140, 300.f + i * 400, 800, 200}, {0, 0, 0, 255}), 150) << lines[i];

    // Font size 120 at half a pixel a unit gives 60 pixel glyphs, so this is the cache the three
    // labels draw from.
    auto& glyphs = Fonts::Font::Default()->AtPixelSize(60);
    const uint64_t rendered = glyphs.renders();
    Frames(5);
    EXPECT_EQ(glyphs.renders(), rendered) << "glyphs come from the cache once rendered";
    EXPECT_EQ(texts[0]->layoutsComputed(), 1u) << "an unchanged label keeps its layout";
    texts[0]->SetText("Puzzles");
    Frames(1);
    EXPECT_EQ(texts[0]->layoutsComputed(), 2u);
}

// Best fit picks the largest size at which the text fits, as trying every size from the largest
// down finds it: one line and wrapped, short and long texts, roomy and tight boxes.
TEST_F(Drawing, BestFitFindsTheLargestSizeThatFits) {
    Fonts::Font& font = *Fonts::Font::Default();
    const char* texts[] = {"OK", "Settings", "Unlock for 800 coins", "Nutzungsbedingungen",
                           "A rather long line of text that has to wrap over a few lines"};
    const Vector2 boxes[] = {{300, 100}, {120, 60}, {600, 50}, {200, 300}, {90, 400}};
    auto measure = [&](const std::string& text, float size, const Rect& rect, bool wrap) {
        Fonts::LayoutSettings s;
        // Truncation is off so that the size measured is that of the whole text and not of the
        // part that fits the box.
        s.pixelsPerUnit = 0.5f, s.wrap = wrap, s.truncate = false, s.fontSize = size;
        return Fonts::LayOut(font, Fonts::DecodeUtf8(text), rect, s).preferredSize;
    };
    for (const char* text : texts)
        for (const Vector2 box : boxes)
            for (const bool wrap : {false, true}) {
                const Rect rect{0, 0, box.x, box.y};
                // Fits: as high as the box and, on one line, as wide; wrapped, no word wider than
                // a line (it would be broken inside).
                auto fits = [&](int size) {
                    const Vector2 all = measure(text, static_cast<float>(size), rect, wrap);
                    if (all.y > box.y + 0.01f || (!wrap && all.x > box.x + 0.01f)) return false;
                    if (!wrap) return true;
                    // The height alone would accept a word broken over several lines, for instance
                    // the long one in the box of 90 by 400. So each word is also measured by
                    // itself, unwrapped.
                    std::istringstream words(text);
                    for (std::string word; words >> word;)
                        if (measure(word, static_cast<float>(size), rect, false).x > box.x + 0.01f)
                            return false;
                    return true;
                };
                // Stays at the minimum if no size from 80 down to 11 fits: best fit goes no
                // smaller than minSize, even when the text is still too big at 10.
                int largest = 10;
                for (int size = 80; size > 10; --size)
                    if (fits(size)) {
                        largest = size;
                        break;
                    }
                Fonts::LayoutSettings s;
                s.pixelsPerUnit = 0.5f, s.wrap = wrap, s.bestFit = true, s.minSize = 10, s.maxSize = 80;
                EXPECT_EQ(Fonts::LayOut(font, Fonts::DecodeUtf8(text), rect, s).fontSize, largest)
                    << "'" << text << "' in " << box.x << " x " << box.y << (wrap ? ", wrapped" : "");
            }
}

TEST_F(Drawing, BestFitShrinksTextUntilItFitsAndWrappingBreaksLines) {
    Fonts::Font& font = *Fonts::Font::Default();
    // The default font is shared with other tests and may have glyphs already, so only the
    // increase counts. Starting at 0 makes the index equal to the pixel size, and 40 is the
    // largest size tried, 80, at half a pixel a unit.
    std::vector<uint64_t> rendered; // by pixel size, before
    for (int pixels = 0; pixels <= 40; ++pixels)
        rendered.push_back(font.AtPixelSize(pixels).renders());
    auto* o = GameObject::Create("Label", canvas);
    o->transform().sizeDelta = {300, 100};
    auto* t = o->AddComponent<Text>();
    t->SetText("A rather long line of text");
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 80;
    // No frame is drawn in this test: CurrentLayout itself works out the layout and renders the
    // glyphs of the size it chose.
    EXPECT_LT(t->CurrentLayout().fontSize, 80);
    EXPECT_GE(t->CurrentLayout().fontSize, 10);
    EXPECT_LE(t->CurrentLayout().preferredSize.y, 100.5f);

    // The sizes tried on the way are measured, not rendered: only the size shown has glyphs.
    const int shown =
        static_cast<int>(std::lround(t->CurrentLayout().fontSize * 0.5f)); // half a pixel a unit
    for (int pixels = 5; pixels <= 40; ++pixels)
        EXPECT_TRUE(pixels == shown || font.AtPixelSize(pixels).renders() == rendered[pixels])
            << "glyphs rendered at " << pixels << " px";
    EXPECT_GT(font.AtPixelSize(shown).renders(), rendered[shown]);

    o->transform().sizeDelta = {300, 400}; // room for the word in pieces at a large size
    t->SetText("Nutzungsbedingungen");
    EXPECT_EQ(t->CurrentLayout().lineCount, 1) << "best fit shrinks a long word rather than break it";
    EXPECT_LE(t->CurrentLayout().preferredSize.x, 300.5f);

    o->transform().sizeDelta = {300, 100};
    t->SetText("A rather long line of text");
    t->resizeTextForBestFit = false;
    t->fontSize = 40;
    EXPECT_GT(t->CurrentLayout().lineCount, 1) << "wraps inside 300 units";
    // Nothing is drawn between these changes and the reads, so CurrentLayout has to notice each
    // change on its own. With Overflow the line runs past the box instead of wrapping.
    t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_EQ(t->CurrentLayout().lineCount, 1);
    EXPECT_GT(t->preferredWidth(), 300);
}

TEST_F(Drawing, MissingFontAndSpriteAreNamedAndTheRestStillDraws) {
    // Set up before the parse, so it catches the errors whether Parse or Instantiate reports the
    // names.
    TestSupport::LogCapture log;
    // The root stretches over the canvas and its children count from the centre, (540, 960). The
    // label is therefore centred at y 1360, which gives the rectangle from (140, 1260) checked for
    // ink, and the red square at y 560.
    const char* doc = R"({ "name": "Broken", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
      "children": [
        { "name": "Label", "rect": {"sizeDelta": [800, 200], "anchoredPosition": [0, 400]},
          "components": [ { "type": "Text", "text": "Still here", "font": "NoSuchFont", "fontSize": 100 } ] },
        { "name": "Icon", "rect": {"sizeDelta": [200, 200]},
          "components": [ { "type": "Image", "sprite": "Sprites/nothing#Nope", "color": "#00FF00" } ] },
        { "name": "Red", "rect": {"sizeDelta": [200, 200], "anchoredPosition": [0, -400]},
          "components": [ { "type": "Image", "color": "#FF0000" } ] } ] })";
    auto tmpl = Template::Parse(doc, "Broken.json");
    ASSERT_TRUE(tmpl);
    GameObject* root = tmpl->Instantiate(canvas);
    ASSERT_NE(root, nullptr) << "a missing font or sprite does not stop the template";
    auto named = [&](const std::string& what) {
        return std::any_of(log.errors.begin(), log.errors.end(),
                           [&](const std::string& e) { return e.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(named("NoSuchFont"));
    EXPECT_TRUE(named("Sprites/nothing#Nope"));
    Frames(1);
    const auto p = Shot();
    EXPECT_TRUE(Near(p.AtCanvas({540, 560}), kRed));
    EXPECT_GT(Inked(p, {140, 1260, 800, 200}, {0, 0, 0, 255}), 100) << "the label draws with the UI font";
}
