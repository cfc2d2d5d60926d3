#pragma once
// Fetches puzzle pictures by address and hands them to views as textures. Keeps a queue of
// requests (at most four downloads at once, one transfer per address however many listeners,
// pictures on disk first), serves earlier downloads from a disk cache in the writable data
// folder, and writes each download to that cache one file at a time. A single instance lives on
// a view object that survives scene loads; its per-frame work is Tick.
#include "common/utils/SingletonBehaviour.h"
#include "content/images/ImageLoadingTypes.h"
#include "engine/net/WebRequest.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::Core::Managers {

class ImageLoader : public Utils::SingletonBehaviour<ImageLoader> {
public:
    ImageLoader() = default;
    ~ImageLoader() override;

    static std::string CacheDirectory; // writable data folder + "/images_cache/"
    static constexpr const char* DefaultInfo = "ON_START";
    static std::string Info; // place label copied into new requests (DefaultInfo at start)
    static constexpr int MaxLoadingsAtMoment = 4;
    static constexpr float DefaultTimeout = 300; // seconds without progress

    // Queues a picture (or joins the transfer already running for it) and returns the listener.
    // timeout: seconds without progress before the download fails; 0 or less: the default.
    ImageLoadingCallbackPtr LoadImageAsync(const std::string& url, bool nonReadable,
                                           ImageLoadingCallback::Progress OnTextureLoadProgress,
                                           ImageLoadingCallback::Finish OnTextureLoaded,
                                           bool highPriority = false, int timeout = 0);
    void RemoveCallback(const ImageLoadingCallbackPtr& callback);
    bool IsLoaded(const std::string& url) const; // the picture is in the disk cache
    bool HasActiveRequests() const;
    void CancelAllRequests(const std::string& except = {});
    void ReleaseAll(const std::string& except = {});
    void RemoveLoaded(const std::string& url);
    void Clear();       // empties the disk cache and its entries; failures are swallowed
    void ClearEditor(); // empties the cache folder only
    std::string GetImagePath(const std::string& url);
    std::string GetDebugStackInfo() const;
    std::string MakeExceptionMessage(const std::string& url, const std::string& error,
                                     const std::string& place);

    static std::string CacheFileName(const std::string& url); // last segment without extension

    // One frame of work: cache writes, queue scheduling, and the running downloads and reads.
    void Tick(float deltaTime);

    // Read-outs for tests and the debug view.
    int ActiveDownloads() const { return static_cast<int>(activeRequests.size()); }
    int QueuedRequests() const { return static_cast<int>(requests.size()); }
    int PendingCacheWrites() const { return static_cast<int>(toSaveQueue.size()); }

protected:
    void OnInstanceAwake() override;
    void Update() override;
    void OnInstanceDestroy() override;

private:
    using RequestPtr = std::shared_ptr<ImageLoadingRequest>;
    using Clock = std::chrono::steady_clock;

    // A running download (the SendRequest routine, stepped once per frame).
    struct ActiveDownload {
        RequestPtr request;
        Engine::WebRequestPtr web;
        Clock::time_point started;
        float recordedProgress = 0;
        float timer = 0;
        bool seenDone = false;
    };
    // A running read of a cache file.
    struct CacheRead {
        RequestPtr request;
        std::string path;
        Engine::WebRequestPtr web;
        Clock::time_point started;
    };

    void CheckStoragePathsConsistent();
    void Init();
    void AddImageToQueue(const std::string& url, float timeout, bool nonReadable, bool highPriority);
    ImageLoadingCallbackPtr AddCallback(const std::string& url, ImageLoadingCallback::Progress progress,
                                        ImageLoadingCallback::Finish finish);
    bool SortRequests();
    void DownloadOrLoadFromROM(const RequestPtr& request);
    void Download(const RequestPtr& request);
    void SendRequest(const RequestPtr& request);
    void StartLoadFromROM(const RequestPtr& request);
    void StepDownloads(float deltaTime);
    void StepDownload(const std::shared_ptr<ActiveDownload>& download, float deltaTime);
    void StepCacheReads();
    [[noreturn]] void FailDownload(const std::shared_ptr<ActiveDownload>& download, const std::string& error);
    void FindAndRunProgressCallback(const ImageLoadingRequest& request, float progress);
    void FindAndRunFinishCallback(const RequestPtr& request, Engine::TexturePtr texture, bool cached,
                                  int time);
    void SaveCacheImage();
    void CancelAndRemoveOldRequests();
    void RemoveActive(const std::string& url, bool abort);
    void RemoveRequest(const RequestPtr& request);
    bool HasListener(const std::string& url) const;
    bool IsDownloading(const std::string& url) const;
    bool IsReadingCache(const std::string& path) const;

    mutable std::recursive_mutex lockObject;
    std::deque<RequestPtr> requests;
    std::vector<ImageLoadingCallbackPtr> callbacks;
    std::vector<std::shared_ptr<ActiveDownload>> activeRequests;
    std::vector<std::string> activeLoadingsBytes;
    std::vector<std::shared_ptr<CacheRead>> cacheReads;
    std::set<std::string> cacheEntries;
    std::deque<ImageLoadingSave> toSaveQueue;
    bool isSaving = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // guards write completions
};

} // namespace Kestrim::Pazzim::Core::Managers
