#pragma once
// The main-thread queue through which every outside-service callback reaches the game (the
// callbacks arrive on other threads and only append here; ThirdPartyManager drains the queue once
// a frame), and the bookkeeping of advert revenue for the social SDK with its buffer file
// "/fb.data" in the writable data folder.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Tamrook::Ads {

using SimpleCallback = std::function<void()>;

struct MainThreadEvent {
    SimpleCallback callback;
};

struct SocialPurchaseEvent {
    double revenue = 0;
};

class AdUtils {
public:
    // The two ad kinds whose revenue goes to the social SDK.
    static inline const std::vector<std::string> SocialFullscreenAdModules = {"interstitial", "rewarded"};
    static constexpr int SocialPurchaseEventsBufferSize = 5;
    static constexpr const char* BufferFileName = "/fb.data";

    // Appends a callback from any thread; a missing callback is ignored.
    static void CallEventInMainThread(SimpleCallback callback);
    // Runs the queued callbacks in order, also those queued while it runs; an exception thrown by
    // one is logged and swallowed and the next one runs; then the queue is empty. Main thread.
    static void UpdateThreadStack();
    static int MainThreadEventsCount();

    // Reports a full-screen advert's revenue to the social SDK and keeps it in the buffer; every
    // fifth one is reported as one purchase of their sum and the buffer emptied. Main thread.
    static void TrackAdRevenueForSocial(double revenue, const std::string& moduleName,
                                        const std::string& adNetworkName);
    static void LoadSocialEventsBuffer(); // reads the buffer file; once, before the ad SDK starts
    static void SaveSocialEventsBuffer(); // replaces the buffer file's content
    static const std::vector<SocialPurchaseEvent>& SocialPurchaseEvents() { return socialPurchaseEvents; }
    static std::string BufferFilePath();

    static void Reset(); // an empty queue and buffer (process state)

private:
    static inline std::recursive_mutex lock;
    static inline std::vector<MainThreadEvent> mainThreadEvents;
    static inline int mainThreadEventsCount = 0;
    static inline std::vector<SocialPurchaseEvent> socialPurchaseEvents;
};

} // namespace Tamrook::Ads
