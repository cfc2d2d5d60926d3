// The ask-name popup with its shipped template and a tournament service double behind the real
// tournaments manager: the name rules, the preloader and closing whatever the service answers.
#include "ui/popups/settings/AskNamePopup.h"
#include "ShippedPopupFixture.h"
#include "player/tournaments/TournamentsManager.h"
#include "support/FakeTournamentService.h"

namespace {
using Kestrim::Pazzim::UI::PopupTypes;
using Kestrim::Pazzim::UI::Popups::AskNamePopup;

// Every test starts with the popup open and a recording service behind the manager, so what the
// popup sends can be read from fake->requests.
class AskName : public ShippedPopupTest {
protected:
    std::shared_ptr<TestSupport::FakeTournamentService> fake =
        std::make_shared<TestSupport::FakeTournamentService>();
    AskNamePopup* ask = nullptr;
    int closes = 0;

    void SetUp() override {
        ShippedPopupTest::SetUp();
        // The service is set before the popup opens, so no request can reach the manager without
        // the double behind it.
        Engine::GameObject::Create("TournamentsManager")
            ->AddComponent<Tamrook::Tournaments::TournamentsManager>()
            ->SetService(fake);
        Build();
        ask = Open<AskNamePopup>(PopupTypes::AskNamePopup, [this](Kestrim::Pazzim::UI::BasePopup* p) {
            // Counts closings of this first popup only; popups that tests open later do not carry
            // the callback.
            p->SetCloseCallback([this] { ++closes; });
        });
        ASSERT_NE(ask, nullptr);
    }
};

TEST_F(AskName, OnShowItReportsItselfAndTheChangeButtonWaitsForAName) {
    EXPECT_EQ(analytics.Last("show_interface")["interface"], "ask_name");
    EXPECT_EQ(analytics.Last("pop_up")["show_reason"], "tournament_registration");
    EXPECT_FALSE(ask->changeButton->interactable());
    ask->inputField->SetText("A");
    EXPECT_TRUE(ask->changeButton->interactable());
    ask->inputField->SetText("");
    EXPECT_FALSE(ask->changeButton->interactable());
}

TEST_F(AskName, AnEmptyOrBlankNameIsRefused) {
    // The last text is made of an ideographic space, a no-break space and a plain one. The first
    // two take several bytes in UTF-8, so a check for ASCII blanks alone would let it through.
    for (const char* text : {"", "   ", "\u3000\u00a0 "}) {
        ask->inputField->SetText(text);
        EXPECT_FALSE(ask->changeButton->interactable()) << '"' << text << '"';
        // Called directly, as the disabled button would block a tap: the handler has to refuse a
        // blank name by itself.
        ask->Change();
    }
    EXPECT_TRUE(fake->requests.empty());
    EXPECT_TRUE(stage.popups->IsPopupAdded(PopupTypes::AskNamePopup));
    EXPECT_FALSE(stage.popups->IsGamePreloaderShowing());
}

TEST_F(AskName, TheNameIsTrimmedAndCutToItsLimitInCharacters) {
    EXPECT_EQ(AskNamePopup::NameOf("  Anna \t"), "Anna");
    // The limit counts characters, not bytes: the 20 kept here are 18 Cyrillic letters of two
    // bytes each, a space and a hyphen, 38 bytes in all. A cut at 20 bytes would keep little more
    // than half of them.
    EXPECT_EQ(AskNamePopup::NameOf("Зоя Иванова-Петровская-Сидоренко"), "Зоя Иванова-Петровск");
    EXPECT_EQ(AskNamePopup::NameOf(std::string(5000, 'x')), std::string(AskNamePopup::MaxNameLength, 'x'));
    ask->inputField->SetText(std::string(300, 'q') + "\n\x01");
    EXPECT_EQ(ask->inputField->text(), std::string(AskNamePopup::MaxNameLength, 'q'))
        << "the entry keeps no more, and no control characters";
}

TEST_F(AskName, AChangeGoesThroughTheTournamentsManagerAndClosesWhateverTheAnswer) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the service fails" : "the service renames");
        if (fails) {
            fake->failure = "error: no connection";
            // The first round closed the popup from SetUp, so the failing round opens another. It
            // gets no close callback, which is why the count at the end is still 1.
            ask = Open<AskNamePopup>(PopupTypes::AskNamePopup);
            ASSERT_NE(ask, nullptr);
        }
        // Emptied for each round, so the comparison below proves exactly one request with the
        // trimmed name.
        fake->requests.clear();
        ask->inputField->SetText("  Quilter  ");
        TapOn(ask->changeButton->gameObject());
        EXPECT_EQ(fake->requests, std::vector<std::string>{"name:Quilter"});
        EXPECT_FALSE(stage.popups->IsGamePreloaderShowing());
        EXPECT_FALSE(stage.popups->IsPopupAdded(PopupTypes::AskNamePopup));
    }
    EXPECT_EQ(closes, 1) << "the requester's close callback ran for its popup";
}

TEST_F(AskName, ASecondTapWhileTheServiceIsAskedSendsNothingMore) {
    // A service that answers later: the request stays open while the player taps again.
    struct Later : TestSupport::FakeTournamentService {
        // Holding the callback keeps the request open until the test answers it. The base double
        // cannot show this, since its answer is already in when the tap returns.
        Tamrook::Tournaments::ServiceCallback held;
        void ChangeName(const std::string&, const std::string& name,
                        Tamrook::Tournaments::ServiceCallback done) override {
            requests.push_back("name:" + name);
            held = std::move(done);
        }
    };
    auto later = std::make_shared<Later>();
    // Swapped while the popup is already open; this works because the popup reaches the service
    // through the manager when the name is changed.
    Tamrook::Tournaments::TournamentsManager::instance()->SetService(later);
    ask->inputField->SetText("Quilter");
    TapOn(ask->changeButton->gameObject());
    EXPECT_TRUE(stage.popups->IsGamePreloaderShowing());
    // Repeats the button's handler directly, so a second request has to be stopped by the popup
    // and not merely by the preloader lying over the button.
    ask->Change();
    EXPECT_EQ(later->requests.size(), 1u);
    // Answers the open request with success and an empty object; only now may the preloader and
    // the popup go away.
    later->held(true, nlohmann::ordered_json::object());
    EXPECT_FALSE(stage.popups->IsGamePreloaderShowing());
    EXPECT_FALSE(stage.popups->IsPopupAdded(PopupTypes::AskNamePopup));
}

} // namespace
