/*
 * Imitates an ad SDK with one worker thread and a list of delayed jobs driven by the frame clock.
 * Loads and start-up wait in the delayed list; a frame hook moves due jobs to the worker's queue,
 * and callbacks are posted to that same queue, so they run in posting order. Showing an advert
 * uses up its load, and closing it reports the reward and then the hiding. Units, callbacks and
 * the job queue are shared under the mutex, while views and delayed jobs are touched on the main
 * thread alone.
 */
#include "services/ads/TestAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "services/ads/TestAdvertView.h"
#include "services/ads/TestBannerView.h"

#include <chrono>

namespace Tamrook::Ads {
namespace {
const char* FormatOf(AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial:
        return "INTER";
    case AdKind::Rewarded:
        return "REWARDED";
    case AdKind::Banner:
        return "BANNER";
    }
    return "INTER";
}

// What an impression of each kind earns on the test network, in US dollars.
double RevenueOf(AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial:
        return 0.012;
    case AdKind::Rewarded:
        return 0.025;
    case AdKind::Banner:
        return 0.0004;
    }
    return 0;
}

// Relies on the enum values running from 0 to 2; a new ad kind also needs a larger callbacks_
// array.
size_t Index(AdKind kind) {
    return static_cast<size_t>(kind);
}
} // namespace

// A seed of 0 asks for a random one; any other value repeats the same sequence of fills. The
// worker starts in the body, once all members it uses are built.
TestAdNetwork::TestAdNetwork(ThirdParty::TestAdNetworkSettings settings)
    : settings_(settings), random_(settings.seed ? settings.seed : std::random_device{}()) {
    worker_ = std::thread([this] { Run(); });
    frameHook_ = Engine::Loop::AddFrameHook([this] { ReleaseDueJobs(); });
}

TestAdNetwork::~TestAdNetwork() {
    // The order matters: without the hook no more delayed jobs are released, and after the join no
    // job can use this object while the views are destroyed.
    Engine::Loop::RemoveFrameHook(frameHook_);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    if (auto* view = advertView_.get()) Engine::Object::Destroy(view->gameObject());
    for (auto& [unit, banner] : banners_)
        if (auto* view = banner.get()) Engine::Object::Destroy(view->gameObject());
}

void TestAdNetwork::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void TestAdNetwork::PostAfter(double seconds, std::function<void()> job) {
    // A zero or negative delay still waits for the next frame hook. Jobs due at the same time keep
    // their posting order, as a multimap places equal keys in order of insertion.
    delayed_.emplace(Engine::Time::unscaledTime() + std::max(0.0, seconds), std::move(job));
}

void TestAdNetwork::ReleaseDueJobs() {
    const double now = Engine::Time::unscaledTime();
    while (!delayed_.empty() && delayed_.begin()->first <= now) {
        Post(std::move(delayed_.begin()->second));
        delayed_.erase(delayed_.begin());
    }
    std::unique_lock lock(mutex_);
    // The two-second bound lets the frame go on if a callback blocks the worker.
    idle_.wait_for(lock, std::chrono::seconds(2),
                   [this] { return stopping_ || (jobs_.empty() && !running_); });
}

void TestAdNetwork::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        // Jobs run without the lock because they take mutex_ themselves, and a std::mutex locked
        // twice by one thread would deadlock.
        lock.unlock();
        job();
        lock.lock();
        running_ = false;
        // A job may post more jobs, so idle is signalled only when the queue is empty. A load's
        // job posts OnLoaded, and the waiting frame sees both finished.
        if (jobs_.empty()) idle_.notify_all();
    }
}

template <class Pick, class... A> void TestAdNetwork::Callback(AdKind kind, Pick pick, A... args) {
    // Arguments are copied into the job because the caller's own may be gone when it runs. The
    // callbacks are looked up at that moment, so a replacement made meanwhile takes effect, and
    // they are called unlocked so that they may call back into the network.
    Post([this, kind, pick, args...] {
        AdCallbacks callbacks;
        {
            std::lock_guard lock(mutex_);
            callbacks = callbacks_[Index(kind)];
        }
        if (auto& callback = callbacks.*pick) callback(args...);
    });
}

void TestAdNetwork::SetSdkInitializedCallback(std::function<void()> completion) {
    std::lock_guard lock(mutex_);
    initCompletion_ = std::move(completion);
}

