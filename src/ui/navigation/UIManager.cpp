/*
 * Holds the widgets the user interface shares and does the work that goes with them: the splash
 * and its progress tween, the debug read-out and cheats button, and the fonts and soft masks of
 * new views. Deserialize fills the references, the fonts and the layout names; OnInstanceAwake
 * offers those names to the gameplay field through a hook that OnInstanceDestroy removes. Update
 * keeps the debug widgets in step with the build kind.
 */
#include "ui/navigation/UIManager.h"

#include "common/Constants.h"
#include "common/MainFlags.h"
#include "common/utils/CommonUtils.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Masks.h"
#include "gameplay/GameplayServices.h"
#include "ui/navigation/ScreenNavigationManager.h"
#include "ui/popups/PopupsManager.h"

#include <cmath>

namespace Kestrim::Pazzim::UI {

void UIManager::Deserialize(Engine::TemplateReader& r) {
    r.Required("splash", splash);
    r.Required("splashProgress", splashProgress);
    r.Required("progressFill", progressFill);
    r.Required("cheatsBtn", cheatsBtn);
    r.Required("fpsGO", fpsGO);
    r.Required("fpsText", fpsText);
    r.Required("topUiPanelPhone", topUiPanelPhone);
    r.Required("topUiPanelIpad", topUiPanelIpad);
    r.Required("mainCanvas", mainCanvas);
    r.Required("eventSystem", eventSystem);
    for (const std::string& name : r.Strings("tMP_FontAssets")) {
        // A font that fails to load is reported and left out, so ReapplyAssets finds no match for
        // texts that use it.
        if (auto font = Engine::Fonts::Font::Load(name))
            tMP_FontAssets.push_back(font);
        else
            r.AssetError("font '" + name + "' of tMP_FontAssets is missing");
    }
    if (r.Has("StartMaskMaterial"))
        StartMaskMaterial = Engine::Material::Named(r.String("StartMaskMaterial"));
    ReadFieldLayouts(r);
}

void UIManager::ReadFieldLayouts(Engine::TemplateReader& r) {
    if (!r.Has("gameplayFieldsPrefabs")) return;
    const nlohmann::json& value = r.values().at("gameplayFieldsPrefabs");
    std::optional<nlohmann::json> document;
    if (value.is_string()) document = Engine::Resources::LoadJson(value.get<std::string>());
    // A string is the path of a document; another value is the data itself. The conditional yields
    // a temporary that the const reference keeps alive, and a document that did not load becomes
    // null JSON, which the check below reports.
    const nlohmann::json& fields = value.is_string() ? (document ? *document : nlohmann::json()) : value;
    const auto list = fields.is_object() ? fields.find("gameplayFields") : fields.end();
    if (!fields.is_object() || list == fields.end() || !list->is_array()) {
        r.AssetError("'gameplayFieldsPrefabs' has no list 'gameplayFields'; no field layout is known");
        return;
    }
    for (const auto& name : *list)
        if (name.is_string()) gameplayFieldsPrefabs.gameplayFields.push_back(name.get<std::string>());
}

void UIManager::OnInstanceAwake() {
    // The field looks its layouts up in this list from now on.
    Gameplay::GameplayServices::LayoutNames = [] {
        // Looked up on each call instead of capturing this, so without an instance the answer is
        // an empty list.
        const UIManager* ui = instance();
        return ui ? ui->gameplayFieldsPrefabs.gameplayFields : std::vector<std::string>();
    };
}

void UIManager::OnInstanceDestroy() {
    Gameplay::GameplayServices::LayoutNames = nullptr;
    splashTween.Kill();
}

void UIManager::SetSplashState(bool state) {
    if (Engine::GameObject* progress = splashProgress.get()) progress->SetActive(state);
}

void UIManager::StartSplashProgress() {
    splashTween.Kill();
    if (Engine::UI::Image* fill = progressFill.get())
        splashTween = Engine::UI::DOFillAmount(fill, 1, SplashProgressSeconds);
}

void UIManager::CloseSplash() {
    Engine::GameObject* view = splash.get();
    if (!view) return;
    // Stopped before the view goes, so that the tween does not keep driving the fill image.
    splashTween.Kill();
    view->SetActive(false);
    Engine::Object::Destroy(view);
    progressFill.reset();
    // The empty reference is what makes a later call return at the first check.
    splash.reset();
}

void UIManager::PrepareDebug() {
    const bool debug = Constants::DEBUG_BUILD;
    if (Engine::GameObject* fps = fpsGO.get()) fps->SetActive(debug);
    Engine::UI::Button* cheats = cheatsBtn.get();
    if (!cheats) return;
    cheats->gameObject()->SetActive(debug);
    // cheatsListener_ is 0 until the listener is added, so a repeated PrepareDebug does not make
    // one click ask for two popups.
    if (!cheatsListener_) cheatsListener_ = cheats->onClick.AddListener([this] { OnCheatsClick(); });
}

void UIManager::OnCheatsClick() {
    PopupsManager* popups = PopupsManager::instance();
    if (!popups) return;
    popups->AddPopup(PopupTypes::CheatsPopup, [](BasePopup* popup) {
        // Shared by the two callbacks below, which run after this setup function has returned.
        auto used = std::make_shared<bool>(false);
        popup->SetCustomActionCallback([used](const std::string&) { *used = true; });
        // The cheats popup is not cached, so this run-time close listener hears OnClose.
        popup->SetCloseCallback([used] {
            // Looked up at closing time, as the screen may have changed since the click. The
            // refresh needs a custom action to have run and this device's packs state to be
            // showing.
            ScreenNavigationManager* navigation = ScreenNavigationManager::instance();
            BaseScreen* screen = navigation ? navigation->GetCurScreen() : nullptr;
            if (*used && screen && screen->currentState == PacksState(MainFlags::IsIPad))
                screen->UpdateFromCheats();
        });
        popup->Show();
    });
}

void UIManager::UnloadBundle(const std::string& name, bool freeObjects) {
    StartCoroutine(Utils::CommonUtils::FreeBundle(name, freeObjects));
}

void UIManager::Update() {
    const bool debug = Constants::DEBUG_BUILD;
    if (Engine::GameObject* fps = fpsGO.get()) fps->SetActive(debug);
    if (Engine::UI::Button* cheats = cheatsBtn.get()) cheats->gameObject()->SetActive(debug);
    if (!debug) return;
    // Each frame moves the average a tenth of the way to the newest time. From 0, with steady
    // frames of 0.02 s, the first value is 0.002, shown as about 500, and the read-out then falls
    // towards 50. The test for a positive value guards the division.
    deltaTime += (Engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    if (Engine::UI::Text* text = fpsText.get(); text && deltaTime > 0)
        text->SetText(std::to_string(static_cast<int>(std::ceil(1.0f / deltaTime))));
}

void UIManager::ReapplyAssets(Engine::GameObject* go) {
    if (!go) return;
    if (const UIManager* ui = instance()) {
        std::vector<Engine::UI::Text*> texts;
        go->GetComponentsInChildren(texts, true);
        for (Engine::UI::Text* text : texts) {
            // Stays null when the text has no font or its name is not in the list, and SetFont is
            // then given null.
            Engine::Fonts::FontPtr match;
            if (const auto current = text->font())
                for (const auto& font : ui->tMP_FontAssets)
                    if (font && font->name() == current->name()) {
                        match = font;
                        break;
                    }
            text->SetFont(match);
        }
    }
    std::vector<Engine::UI::SoftMask*> masks;
    go->GetComponentsInChildren(masks, true);
    std::vector<Engine::GameObject*> holders;
    for (Engine::UI::SoftMask* mask : masks) {
        // The holder is noted first, because the mask cannot be asked for its object once it is
        // destroyed.
        holders.push_back(mask->gameObject());
        Engine::Object::DestroyImmediate(mask);
    }
    for (Engine::GameObject* holder : holders)
        holder->AddComponent<Engine::UI::SoftMask>();
}

} // namespace Kestrim::Pazzim::UI
