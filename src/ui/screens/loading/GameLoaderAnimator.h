#pragma once
// A looping loading decoration: pieces fly one after another from where they start to their
// targets, each fading in as it flies while the one after it fades out, for as long as the view
// exists. Template values: "Pieces" (objects with an Image, in flying order), "Targets" (one per
// piece).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"

#include <vector>

namespace Kestrim::Pazzim::UI::Screens {

class GameLoaderAnimator : public Engine::Behaviour {
public:
    static constexpr float MoveSeconds = 1, FadeSeconds = 0.5f;

    std::vector<Engine::Ref<Engine::UI::Image>> Pieces;
    std::vector<Engine::Ref<Engine::GameObject>> Targets;
    int ActiveTween = 0; // the piece moving now
    std::vector<Engine::Vector3> StartPositions;

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Start() override;

private:
    void Fly(int index); // from its start to its target, fading in; the next one follows
    void OnMoveEnded();
};

} // namespace Kestrim::Pazzim::UI::Screens