void TestAdNetwork::InitializeSdk() {
    if (verbose_) Engine::Debug::Log("Test ad network: starting");
    // Start-up takes at most 0.2 seconds: a load delay of 1.5 gives 0.2, one of 0.05 stays 0.05.
    PostAfter(std::min(settings_.loadDelaySeconds, 0.2), [this] {
        std::function<void()> completion;
        {
            std::lock_guard lock(mutex_);
            completion = initCompletion_;
        }
        // Set before the completion runs, so a load requested in response to it is accepted.
        initialized_ = true;
        if (completion) completion();
    });
}

void TestAdNetwork::SetCallbacks(AdKind kind, AdCallbacks callbacks) {
    std::lock_guard lock(mutex_);
    callbacks_[Index(kind)] = std::move(callbacks);
}

AdInfo TestAdNetwork::NewAdvert(AdKind kind, const std::string& adUnitId) {
    AdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.AdFormat = FormatOf(kind);
    info.NetworkName = NetworkName;
    info.NetworkPlacement = adUnitId + "_placement";
    // The counter is guarded by mutex_, which the caller must already hold.
    info.CreativeIdentifier = "test-creative-" + std::to_string(++creatives_);
    info.Revenue = RevenueOf(kind);
    info.RevenuePrecision = "exact";
    return info;
}

void TestAdNetwork::Load(AdKind kind, const std::string& adUnitId) {
    if (!initialized_) {
        Callback(kind, &AdCallbacks::OnLoadFailed, adUnitId, ErrorInfo{-5601, "SDK not initialized"});
        return;
    }
    PostAfter(settings_.loadDelaySeconds, [this, kind, adUnitId] {
        AdInfo info;
        bool filled;
        {
            std::lock_guard lock(mutex_);
            // The draw lies in [0, 1), so a fill rate of 0 never fills and 1 fills each load; at
            // 0.8 a draw of 0.73 fills and 0.85 does not.
            filled = std::uniform_real_distribution<double>(0, 1)(random_) < settings_.fillRate;
            Unit& unit = units_[adUnitId];
            unit.kind = kind;
            // Without a fill, an advert loaded earlier stays ready. A new fill clears revenuePaid,
            // so a banner earns once more for each load.
            if (filled) {
                unit.ready = true;
                unit.revenuePaid = false;
                unit.info = info = NewAdvert(kind, adUnitId);
            }
        }
        if (filled) {
            Callback(kind, &AdCallbacks::OnLoaded, adUnitId, info);
            if (kind == AdKind::Banner)
                Engine::MainThread::Post([weak = weak_from_this(), adUnitId] {
                    if (auto self = weak.lock()) self->PayBannerIfShown(adUnitId);
                });
        } else {
            Callback(kind, &AdCallbacks::OnLoadFailed, adUnitId, ErrorInfo{204, "No fill"});
        }
    });
}

bool TestAdNetwork::IsReady(const std::string& adUnitId) const {
    std::lock_guard lock(mutex_);
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.ready;
}

void TestAdNetwork::ShowFullscreen(AdKind kind, const std::string& adUnitId) {
    AdInfo info;
    bool ready;
    const bool busy = static_cast<bool>(advertView_);
    {
        std::lock_guard lock(mutex_);
        Unit& unit = units_[adUnitId];
        // The kind must match too: a unit loaded as an interstitial cannot be shown as a rewarded
        // advert.
        ready = unit.ready && unit.kind == kind;
        info = unit.info;
        // Used up only when it will be shown, so a request refused because another advert is on
        // screen leaves this one ready.
        if (ready && !busy) unit.ready = false;
    }
    if (!ready || busy) {
        Callback(kind, &AdCallbacks::OnDisplayFailed, adUnitId,
                 ErrorInfo{-23, busy ? "An advert is already on screen" : "Ad not ready"}, info);
        return;
    }
    if (!settings_.instant) {
        TestAdvertView::Handlers handlers;
        // Weak, so that an open view does not keep the network alive.
        std::weak_ptr<TestAdNetwork> weak = weak_from_this();
        handlers.onClicked = [weak, kind, adUnitId, info] {
            if (auto self = weak.lock()) self->AdvertClicked(kind, adUnitId, info);
        };
        handlers.onClosed = [weak, kind, adUnitId, info](bool watched) {
            if (auto self = weak.lock()) self->AdvertClosed(kind, adUnitId, info, watched);
        };
        advertView_ = TestAdvertView::Open(kind == AdKind::Rewarded,
                                           static_cast<float>(settings_.advertSeconds), std::move(handlers));
        if (!advertView_) {
            Callback(kind, &AdCallbacks::OnDisplayFailed, adUnitId,
                     ErrorInfo{-24, "The advert view cannot be shown"}, info);
            return;
        }
    }
    Callback(kind, &AdCallbacks::OnDisplayed, adUnitId, info);
    Callback(kind, &AdCallbacks::OnRevenuePaid, adUnitId, info);
    // Called after the two posts above, so instant adverts report in the same order as viewed
    // ones: displayed, paid, rewarded, hidden.
    if (settings_.instant) AdvertClosed(kind, adUnitId, info, true);
}

