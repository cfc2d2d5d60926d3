/*
 * Turns a requested screen state into a visible screen. Goto reuses a live screen that serves the
 * state, or takes the template name from the settings and starts a coroutine that loads it;
 * OnTemplateLoaded then builds the screen and frees the archive. Both ways end in SwitchTo, which
 * changes CurrentState, leaves the old screen and shows the new one. Failures go through Failed,
 * which logs and leaves the current screen in place. Deserialize has to fill the settings and the
 * holder before the first Goto.
 */
#include "ui/navigation/ScreenNavigationManager.h"

#include "common/utils/CommonUtils.h"
#include "common/utils/GameExtensions.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "ui/navigation/UIManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Kestrim::Pazzim::UI {
namespace {
using Utils::CommonUtils;
using Utils::GameExtensions;

std::string Lower(std::string text) {
    // The cast to unsigned char matters: std::tolower is undefined for most negative values, which
    // a plain char can hold.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

// ---- Settings ----

const NavigationPrefabData* ScreenNavigationManager::Settings::Find(MainScreensStates state) const {
    for (const auto& entry : screenPrefabs)
        if (entry.CheckState(state)) return &entry;
    return nullptr;
}

// Only this lookup is lower-cased: an entry "LoadingScreen" gives "loadingscreen" here, while
// GetPrefab asks for "Screens/LoadingScreen".
std::string ScreenNavigationManager::Settings::GetPrefabName(MainScreensStates state) const {
    const NavigationPrefabData* entry = Find(state);
    return entry ? Lower(entry->screenPrefabName) : std::string();
}

Engine::TemplatePtr ScreenNavigationManager::Settings::GetPrefab(MainScreensStates state) const {
    const NavigationPrefabData* entry = Find(state);
    return entry ? Engine::Resources::LoadTemplate("Screens/" + entry->screenPrefabName) : nullptr;
}

std::vector<std::string>
ScreenNavigationManager::Settings::ReplaceMissingTemplates(const std::string& standIn) {
    std::vector<std::string> replaced;
    for (NavigationPrefabData& entry : screenPrefabs) {
        // With an error_code the check does not throw on a file system error, and a path that
        // cannot be examined counts as missing.
        std::error_code ec;
        if (std::filesystem::is_directory(
                Engine::Application::streamingAssetsPath() + "/bundles/" + Lower(entry.screenPrefabName), ec))
            continue;
        replaced.push_back(entry.screenPrefabName);
        entry.screenPrefabName = standIn;
    }
    return replaced;
}

// ---- The manager ----

std::string ScreenNavigationManager::ArchiveAssetPath(const std::string& archive) {
    return "assets/bundles/prefabs/screens/" + archive + ".prefab";
}

void ScreenNavigationManager::Deserialize(Engine::TemplateReader& reader) {
    reader.Required("_screensHolder", _screensHolder);
    const auto& values = reader.values();
    const auto settings = values.find("_settings");
    // A missing '_settings' is accepted and leaves the list empty; one that is present without its
    // list is an error.
    if (settings == values.end()) return;
    const auto prefabs = settings->find("screenPrefabs");
    if (prefabs == settings->end() || !prefabs->is_array()) {
        reader.Error("'_settings' needs a list 'screenPrefabs'");
        return;
    }
    for (const auto& item : *prefabs) {
        NavigationPrefabData entry;
        std::string error;
        entry.screenStates = ReadScreenStates(item.value("screenStates", nlohmann::json()), &error);
        entry.screenPrefabName = item.value("screenPrefabName", "");
        if (!error.empty() || entry.screenPrefabName.empty())
            reader.Error("a 'screenPrefabs' entry needs 'screenStates' and 'screenPrefabName'" +
                         (error.empty() ? std::string() : ": " + error));
        _settings.screenPrefabs.push_back(std::move(entry));
    }
}

std::vector<BaseScreen*> ScreenNavigationManager::navScreens() const {
    std::vector<BaseScreen*> screens;
    for (const auto& s : _navScreens)
        if (BaseScreen* screen = s.get()) screens.push_back(screen);
    return screens;
}

void ScreenNavigationManager::Initialize() {
    if (Engine::GameObject* holder = _screensHolder.get()) GameExtensions::RemoveChildren(holder);
    // The references to the old screens go too, or Goto could pick one of them and SwitchTo could
    // try to leave it.
    _navScreens.clear();
    _prevScreen.reset(); // its object goes with the holder's children
    // Without this, Goto would ignore a request for the state that was current before the reset.
    CurrentState = MainScreensStates::EmptyState;
    isInitialized = true;
}

void ScreenNavigationManager::Goto(MainScreensStates state, const std::string& reason) {
    if (state == CurrentState) return;
    for (const auto& s : _navScreens)
        if (BaseScreen* screen = s.get(); screen && screen->CheckState(state)) return SwitchTo(screen, state);
    // With an entry "LoadingScreen" the archive is "loadingscreen" and the asset asked for is
    // "screens/loadingscreen". The callback below holds its own copies of state and archive,
    // because it can run after this call has returned.
    const std::string archive = _settings.GetPrefabName(state);
    if (archive.empty()) {
        Failed(state, "no entry of the navigation settings serves it (reason \"" + reason + "\")");
        return;
    }
    // The template arrives over frames; CurrentState keeps its value until then.
    StartCoroutine(CommonUtils::LoadAssetBundlePrefab(
        archive, "screens/" + archive,
        [this, state, archive](Engine::TemplatePtr prefab) { OnTemplateLoaded(state, archive, prefab); },
        true));
}

void ScreenNavigationManager::OnTemplateLoaded(MainScreensStates state, const std::string& archive,
                                               Engine::TemplatePtr prefab) {
    if (BaseScreen* screen = Build(state, archive, prefab)) SwitchTo(screen, state);
    // The archive is released; what was built from it stays.
    StartCoroutine(CommonUtils::FreeBundle(archive, false));
}

// The failure checks all come before the screen joins _navScreens, so a view without a controller
// never gets into that list.
BaseScreen* ScreenNavigationManager::Build(MainScreensStates state, const std::string& archive,
                                           const Engine::TemplatePtr& prefab) {
    const std::string where =
        "the template \"" + ArchiveAssetPath(archive) + "\" of the archive \"" + archive + "\"";
    if (!prefab) return Failed(state, where + " is missing or is not a template");
    Engine::GameObject* instance = prefab->Instantiate();
    if (!instance) return Failed(state, where + " cannot be built (the error above names the path)");
    BaseScreen* screen = instance->GetComponent<BaseScreen>();
    if (!screen) {
        // Initialize clears just the holder's children, so an instance that was never placed there
        // has to be destroyed here.
        Engine::Object::DestroyImmediate(instance);
        return Failed(state, where + " has no screen controller (a BaseScreen) on its root");
    }
    UIManager::ReapplyAssets(instance);
    instance->SetName(ToString(state));
    GameExtensions::AddChild(_screensHolder.get(), instance, false);
    _navScreens.emplace_back(screen);
    return screen;
}

void ScreenNavigationManager::SwitchTo(BaseScreen* screen, MainScreensStates state) {
    // Changed first, so that HideScreen, the event's listeners and ShowScreen already see the new
    // state.
    CurrentState = state;
    if (BaseScreen* left = _prevScreen.get()) {
        // Taken from the screen itself, since CurrentState already holds the new value.
        _prevScreenState = left->currentState;
        left->HideScreen();
        if (left->isCached) {
            left->gameObject()->SetActive(false);
        } else {
            // Erased while the reference still resolves to the screen, which the comparison needs.
            std::erase_if(_navScreens, [left](const Engine::Ref<BaseScreen>& s) { return s.get() == left; });
            GameExtensions::RemoveChild(_screensHolder.get(), left->gameObject());
            Engine::Resources::UnloadUnusedAssets();
        }
    }
    screen->gameObject()->SetActive(true);
    screen->currentState = state;
    OnScreenStateChanged.Invoke();
    screen->ShowScreen();
    // Set last: during the event and ShowScreen, GetCurScreen still goes by the reference from
    // before the switch.
    _prevScreen = screen;
}

// Returning null lets Build log the failure and give up in one statement.
BaseScreen* ScreenNavigationManager::Failed(MainScreensStates state, const std::string& why) const {
    Engine::Debug::LogError(std::string("ScreenNavigationManager.Goto(") + ToString(state) + "): " + why +
                            "; the screen stays " + ToString(CurrentState));
    return nullptr;
}

} // namespace Kestrim::Pazzim::UI
