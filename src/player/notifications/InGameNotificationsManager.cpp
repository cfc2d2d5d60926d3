/*
 * Turns models into banners and takes them through waiting, showing and closing. A scheduled model
 * sits in `loading` until the next frame, when CreateBanner puts an inactive banner in
 * `notifications`; Update then runs down its delay, shows it, runs down its duration and closes
 * it. The counters live in the model, and the object's active flag tells a waiting banner from a
 * shown one. Queued looks through both lists to refuse duplicates, so a model has to be in one of
 * them from scheduling to closing. Update does nothing until Initialize has run.
 */
#include "player/notifications/InGameNotificationsManager.h"

#include "common/MainFlags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

#include <algorithm>

namespace Kestrim::Pazzim::Core::Managers {

void InGameNotificationsManager::Deserialize(Engine::TemplateReader& reader) {
    reader.Ref("notificationsHolder", notificationsHolder);
    settings.Delay = reader.Float("Delay", settings.Delay);
    settings.Duration = reader.Float("Duration", settings.Duration);
    settings.AnimationOpenTime = reader.Float("AnimationOpenTime", settings.AnimationOpenTime);
    settings.AnimationCloseTime = reader.Float("AnimationCloseTime", settings.AnimationCloseTime);
    // Emptied first so that a second Deserialize doesn't append to the old icons. A sprite that
    // fails to load is reported and leaves no gap in the list.
    settings.achievementsGrade.clear();
    for (const std::string& reference : reader.Strings("achievementsGrade"))
        if (auto sprite = Engine::Resources::LoadSprite(reference))
            settings.achievementsGrade.push_back(std::move(sprite));
        else
            reader.AssetError("achievementsGrade: cannot load the sprite " + reference);
}

void InGameNotificationsManager::Initialize() {
    notifications.clear();
    _isInitialized = true;
}

bool InGameNotificationsManager::Queued(const Pazzim::Models::InGameNotificationModel& model) const {
    // Two models match when they are the same object or have the same non-null achievement; models
    // without an achievement match by identity alone.
    auto same = [&model](const Pazzim::Models::InGameNotificationModel* other) {
        return other == &model || (model.achievement && other && other->achievement == model.achievement);
    };
    for (const auto& banner : notifications)
        if (banner && same(banner->Model().get())) return true;
    return std::any_of(loading.begin(), loading.end(), [&](const auto& m) { return same(m.get()); });
}

void InGameNotificationsManager::ScheduleNotification(
    std::shared_ptr<Pazzim::Models::InGameNotificationModel> model) {
    if (!model || Queued(*model)) return;
    model->delay = settings.Delay;
    model->duration = settings.Duration;
    model->animationOpenTime = settings.AnimationOpenTime;
    model->animationCloseTime = settings.AnimationCloseTime;
    // Listed before the coroutine starts, so that Queued refuses a second request for the same
    // achievement made before the banner exists.
    loading.push_back(model);
    StartCoroutine(CreateBanner(std::move(model)));
}

Engine::Routine
InGameNotificationsManager::CreateBanner(std::shared_ptr<Pazzim::Models::InGameNotificationModel> model) {
    co_await Engine::NextFrame(); // the template is ready from the next frame on
    // Nothing suspends between here and the emplace_back below, so the move from one list to the
    // other looks like one step to other callers. When creation fails the model is in neither
    // list, and its achievement can be scheduled again.
    std::erase(loading, model);
    const Engine::TemplatePtr view = Engine::Resources::LoadTemplate(BannerTemplatePath);
    Engine::GameObject* holder = notificationsHolder.get();
    Engine::GameObject* object = view && holder ? view->Instantiate(holder) : nullptr;
    auto* banner = object ? object->GetComponent<InGameNotification>() : nullptr;
    if (!banner) {
        if (object) Engine::Object::Destroy(object);
        Engine::Debug::LogError(std::string("InGameNotificationsManager: no banner could be made from ") +
                                BannerTemplatePath + (holder ? "" : " (there is no holder)"));
        co_return;
    }
    object->SetName(BannerName);
    object->SetActive(false); // waiting until its delay has run
    banner->SetModel(model, settings);
    notifications.emplace_back(banner);
}

void InGameNotificationsManager::AddNotification(InGameNotification* banner) {
    if (!banner || !notificationsHolder) return;
    Engine::GameObject* object = banner->gameObject();
    if (object->parent() != notificationsHolder.get()) object->SetParent(notificationsHolder.get(), true);
    banner->Animate(banner->Model()->animationOpenTime, true, [object] { object->SetActive(true); });
}

void InGameNotificationsManager::CancelNotification(InGameNotification* banner) {
    if (!banner || !banner->gameObject()->activeSelf() || !notificationsHolder ||
        banner->gameObject()->parent() != notificationsHolder.get())
        return;
    // Taken off the list before the closing animation, so Update and Peek no longer meet this
    // banner, although its object lives on until the tween ends.
    std::erase_if(notifications, [banner](const auto& b) { return b.get() == banner; });
    const float time = banner->Model() ? banner->Model()->animationCloseTime : settings.AnimationCloseTime;
    // Held as a Ref because the object may be destroyed elsewhere during the animation; the
    // callback tests it before use.
    Engine::Ref<Engine::GameObject> object(banner->gameObject());
    banner->Animate(time, false, [object] {
        if (object) Engine::Object::Destroy(object.get());
    });
}

void InGameNotificationsManager::CancelAllNotifications() {
    // CancelNotification erases from `notifications`, which would invalidate a loop running over
    // that same vector.
    const auto copy = notifications;
    for (const auto& banner : copy)
        CancelNotification(banner.get());
}

bool InGameNotificationsManager::HasScheduled() const {
    // Counts waiting and shown banners, but not models still in `loading`.
    return !notifications.empty();
}

InGameNotification* InGameNotificationsManager::Peek() const {
    InGameNotification* first = nullptr;
    for (const auto& ref : notifications) {
        InGameNotification* banner = ref.get();
        if (!banner || !banner->gameObject()->activeSelf() ||
            banner->gameObject()->parent() != notificationsHolder.get())
            continue;
        if (!first || banner->gameObject()->GetSiblingIndex() < first->gameObject()->GetSiblingIndex())
            first = banner;
    }
    return first;
}

void InGameNotificationsManager::Update() {
    if (!_isInitialized || MainFlags::IsWinAnimation || (gate && gate->AnyPopupOpen())) return;
    std::erase_if(notifications, [](const auto& banner) { return !banner; }); // destroyed elsewhere
    const float dt = Engine::Time::deltaTime();
    for (size_t i = 0; i < notifications.size(); ++i) {
        InGameNotification* banner = notifications[i].get();
        auto& model = *banner->Model();
        if (banner->gameObject()->activeSelf()) {
            model.duration -= dt;
            if (model.duration <= 0) {
                CancelNotification(banner);
                // The call above erases from the list being walked, so the indexes have shifted;
                // the banners after this one go on counting in the next frame.
                return;
            }
            continue;
        }
        if (gate && gate->OnLoadingScreen()) continue;
        model.delay -= dt;
        // With a Delay of 2, the second banner starts counting when the first has 1 second left,
        // so it opens about 1 second after the first instead of 2.
        if (model.delay > settings.Delay / 2) return; // later banners start once this one is half-way
        if (model.delay <= 0) {
            AddNotification(banner);
            return;
        }
    }
}

void InGameNotificationsManager::Dispose() {
    _isInitialized = false;
    notifications.clear();
    loading.clear();
}

} // namespace Kestrim::Pazzim::Core::Managers