void TestAdNetwork::AdvertClosed(AdKind kind, const std::string& adUnitId, const AdInfo& info,
                                 bool watchedToEnd) {
    // Released first, so that the next show request no longer counts as busy.
    advertView_.reset();
    // Posted before OnHidden, so a listener that acts on the hiding already knows whether the
    // reward was earned.
    if (kind == AdKind::Rewarded && watchedToEnd)
        Callback(kind, &AdCallbacks::OnRewardReceived, adUnitId, info);
    Callback(kind, &AdCallbacks::OnHidden, adUnitId, info);
}

void TestAdNetwork::AdvertClicked(AdKind kind, const std::string& adUnitId, const AdInfo& info) {
    Callback(kind, &AdCallbacks::OnClicked, adUnitId, info);
}

TestAdvertView* TestAdNetwork::advertOnScreen() const {
    return advertView_.get();
}

bool TestAdNetwork::SkipAdvert() {
    auto* view = advertView_.get();
    if (!view) return false;
    view->Skip();
    return true;
}

TestBannerView* TestAdNetwork::banner(const std::string& adUnitId) const {
    auto it = banners_.find(adUnitId);
    return it == banners_.end() ? nullptr : it->second.get();
}

void TestAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    // A second request for the same unit is ignored, and the banner keeps its first position.
    if (banner(adUnitId)) return;
    std::weak_ptr<TestAdNetwork> weak = weak_from_this();
    auto* view = TestBannerView::Create(position == BannerPosition::TopCenter, [weak, adUnitId] {
        if (auto self = weak.lock()) {
            AdInfo info;
            {
                std::lock_guard lock(self->mutex_);
                // Read at the time of the click, since each new fill replaces the banner's advert.
                info = self->units_[adUnitId].info;
            }
            self->AdvertClicked(AdKind::Banner, adUnitId, info);
        }
    });
    if (!view) return;
    banners_[adUnitId] = view;
    Load(AdKind::Banner, adUnitId); // a banner loads itself once created, as the real ones do
}

void TestAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Engine::Color color) {
    if (auto* view = banner(adUnitId)) view->SetBackground(color);
}

void TestAdNetwork::ShowBanner(const std::string& adUnitId) {
    auto* view = banner(adUnitId);
    if (!view) return;
    view->SetVisible(true);
    // Payment is tried here and after each load, so it happens whichever of showing and loading
    // comes last.
    PayBannerIfShown(adUnitId);
}

void TestAdNetwork::HideBanner(const std::string& adUnitId) {
    if (auto* view = banner(adUnitId)) view->SetVisible(false);
}

void TestAdNetwork::DestroyBanner(const std::string& adUnitId) {
    if (auto* view = banner(adUnitId)) Engine::Object::Destroy(view->gameObject());
    // View and unit are both forgotten, so a banner created again under this id must load before
    // it can earn.
    banners_.erase(adUnitId);
    std::lock_guard lock(mutex_);
    units_.erase(adUnitId);
}

// A banner's impression is paid once per load, when it is both loaded and on screen.
void TestAdNetwork::PayBannerIfShown(const std::string& adUnitId) {
    auto* view = banner(adUnitId);
    if (!view || !view->visible()) return;
    AdInfo info;
    {
        std::lock_guard lock(mutex_);
        Unit& unit = units_[adUnitId];
        if (!unit.ready || unit.revenuePaid) return;
        // Checked and set under one lock, and left set when the banner is hidden, so showing it
        // again earns nothing until the next fill.
        unit.revenuePaid = true;
        info = unit.info;
    }
    Callback(AdKind::Banner, &AdCallbacks::OnRevenuePaid, adUnitId, info);
}

} // namespace Tamrook::Ads
