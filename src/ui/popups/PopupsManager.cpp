/*
 * Hands out popups by type, reusing a live one from _cachedPopups or building one from a template
 * through Adopt. A request leaves the popup inactive and listens to its OnShow; showing it then
 * leads to OnPopupShow, which counts it, moves the dimming background under it and signals the
 * change. ClosePopup deactivates or destroys the popup, lowers the count and passes the background
 * to the next popup or hides it. The preloader has its own flag and timer but borrows the
 * background when there is no loader view.
 */
#include "ui/popups/PopupsManager.h"

#include "common/localization/LocalizationManager.h"
#include "common/utils/CommonUtils.h"
#include "common/utils/GameExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "ui/navigation/UIManager.h"

#include <algorithm>

namespace Kestrim::Pazzim::UI {
namespace {
using Utils::CommonUtils;

bool IsOpen(const BasePopup* popup) {
    return popup && popup->gameObject()->activeSelf();
}
} // namespace

void PopupsManager::Deserialize(Engine::TemplateReader& r) {
    r.Required("popupsHolder", popupsHolder);
    r.Required("backgroundImage", backgroundImage);
    r.Ref("loader", loader);
}

void PopupsManager::Initialize() {
    // Only the references are dropped; the popup objects themselves are not destroyed here.
    _cachedPopups.clear();
    _popupIndex = 0;
    if (Engine::UI::Image* background = backgroundImage.get()) {
        // The image component stays enabled from now on; showing and hiding go through its
        // object's active flag.
        background->SetEnabled(true);
        background->gameObject()->SetActive(false);
    }
    isInitialized = true;
}

std::vector<BasePopup*> PopupsManager::CachedPopups() const {
    std::vector<BasePopup*> popups;
    // A popup destroyed elsewhere leaves a dead reference in the list, which is skipped here, so
    // the lookups built on this see live popups only.
    for (const auto& p : _cachedPopups)
        if (BasePopup* popup = p.get()) popups.push_back(popup);
    return popups;
}

BasePopup* PopupsManager::Find(PopupTypes type) const {
    for (BasePopup* popup : CachedPopups())
        if (popup->popupType == type) return popup;
    return nullptr;
}

// ---- Requests ----

void PopupsManager::AddPopup(PopupTypes type, PopupCallback callback) {
    if (BasePopup* cached = Find(type)) {
        // Show() does nothing on an active popup, so one that is still open must be deactivated
        // before it can be shown again.
        cached->gameObject()->SetActive(false);
        cached->OnShow.AddListener(this, &PopupsManager::OnPopupShow);
        if (callback) callback(cached);
        return;
    }
    const std::string archive = ArchiveName(type);
    // The template arrives in a later frame, so the callback moves into the lambda and outlives
    // this call.
    StartCoroutine(CommonUtils::LoadAssetBundlePrefab(
        archive, "popups/" + archive,
        [this, type, callback = std::move(callback)](Engine::TemplatePtr prefab) {
            OnArchiveTemplate(type, prefab, callback);
        },
        true));
}

void PopupsManager::OnArchiveTemplate(PopupTypes type, const Engine::TemplatePtr& prefab,
                                      const PopupCallback& callback) {
    const std::string archive = ArchiveName(type);
    const std::string where =
        "the template \"" + ArchiveAssetPath(type) + "\" of the archive \"" + archive + "\"";
    Engine::GameObject* instance = prefab ? prefab->Instantiate() : nullptr;
    if (!prefab) {
        Engine::Debug::LogError(std::string("PopupsManager.AddPopup(") + ToString(type) + "): " + where +
                                " is missing or is not a template; nothing is shown");
    } else if (!instance) {
        Engine::Debug::LogError(std::string("PopupsManager.AddPopup(") + ToString(type) + "): " + where +
                                " cannot be built (the error above names the path); nothing is shown");
    } else {
        UIManager::ReapplyAssets(instance);
        if (instance->activeSelf()) {
            // Show() does nothing for an active popup: templates must have an inactive root.
            Engine::Debug::LogError(where + ": a popup template needs an inactive root");
            instance->SetActive(false);
        }
        if (BasePopup* popup = Adopt(instance, type, where)) {
            popup->OnShow.AddListener(this, &PopupsManager::OnPopupShow);
            if (callback) callback(popup);
        }
    }
    // The bundle is released whenever a template was loaded, also when building or adopting it
    // failed, and only after the callback has run.
    if (prefab) StartCoroutine(CommonUtils::FreeBundle(archive, false));
}

BasePopup* PopupsManager::AddPopup(PopupTypes type) {
    BasePopup* popup = Find(type);
    if (!popup) {
        const std::string path = ResourcePath(type);
        const std::string where = "the built-in template \"" + path + "\"";
        const Engine::TemplatePtr prefab = Engine::Resources::LoadTemplate(path);
        Engine::GameObject* instance = prefab ? prefab->Instantiate() : nullptr;
        if (!instance) {
            Engine::Debug::LogError(std::string("PopupsManager.AddPopup(") + ToString(type) + "): " + where +
                                    (prefab ? " cannot be built (the error above names the path)"
                                            : " is missing or is not a template") +
                                    "; nothing is shown");
            return nullptr;
        }
        popup = Adopt(instance, type, where);
        if (!popup) return nullptr;
    }
    // Covers both a reused popup that may still be open and a new instance whose template root was
    // active.
    popup->gameObject()->SetActive(false);
    popup->OnShow.AddListener(this, &PopupsManager::OnPopupShow);
    return popup;
}

// Takes over a new instance: on success it hangs under the holder and is in the cache, on failure
// it is already destroyed, so callers must not touch it after a null result.
BasePopup* PopupsManager::Adopt(Engine::GameObject* instance, PopupTypes type, const std::string& where) {
    BasePopup* popup = instance->GetComponent<BasePopup>();
    if (!popup) {
        Engine::Object::DestroyImmediate(instance);
        Engine::Debug::LogError(std::string("PopupsManager.AddPopup(") + ToString(type) + "): " + where +
                                " has no popup controller (a BasePopup) on its root; nothing is shown");
        return nullptr;
    }
    Utils::GameExtensions::AddChild(popupsHolder.get(), instance, false);
    instance->transform().localScale = {1, 1, 1};
    instance->SetName(ToString(type));
    // Find compares this field. A controller left at its default would be found as
    // BadConnectionPopup, whatever it was created as.
    popup->popupType = type;
    _cachedPopups.emplace_back(popup);
    return popup;
}

// ---- State ----

bool PopupsManager::IsPopupAdded(PopupTypes type) const {
    return IsOpen(Find(type));
}

bool PopupsManager::HasActivePopups() const {
    const auto popups = CachedPopups();
    return std::any_of(popups.begin(), popups.end(), IsOpen);
}

BasePopup* PopupsManager::Peek() const {
    BasePopup* top = nullptr;
    // A higher sibling index means drawn later, thus on top. This asks for activeInHierarchy where
    // IsOpen asks for activeSelf, so under an inactive holder a popup counts as open but is never
    // the top one.
    for (BasePopup* popup : CachedPopups())
        if (popup->gameObject()->activeInHierarchy() &&
            (!top || popup->gameObject()->GetSiblingIndex() > top->gameObject()->GetSiblingIndex()))
            top = popup;
    return top;
}

// ---- Show and close ----

void PopupsManager::OnPopupShow(BasePopup* popup) {
    // Each request adds the listener anew, so it is dropped here; otherwise a reused popup would
    // be counted more than once per show.
    popup->OnShow.RemoveListeners(this);
    ++_popupIndex;
    ChangeBackgroundOrder(popup, popup->openMotion);
    OnStateChangeSignal.Invoke();
}

void PopupsManager::ChangeBackgroundOrder(BasePopup* popup, bool fade) {
    Engine::UI::Image* image = backgroundImage.get();
    if (!image || !popup) return;
    Engine::GameObject* background = image->gameObject();
    const bool wasShown = background->activeSelf();
    background->SetActive(true);
    // Byte channels become fractions: the default alpha 0xC8 is 200, and 200 / 255 gives about
    // 0.78.
    const Engine::Color32 c = popup->backColor;
    const Engine::Color target{c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
    // A fade still running would go on writing its old colour over the new one.
    backgroundFade_.Kill();
    if (fade) {
        // Only a background that was hidden starts transparent; one already visible blends from
        // its present colour.
        if (!wasShown) image->color = {target.r, target.g, target.b, 0};
        backgroundFade_ = Engine::UI::DOColor(image, target, BackgroundFadeSeconds);
    } else {
        image->color = target;
    }
    // Directly under the popup, from wherever the background lies now.
    const int p = popup->gameObject()->GetSiblingIndex();
    // Taking the background out from below the popup moves the popup down by one. With the
    // background at 0 and the popup at 3, the target is 2 and the popup ends at 3 again; with the
    // background at 4 and the popup at 2, the target is 2 and the popup moves up to 3.
    const int below = background->GetSiblingIndex() < p ? p - 1 : p;
    background->SetSiblingIndex(std::max(0, below));
}

void PopupsManager::HideBackground() {
    backgroundFade_.Kill();
    if (Engine::UI::Image* image = backgroundImage.get()) image->gameObject()->SetActive(false);
}

void PopupsManager::RemovePopup(PopupTypes type) {
    BasePopup* popup = Find(type);
    if (!popup) return;
    ClosePopup(popup);
    if (!HasActivePopups()) HideBackground();
    // Raised here and not in ClosePopup, so calling ClosePopup directly sends no signal.
    OnStateChangeSignal.Invoke();
}

void PopupsManager::ClosePopup(BasePopup* popup) {
    // The null test keeps a null argument from matching a dead reference, which also yields null
    // and would then be dereferenced below.
    auto it = std::find_if(_cachedPopups.begin(), _cachedPopups.end(),
                           [popup](const Engine::Ref<BasePopup>& p) { return popup && p.get() == popup; });
    if (it == _cachedPopups.end()) return;
    // Must be read before the popup is deactivated or destroyed, since it decides whether the
    // count changes.
    const bool wasOpen = IsOpen(popup);
    if (popup->isCached) {
        popup->gameObject()->SetActive(false);
    } else {
        Engine::Object::Destroy(popup->gameObject());
        // Removing the entry at once keeps Peek below from choosing the popup that is going away.
        _cachedPopups.erase(it);
        Engine::Resources::UnloadUnusedAssets();
    }
    if (!wasOpen) return; // a popup that was not open leaves the count and the background alone
    _popupIndex = std::max(0, _popupIndex - 1);
    BasePopup* top = Peek();
    // With two popups open the count falls from 2 to 1 and the background moves under the
    // remaining one. If no popup is visible, the count is set to 0 whatever it said.
    if (_popupIndex == 0 || !top) {
        _popupIndex = 0;
        HideBackground();
        return;
    }
    ChangeBackgroundOrder(top, false);
}

// ---- The game preloader ----

void PopupsManager::ShowGamePreloader(bool autoHide, float timeout, std::function<void()> callback) {
    const auto* localization = Tamrook::Localization::LocalizationManager::instance();
    ShowGamePreloader(localization ? localization->GetLocalizedString("key_loading") : "", "", autoHide,
                      timeout, std::move(callback));
}

void PopupsManager::ShowGamePreloader(const std::string&, const std::string&, bool autoHide, float timeout,
                                      std::function<void()> callback) {
    if (_gamePreloaderShowing) return;
    startShowPreloaderTime = timeout;
    _gamePreloaderShowing = true;
    autoHideGamePreloader = autoHide;
    onHide = std::move(callback);
    // Without a loader view the dimming background alone serves as the overlay.
    if (Engine::GameObject* view = loader.get())
        view->SetActive(true);
    else if (Engine::UI::Image* image = backgroundImage.get())
        image->gameObject()->SetActive(true);
}

void PopupsManager::HideGamePreloader() {
    _gamePreloaderShowing = false;
    autoHideGamePreloader = false;
    if (onHide) {
        // The callback is moved out and onHide cleared before the call, so a callback that calls
        // HideGamePreloader itself does not run a second time.
        auto callback = std::move(onHide);
        onHide = nullptr;
        callback();
    }
    Engine::GameObject* view = loader.get();
    if (view && view->activeSelf())
        view->SetActive(false);
    else if (!HasActivePopups()) // the dimming stays under open popups
        HideBackground();
}

void PopupsManager::UpdatePreloaderTimer(float deltaTime) {
    if (!autoHideGamePreloader) return;
    startShowPreloaderTime -= deltaTime;
    // Hides on the first update that brings the rest to zero or below; a time-out of 0 therefore
    // ends at the next update.
    if (startShowPreloaderTime <= 0) HideGamePreloader();
}

void PopupsManager::Update() {
    // Unscaled time keeps the time-out running while the game's time scale is zero.
    UpdatePreloaderTimer(Engine::Time::unscaledDeltaTime());
}

} // namespace Kestrim::Pazzim::UI
