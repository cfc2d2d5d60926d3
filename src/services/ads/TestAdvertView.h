#pragma once
// The full-screen advert of the test ad network: a picture, "Test advert", a countdown and then a
// close button, over everything on a top-level canvas of its own (requesters disable the game's
// main canvas while an advert shows). Tapping the picture counts as a click. Closing after the
// countdown counts as watched to the end; Skip closes it earlier.
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>

namespace Tamrook::Ads {

class TestAdvertView : public Engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Services/TestAdvert";

    struct Handlers {
        std::function<void()> onClicked;
        std::function<void(bool watchedToEnd)> onClosed; // once
    };

    // Builds the view from its template as a root object that survives scene loads; null (and an
    // error logged) when the template cannot be built.
    static TestAdvertView* Open(bool rewarded, float seconds, Handlers handlers);

    void Close(); // the close button: only once the countdown has ended
    void Skip();  // leaves before the end: not watched
    void Click(); // the picture was tapped
    float remaining() const { return remaining_; }
    bool rewarded() const { return rewarded_; }

    TestAdvertView();
    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Update() override;

private:
    void Finish(bool watched);
    void ShowRemaining();

    Engine::Ref<Engine::UI::Image> _picture;
    Engine::Ref<Engine::UI::Text> _countdown;
    Engine::Ref<Engine::UI::Text> _kind;
    Engine::Ref<Engine::GameObject> _closeButton;
    bool rewarded_ = false;
    float remaining_ = 0;
    bool finished_ = false;
    Handlers handlers_;
};

} // namespace Tamrook::Ads
