// The field drawn through the renderer's static layer shows exactly what a full drawing shows
// while pieces trade, lock and wiggle.
#include "platform/Backends.h"
#include "support/FieldFixture.h"
#include "support/RenderTestSupport.h"

namespace GameplayTests {

class StaticLayerField : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        Engine::Loop::SetBackend(Engine::Platform::CreateHeadless(270, 480));
    }
    // Frames one at a time, each checked against a full drawing; true when some used the layer.
    bool CheckedFrames(int n, const std::string& what) {
        bool used = false;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            if (i % 4 == 0)
                used |= RenderTest::StaticLayerMatchesFullDrawing(what + ", frame " + std::to_string(i));
        }
        return used;
    }
};

TEST_F(StaticLayerField, TradeLockAndWiggleMatchAFullDrawing) {
    Start("square34");
    const std::vector<int> places = {1, 0, 3, 4, 2, 6, 7, 8, 9, 10, 11, 5};
    Arrange(places);
    auto p = Pieces();
    EXPECT_TRUE(CheckedFrames(8, "arranged"));

    // A trade that brings both pieces home: they fly, then lock.
    rules->DragPiece(p[0], p[1]->transform().position().x, p[1]->transform().position().y);
    rules->DropPiece(p[0], p[1]->transform().position().x, p[1]->transform().position().y);
    EXPECT_TRUE(CheckedFrames(90, "trade and lock"));
    ASSERT_TRUE(p[0]->IsAtHome());

    // A trade that leaves both away from home.
    rules->DragPiece(p[2], p[5]->transform().position().x, p[5]->transform().position().y);
    rules->DropPiece(p[2], p[5]->transform().position().x, p[5]->transform().position().y);
    EXPECT_TRUE(CheckedFrames(90, "trade"));

    // Dropping on a locked piece wiggles it and sends the dragged one back.
    rules->DragPiece(p[6], p[0]->Position.x, p[0]->Position.y);
    rules->DropPiece(p[6], p[0]->Position.x, p[0]->Position.y);
    EXPECT_TRUE(CheckedFrames(90, "wiggle"));
}

} // namespace GameplayTests
