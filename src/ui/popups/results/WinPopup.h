#pragma once
// The short celebration after a won puzzle: the dimming and a shadow fade in, a tick draws itself
// in a bouncing disc, a ribbon swings into place, the title flies in, confetti bursts, and 1.5 s
// later the popup closes itself (its requester's close callback goes on with the win). Not cached:
// the requester's close callback must still be there when it closes.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/popups/BasePopup.h"

namespace Kestrim::Pazzim::UI::Popups {

class WinPopup : public BasePopup {
public:
    static constexpr float ShadowFadeSeconds = 0.5f, CheckFillSeconds = 1.f, BookmarkFadeSeconds = 0.25f,
                           BookmarkTurnSeconds = 0.4f, TitleMoveSeconds = 0.15f, CheckBgStepSeconds = 0.15f,
                           CloseAfterSeconds = 1.5f;
    static constexpr float CheckBgScales[4] = {1.25f, 0.85f, 1.15f, 1.f}; // from 0, one step each
    static constexpr const char* JingleSound = "win_jingle";

    Engine::Ref<Engine::GameObject> titleStart, bookmarkContainer;
    Engine::Ref<Engine::UI::Text> title;
    Engine::Ref<Engine::UI::Image> shadow, checkBg, check, bookmark;
    Engine::Ref<Engine::GameObject> particles1, particles2, particles3;

    void InternalShow() override;
    void Deserialize(Engine::TemplateReader& reader) override;

private:
    Engine::Routine Celebrate();
    void ScaleCheckBg(size_t step);
};

} // namespace Kestrim::Pazzim::UI::Popups
