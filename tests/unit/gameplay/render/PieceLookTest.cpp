// Piece looks composed from a non-readable picture that is already on the drawing device, as
// downloaded pictures are: on wide and tall pictures the crop stays the centred part the game asks
// for, and every piece shows its own part of it.
#include "engine/ui/Canvas.h"
#include "gameplay/FieldScene.h"
#include "gameplay/PieceMesh.h"
#include "support/FieldFixture.h"

#include <gtest/gtest.h>

using namespace GameplayTests;

namespace {
struct Shape {
    const char* name;
    int width, height;
    Engine::Rect crop; // the centred 3:4 part, in texels (y up)
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class PieceLooks : public FieldTest, public testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        Engine::Loop::SetBackend(Engine::Platform::CreateHeadless(270, 480));
    }
};

TEST_P(PieceLooks, ShowTheirPartOfTheCroppedPictureComposedFromTheDevice) {
    const Shape& shape = GetParam();
    const Engine::TexturePtr given = PositionPicture(shape.width, shape.height);
    given->Apply(false, true); // non-readable, as the image loader makes pictures
    // Shown before the field starts (a preview, say): its pixels are on the device from then on.
    auto* preview = Engine::GameObject::Create("Preview");
    preview->AddComponent<Engine::UI::Canvas>();
    preview->transform().Stretch();
    Engine::GameObject::Create("Image", preview)->AddComponent<Engine::UI::Image>()->sprite =
        Engine::Sprite::Create(given);
    Frames(1);
    ASSERT_FALSE(given->hasPixels());
    Start("rectv33", false, given);

    auto* image = scene.picture->GetComponent<Engine::UI::Image>();
    ASSERT_TRUE(image && image->sprite);
    const Engine::Rect crop = image->sprite->rect();
    EXPECT_EQ(crop, shape.crop);
    for (auto* p : Pieces()) {
        auto* mesh = p->PieceMeshRenderer.get();
        ASSERT_TRUE(mesh && mesh->look()) << p->name();
        const Engine::Color rect = mesh->sharedMaterial->GetVector("_PictureRect");
        EXPECT_EQ((Engine::Rect{rect.r, rect.g, rect.b, rect.a}), shape.crop) << "the material's crop";

        // The look's centre shows the picture texel under the piece's centre in the crop.
        const Engine::TexturePtr& look = mesh->look();
        const Engine::Color32 centre = look->GetPixel(look->width() / 2, look->height() / 2);
        const auto& t = p->transform();
        const float u = (t.anchorMin.x + t.anchorMax.x) / 2, v = (t.anchorMin.y + t.anchorMax.y) / 2;
        const float x = crop.x + u * crop.width - 0.5f, y = crop.y + v * crop.height - 0.5f;
        EXPECT_NEAR(centre.r, x * 255 / (shape.width - 1), 4) << p->name();
        EXPECT_NEAR(centre.g, y * 255 / (shape.height - 1), 4) << p->name();
        EXPECT_EQ(centre.a, 255) << p->name();
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PieceLooks,
                         testing::Values(Shape{"wide", 640, 240, {230, 0, 180, 240}},
                                         Shape{"tall", 240, 640, {0, 160, 240, 320}},
                                         Shape{"field_shaped", 300, 400, {0, 0, 300, 400}}),
                         [](const testing::TestParamInfo<Shape>& info) { return info.param.name; });
} // namespace
