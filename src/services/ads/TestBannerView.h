#pragma once
// The banner of the test ad network: a strip at the bottom (or top) of the screen on a top-level
// canvas of its own, with its background colour, "Test banner" and the network's name. Tapping
// it counts as a click.
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

#include <functional>

namespace Tamrook::Ads {

class TestBannerView : public Engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Services/TestBanner";

    // Builds the banner hidden, at the bottom (or top) centre; null (logged) when it cannot be built.
    static TestBannerView* Create(bool atTop, std::function<void()> onClicked);

    void SetBackground(Engine::Color color);
    void SetVisible(bool visible);
    bool visible() const;
    void Click();

    TestBannerView();
    void Deserialize(Engine::TemplateReader& reader) override;

private:
    Engine::Ref<Engine::UI::Image> _background;
    std::function<void()> onClicked_;
};

} // namespace Tamrook::Ads
