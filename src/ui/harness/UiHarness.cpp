/*
 * Builds the UI root from its template and brings it up in a fixed order: archive, tablet flag and
 * language, then the root and its managers, then the top panel, splash and navigation. The
 * managers are found through their own instance() calls once the root exists, and the Stage
 * returned only points at them.
 */
#include "ui/harness/UiHarness.h"

#include "common/MainFlags.h"
#include "common/localization/LocalizationManager.h"
#include "common/localization/StringTableService.h"
#include "common/uikit/UiKit.h"
#include "common/utils/CommonUtils.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace Kestrim::Pazzim::UI::Harness {

// Codes are compared exactly, and the position of the match is the index given to SelectLocale.
// The codes passed on the way are collected for the error, which therefore lists them all when
// none matches.
bool SelectLanguage(const std::string& code) {
    auto& service = Tamrook::Localization::StringTableService::Instance();
    service.Initialize();
    const auto& locales = service.AvailableLocales();
    std::string codes;
    for (size_t i = 0; i < locales.size(); ++i) {
        if (locales[i].code == code) {
            service.SelectLocale(static_cast<int>(i));
            return true;
        }
        codes += (i ? ", " : "") + locales[i].code;
    }
    Engine::Debug::LogError("There is no language \"" + code + "\"; the languages are " + codes);
    return false;
}

std::optional<Stage> Build(bool tablet, const std::string& language) {
    Engine::AssetBundle::LoadFromFile(UiKit::Archive);
    MainFlags::IsIPad = tablet;
    if (!Tamrook::Localization::LocalizationManager::instance())
        Engine::GameObject::Create("LocalizationManager")
            ->AddComponent<Tamrook::Localization::LocalizationManager>();
    if (language.empty())
        Tamrook::Localization::StringTableService::Instance().Initialize();
    else if (!SelectLanguage(language))
        return std::nullopt;

    const Engine::TemplatePtr prefab = Engine::Resources::LoadTemplate(RootTemplate);
    Stage stage;
    stage.root = prefab ? prefab->Instantiate() : nullptr;
    stage.ui = UIManager::instance();
    stage.navigation = ScreenNavigationManager::instance();
    stage.popups = PopupsManager::instance();
    if (!stage.root || !stage.ui || !stage.navigation || !stage.popups) {
        Engine::Debug::LogError(std::string("The UI root \"") + RootTemplate +
                                "\" cannot be built with its three managers (see the errors above)");
        return std::nullopt;
    }
    // Leaves on only the top panel whose variant equals the tablet flag: for a phone, variant
    // false is on and true is off. A variant that does not exist is skipped.
    for (bool variant : {false, true})
        if (TopUIPanel* panel = stage.ui->TopPanel(variant))
            panel->gameObject()->SetActive(variant == tablet);
    stage.topPanel = stage.ui->TopPanel(tablet);

    if (Engine::GameObject* splash = stage.ui->splash.get()) splash->SetActive(true);
    stage.ui->SetSplashState(true);
    stage.ui->PrepareDebug();
    stage.ui->StartSplashProgress();

    // The top bar follows the screen state, as start-up's screen listener does.
    const Engine::Ref<TopUIPanel> panel(stage.topPanel);
    // The handler holds Refs and tests both on each change, so it does nothing if either object is
    // gone.
    const Engine::Ref<ScreenNavigationManager> navigation(stage.navigation);
    stage.navigation->OnScreenStateChanged.Add([panel, navigation] {
        if (panel && navigation) panel->ChangeScreenState(navigation->CurrentState);
    });
    // Runs after the handler is added, so a state change made during Initialize already reaches
    // the top bar. The explicit ChangeScreenState below covers the case where no change was
    // announced.
    stage.navigation->Initialize();
    stage.popups->Initialize();
    stage.topPanel->ChangeScreenState(stage.navigation->CurrentState);
    if (Engine::UI::Text* coins = stage.topPanel->coinsLabel.get())
        coins->SetText(Utils::CommonUtils::GetStringNumberFormat(0));
    return stage;
}

} // namespace Kestrim::Pazzim::UI::Harness
