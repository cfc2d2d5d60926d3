#pragma once
// The ad mediation SDK behind a thin interface: start-up, interstitial, rewarded and banner
// adverts with load, ready, show and the callbacks of each kind. The callbacks come on the SDK's
// own thread; whoever registers them only hands work to the main-thread queue (AdUtils). Every
// other call is made on the main thread.
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>

namespace Tamrook::Ads {

// What the SDK tells about one advert.
struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat; // "INTER", "REWARDED", "BANNER"
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    std::string CreativeIdentifier;
    double Revenue = 0;           // US dollars; negative when unknown
    std::string RevenuePrecision; // "exact", "estimated", "publisher_defined", "undefined"
    std::string ToString() const; // the text form kept as a debug status
};

struct ErrorInfo {
    int Code = 0;
    std::string Message;
    std::string ToString() const;
};

enum class AdKind { Interstitial, Rewarded, Banner };
enum class BannerPosition { TopCenter, BottomCenter };

// The callbacks of one ad kind; any may be empty. All run on the SDK's thread.
struct AdCallbacks {
    std::function<void(const std::string& adUnitId, const AdInfo&)> OnLoaded;
    std::function<void(const std::string& adUnitId, const ErrorInfo&)> OnLoadFailed;
    std::function<void(const std::string& adUnitId, const AdInfo&)> OnDisplayed;
    std::function<void(const std::string& adUnitId, const ErrorInfo&, const AdInfo&)> OnDisplayFailed;
    std::function<void(const std::string& adUnitId, const AdInfo&)> OnClicked;
    std::function<void(const std::string& adUnitId, const AdInfo&)> OnHidden;
    std::function<void(const std::string& adUnitId, const AdInfo&)> OnRevenuePaid;
    std::function<void(const std::string& adUnitId, const AdInfo&)> OnRewardReceived; // rewarded only
};

class IMediationSdk {
public:
    virtual ~IMediationSdk() = default;
    // Start-up: the completion runs once, on the SDK's thread, when the SDK is ready.
    virtual void SetSdkInitializedCallback(std::function<void()> completion) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;
    virtual void SetHasUserConsent(bool consented) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    // Debug builds: the SDK's own view of the networks and ad units. Main thread.
    virtual void ShowMediationDebugger() = 0;

    // Registers the callbacks of a kind, replacing earlier ones; empty callbacks unregister.
    virtual void SetCallbacks(AdKind kind, AdCallbacks callbacks) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Engine::Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    virtual void LoadBanner(const std::string& adUnitId) = 0;
};

namespace Mediation {
IMediationSdk& Instance(); // the local test ad network unless replaced
void SetInstance(std::shared_ptr<IMediationSdk> sdk);
bool HasInstance();
} // namespace Mediation

} // namespace Tamrook::Ads
