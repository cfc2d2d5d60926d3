#pragma once
// The real UI root with the shipped popup templates, for tests of the game's own popups: a
// writable data folder of the test's own, the analytics that reach the primary service, and
// helpers that open a popup the way its requesters do and tap its views through the real input.
#include "engine/core/GameObject.h"
#include "support/AnalyticsRecorder.h"
#include "support/TempFolder.h"
#include "support/UiRootFixture.h"
#include "ui/popups/PopupsManager.h"

#include <string>

class ShippedPopupTest : public UiRootTest {
protected:
    TestSupport::TempFolder userData{true};
    TestSupport::AnalyticsRecorder analytics;

    void SetUp() override {
        UiRootTest::SetUp();
        analytics.Install();
    }
    // The UI root with the splash closed, as the first screen leaves it.
    void Build(bool tablet = false) {
        ASSERT_TRUE(BuildRoot(tablet));
        stage.ui->CloseSplash();
        Frames(1);
    }
    // Opens a popup from its archive or the built-in resources, as its requesters do; `configure`
    // runs before Show(). The popup, once it is open.
    template <class T>
    T* Open(Kestrim::Pazzim::UI::PopupTypes type,
            const std::function<void(Kestrim::Pazzim::UI::BasePopup*)>& configure = nullptr) {
        using namespace Kestrim::Pazzim::UI;
        auto show = [configure](BasePopup* popup) {
            if (configure) configure(popup);
            popup->Show();
        };
        if (RequestedThrough(type) == PopupSource::Archive) {
            stage.popups->AddPopup(type, show);
            for (int i = 0; i < 10 && !stage.popups->IsPopupAdded(type); ++i)
                Frames(1);
        } else if (BasePopup* popup = stage.popups->AddPopup(type)) {
            show(popup);
        }
        Frames(2);
        return dynamic_cast<T*>(stage.popups->Peek());
    }
    static Engine::GameObject* Find(Engine::GameObject* root, const std::string& path) {
        Engine::GameObject* found = root ? root->Find(path) : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // A tap on the middle of a view, through the real input queue.
    void TapOn(Engine::GameObject* view) {
        ASSERT_NE(view, nullptr);
        Tap(view->transform().worldRect().center());
        Frames(1);
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : analytics.events())
            n += e.name == event;
        return n;
    }
};
