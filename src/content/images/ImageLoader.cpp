/*
 * Loads pictures by address for listeners, from the disk cache where possible and otherwise from
 * the network. LoadImageAsync records a listener and queues a request; Tick, run from Update,
 * moves running downloads and cache reads forward, starts one pending cache write and then starts
 * queued requests. A request stays in the queue while it is being served and leaves it when its
 * listeners are told the result. Downloaded bytes are written to disk afterwards, and the name
 * joins cacheEntries once the write succeeds. Methods that hold lockObject call others that take
 * it, so it must allow repeated locking by one thread.
 */
#include "content/images/ImageLoader.h"

#include "common/thirdparty/CrashReporting.h"
#include "content/UrlGenerator.h"
#include "content/images/DeviceRegion.h"
#include "content/images/ImageLoadingErrors.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/files/Files.h"
#include "engine/net/FileUrl.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace Kestrim::Pazzim::Core::Managers {

using Engine::TexturePtr;
using Support::UrlGenerator;

std::string ImageLoader::CacheDirectory;
// Copied into each new request as its place, and printed as "screen" in the error text of a failed
// download.
std::string ImageLoader::Info = DefaultInfo;

namespace {

// A float as the shortest text that reads back the same ("10", "2.5").
std::string FloatText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

// The steady clock keeps the time right when the device's wall clock is changed during a load.
int ElapsedMs(std::chrono::steady_clock::time_point since) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
            .count());
}

// The same picture without mipmaps, made from the level-0 pixels and then made non-readable.
TexturePtr CopyWithoutMipmaps(const TexturePtr& source) {
    auto copy =
        std::make_shared<Engine::Texture2D>(source->width(), source->height(), source->format(), false);
    // The raw data starts with level 0 and the smaller levels follow, so copying as many bytes as
    // the copy holds takes level 0 alone. For 4x4 pixels of 4 bytes, the source with its levels
    // has 64 + 16 + 4 = 84 bytes and the first 64 are copied.
    const auto from = source->GetRawTextureData();
    auto to = copy->GetRawTextureDataMutable();
    if (from.size() < to.size()) throw std::runtime_error("not enough raw data for " + source->name);
    std::memcpy(to.data(), from.data(), to.size());
    copy->name = source->name;
    copy->Apply(false, true);
    return copy;
}

} // namespace

// A cache write may still be running. Its completion holds a share of this flag and returns early
// when it reads false, so it does not touch the destroyed loader.
ImageLoader::~ImageLoader() {
    *alive_ = false;
}

// The order matters: the directory needs its path before it can be created, and Init lists the
// files in it.
void ImageLoader::OnInstanceAwake() {
    CacheDirectory = Engine::Application::persistentDataPath() + "/images_cache/";
    CheckStoragePathsConsistent();
    Init();
}

void ImageLoader::Update() {
    Tick(Engine::Time::deltaTime());
}

void ImageLoader::OnInstanceDestroy() {
    CancelAllRequests();
}

void ImageLoader::CheckStoragePathsConsistent() {
    if (!Engine::Files::Exists(CacheDirectory)) Engine::Files::CreateDirectories(CacheDirectory);
}

void ImageLoader::Init() {
    std::lock_guard lock(lockObject);
    requests.clear();
    callbacks.clear();
    activeRequests.clear();
    activeLoadingsBytes.clear();
    cacheReads.clear();
    toSaveQueue.clear();
    cacheEntries.clear();
    for (const auto& file : Engine::Files::ListFiles(CacheDirectory, true)) {
        if (file.ends_with(Engine::AtomicFile::TempSuffix)) { // a write cut short by a crash
            Engine::Files::DeleteFile(file);
            continue;
        }
        // Cache files are stored without an extension, so the file name is the same string that
        // CacheFileName gives, and IsLoaded can answer without going to the disk.
        cacheEntries.insert(std::filesystem::path(file).filename().string());
    }
}

std::string ImageLoader::CacheFileName(const std::string& url) {
    std::string_view name(url);
    // The query and fragment are cut first, so a slash or dot inside them is not taken for part of
    // the path. "pics/v1.2/cat.jpg?size=a/b" becomes "pics/v1.2/cat.jpg", then "cat.jpg", then
    // "cat". The slash is handled before the dot, so the dot in "v1.2" does no harm. Folder and
    // extension play no part in the name.
    name = name.substr(0, std::min(name.find('?'), name.find('#')));
    if (const size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

// Also creates the cache directory when it is gone, so the returned path can be written to.
std::string ImageLoader::GetImagePath(const std::string& url) {
    CheckStoragePathsConsistent();
    return CacheDirectory + CacheFileName(url);
}

ImageLoadingCallbackPtr ImageLoader::LoadImageAsync(const std::string& url, bool nonReadable,
                                                    ImageLoadingCallback::Progress OnTextureLoadProgress,
                                                    ImageLoadingCallback::Finish OnTextureLoaded,
                                                    bool highPriority, int timeout) {
    std::lock_guard lock(lockObject);
    // A running download is joined: the new listener gets its result, and readability and priority
    // stay as first asked. A positive timeout replaces the old one, and the download picks it up
    // when its progress next changes and the timer is reloaded.
    if (IsDownloading(url)) {
        if (timeout > 0)
            for (auto& request : requests)
                if (request->url == url) request->timeout = static_cast<float>(timeout);
        return AddCallback(url, std::move(OnTextureLoadProgress), std::move(OnTextureLoaded));
    }
    // The listener is added before the request, because a queued request without a listener is
    // dropped by Tick.
    auto callback = AddCallback(url, std::move(OnTextureLoadProgress), std::move(OnTextureLoaded));
    AddImageToQueue(url, static_cast<float>(timeout), nonReadable, highPriority);
    return callback;
}

ImageLoadingCallbackPtr ImageLoader::AddCallback(const std::string& url,
                                                 ImageLoadingCallback::Progress progress,
                                                 ImageLoadingCallback::Finish finish) {
    auto callback = std::make_shared<ImageLoadingCallback>();
    callback->url = url;
    callback->progressCallback = std::move(progress);
    callback->finishCallback = std::move(finish);
    callbacks.push_back(callback);
    return callback;
}

void ImageLoader::AddImageToQueue(const std::string& url, float timeout, bool nonReadable,
                                  bool highPriority) {
    // One request per address. If it is already waiting, its timeout, readability and place in the
    // queue stay as they are, and the new listener shares its result.
    for (const auto& queued : requests)
        if (queued->url == url) return;
    auto request = std::make_shared<ImageLoadingRequest>();
    request->url = url;
    request->timeout = timeout;
    request->place = Info;
    request->nonReadable = nonReadable;
    if (highPriority)
        requests.push_front(std::move(request));
    else
        requests.push_back(std::move(request));
}

// The request itself is not cancelled. If this was its last listener, a waiting request is dropped
// when Tick reaches it, while a running download goes on and its picture is still written to the
// cache.
void ImageLoader::RemoveCallback(const ImageLoadingCallbackPtr& callback) {
    std::erase(callbacks, callback);
}

// Judged by cacheEntries, so a picture that has just been downloaded does not count until its file
// is written.
bool ImageLoader::IsLoaded(const std::string& url) const {
    return cacheEntries.contains(CacheFileName(url));
}

// Running downloads count too, since their requests stay in the queue until the finish callback.
bool ImageLoader::HasActiveRequests() const {
    std::lock_guard lock(lockObject);
    return !requests.empty();
}

bool ImageLoader::HasListener(const std::string& url) const {
    return std::any_of(callbacks.begin(), callbacks.end(), [&](const auto& c) { return c->url == url; });
}

bool ImageLoader::IsDownloading(const std::string& url) const {
    return std::any_of(activeRequests.begin(), activeRequests.end(),
                       [&](const auto& d) { return d->request->url == url; });
}

bool ImageLoader::IsReadingCache(const std::string& path) const {
    return std::find(activeLoadingsBytes.begin(), activeLoadingsBytes.end(), path) !=
           activeLoadingsBytes.end();
}

// Compares pointers, not addresses, so a newer request for the same picture is left in the queue.
void ImageLoader::RemoveRequest(const RequestPtr& request) {
    std::lock_guard lock(lockObject);
    std::erase(requests, request);
}

void ImageLoader::Tick(float deltaTime) {
    // Work in progress is moved forward first, so slots freed by finished downloads can be filled
    // again in this same tick.
    StepDownloads(deltaTime);
    StepCacheReads();
    if (!toSaveQueue.empty() && !isSaving) SaveCacheImage();
    std::lock_guard lock(lockObject);
    if (requests.empty()) return;
    const size_t n = activeRequests.size();
    const size_t m = MaxLoadingsAtMoment;
    if (n == m) {
        // The download slots are taken, but a cache read does not use one. If sorting brings a
        // cached picture to the front, it can be read now.
        if (SortRequests()) DownloadOrLoadFromROM(requests.front());
    } else if (n > m) {
        CancelAndRemoveOldRequests();
    } else {
        SortRequests();
        // Looks at no more than the first m requests. Sizes are checked on each round because
        // starting a request can finish it at once, for instance without a network, which shortens
        // the queue, and listeners called on the way can add to it.
        for (size_t i = 0; i < m && activeRequests.size() < m && i < requests.size(); ++i) {
            RequestPtr request = requests[i];
            if (!HasListener(request->url)) {
                RemoveRequest(request);
                // The queue has just changed under the index, so the rest waits for the next tick.
                return;
            }
            DownloadOrLoadFromROM(request);
        }
    }
}

// Moves cached pictures ahead of those to be downloaded and keeps the order within both groups: A,
// B (cached), C, D (cached) becomes B, D, A, C. A high-priority download therefore still stands
// behind cached pictures. Returns whether at least one is cached.
bool ImageLoader::SortRequests() {
    std::lock_guard lock(lockObject);
    auto firstUncached = std::stable_partition(requests.begin(), requests.end(),
                                               [this](const RequestPtr& r) { return IsLoaded(r->url); });
    return firstUncached != requests.begin();
}

void ImageLoader::DownloadOrLoadFromROM(const RequestPtr& request) {
    std::lock_guard lock(lockObject);
    // Requests stay queued while they are served, so Tick meets the same one again and again; this
    // check keeps it from being started twice.
    if (IsDownloading(request->url) || IsReadingCache(GetImagePath(request->url))) return;
    if (!HasListener(request->url))
        RemoveRequest(request);
    else if (IsLoaded(request->url))
        StartLoadFromROM(request);
    else
        Download(request);
}

void ImageLoader::Download(const RequestPtr& request) {
    // No reachability, or no address (a catalog path UrlGenerator refused, already reported).
    if (Engine::Device::internetReachability() == Engine::NetworkReachability::NotReachable ||
        request->url.empty()) {
        // A null texture tells listeners of the failure. They are called right here, before Tick
        // has returned.
        FindAndRunFinishCallback(request, nullptr, false, 0);
        return;
    }
    SendRequest(request);
}

void ImageLoader::SendRequest(const RequestPtr& request) {
    FindAndRunProgressCallback(*request, 0);
    auto download = std::make_shared<ActiveDownload>();
    download->request = request;
    download->started = Clock::now();
    download->web = Engine::WebRequest::GetTexture(request->url, request->nonReadable);
    download->web->SendWebRequest();
    download->recordedProgress = 0;
    // Measures time without progress, not the whole download. With a timeout of 10, a download
    // whose progress changes every 9 seconds is not cut off. Zero or less selects DefaultTimeout.
    download->timer = request->timeout > 0 ? request->timeout : DefaultTimeout;
    std::lock_guard lock(lockObject);
    activeRequests.push_back(std::move(download));
}

void ImageLoader::StepDownloads(float deltaTime) {
    // Works on a copy, because finishing a download removes it from activeRequests and listeners
    // may start or cancel others.
    const auto running = activeRequests;
    for (const auto& download : running) {
        try {
            StepDownload(download, deltaTime);
        } catch (const ImageLoadingException& e) {
            // Removed before the listeners run. Otherwise one that asks for the same address again
            // would join this dead download and wait without a request of its own.
            RemoveActive(download->request->url, true);
            FindAndRunFinishCallback(download->request, nullptr, false, 0);
            Tamrook::ThirdParty::CrashReporting::ReportFailure(e.operation() + ": " + e.what());
        } catch (const std::exception& e) {
            RemoveActive(download->request->url, true);
            FindAndRunFinishCallback(download->request, nullptr, false, 0);
            Engine::Debug::LogError(std::string("ImageLoader: ") + e.what());
        }
    }
}

void ImageLoader::StepDownload(const std::shared_ptr<ActiveDownload>& download, float deltaTime) {
    // A listener called earlier in this pass may have cancelled this download, and its web request
    // is then already disposed.
    if (std::find(activeRequests.begin(), activeRequests.end(), download) == activeRequests.end()) return;
    const ImageLoadingRequest& request = *download->request;
    const Engine::WebRequest& web = *download->web;
    // Until the end has been noticed, just progress and timeout are handled. The answer is read
    // one tick after isDone was first seen.
    if (!download->seenDone) {
        const bool done = web.isDone();
        const float progress = web.downloadProgress();
        if (progress != download->recordedProgress) {
            FindAndRunProgressCallback(request, download->recordedProgress);
            download->recordedProgress = progress;
            download->timer = request.timeout > 0 ? request.timeout : DefaultTimeout;
        } else {
            download->timer -= deltaTime;
            if (download->timer <= 0) FailDownload(download, "Request timeout");
        }
        download->seenDone = done;
        return;
    }
    if (UrlGenerator::HasRequestError(web)) FailDownload(download, web.error());
    TexturePtr texture = Engine::DownloadHandlerTexture::GetContent(web);
    // Not an ImageLoadingException, so this goes to the general handler in StepDownloads and is
    // written to the log.
    if (!texture) throw std::runtime_error("no texture in the answer for " + request.url);
    texture->name = CacheFileName(request.url);
    // Taken before Dispose. These are the bytes as received, not the decoded pixels, so a cache
    // read decodes them in the same way as a download.
    std::vector<uint8_t> bytes = web.data();
    // As in the failure case, the download leaves the list before listeners run, so a repeated
    // request starts afresh. The web request is still in use here and is disposed on the next
    // line.
    RemoveActive(request.url, false);
    download->web->Dispose();
    const RequestPtr finished = download->request;
    FindAndRunFinishCallback(finished, texture, false, ElapsedMs(download->started));
    // Saving is queued after the listeners have the picture, so they do not wait for the disk.
    std::lock_guard lock(lockObject);
    toSaveQueue.push_back({GetImagePath(finished->url), std::move(bytes)});
}

void ImageLoader::FailDownload(const std::shared_ptr<ActiveDownload>& download, const std::string& error) {
    const ImageLoadingRequest& request = *download->request;
    // The message is built while the download is still listed, so its counts include the failing
    // request as loading.
    throw ImageLoadingException(MakeExceptionMessage(request.url, error, request.place),
                                std::string(ImageLoadingErrors::Classify(error).operation));
}

// With `abort` the web request is disposed too; without it the caller still needs the request and
// disposes it itself.
void ImageLoader::RemoveActive(const std::string& url, bool abort) {
    std::lock_guard lock(lockObject);
    std::erase_if(activeRequests, [&](const std::shared_ptr<ActiveDownload>& d) {
        if (d->request->url != url) return false;
        if (abort) d->web->Dispose();
        return true;
    });
}

void ImageLoader::StartLoadFromROM(const RequestPtr& request) {
    auto read = std::make_shared<CacheRead>();
    read->request = request;
    read->path = GetImagePath(request->url);
    read->started = Clock::now();
    read->web = Engine::WebRequest::GetTexture(Engine::PathToFileUrl(read->path), request->nonReadable);
    read->web->SendWebRequest();
    std::lock_guard lock(lockObject);
    // IsReadingCache looks for this path, which keeps a second read of the same file from starting
    // while this one runs.
    activeLoadingsBytes.push_back(read->path);
    cacheReads.push_back(std::move(read));
}

void ImageLoader::StepCacheReads() {
    const auto reading = cacheReads;
    for (const auto& read : reading) {
        if (!read->web->isDone()) continue;
        {
            // Both entries go before listeners are called, so a new request for the picture can
            // start another read.
            std::lock_guard lock(lockObject);
            std::erase(cacheReads, read);
            std::erase(activeLoadingsBytes, read->path);
        }
        TexturePtr texture = Engine::DownloadHandlerTexture::GetContent(*read->web);
        if (!texture) {
            // A cache file that cannot be read or decoded is dropped; the request stays queued
            // and is downloaded again.
            Tamrook::ThirdParty::CrashReporting::ReportFailure("ImageLoader: cache file " + read->path +
                                                               " is unusable (" + read->web->error() +
                                                               "); downloading it again");
            read->web->Dispose();
            Engine::Files::DeleteFile(read->path);
            cacheEntries.erase(CacheFileName(read->request->url));
            continue;
        }
        texture->name = CacheFileName(read->request->url);
        read->web->Dispose();
        FindAndRunFinishCallback(read->request, texture, true, ElapsedMs(read->started));
    }
}

void ImageLoader::FindAndRunProgressCallback(const ImageLoadingRequest& request, float progress) {
    // A copy, so a listener may add or remove callbacks while the loop runs.
    const auto listeners = callbacks;
    for (const auto& callback : listeners) {
        if (callback->url != request.url || !callback->progressCallback) continue;
        try {
            callback->progressCallback(progress);
        } catch (const std::exception& e) {
            Engine::Debug::LogError("ImageLoader: progress listener of " + request.url +
                                    " failed: " + e.what());
        }
    }
}

void ImageLoader::FindAndRunFinishCallback(const RequestPtr& request, TexturePtr texture, bool cached,
                                           int time) {
    std::lock_guard lock(lockObject);
    // The request leaves the queue first, so a listener that asks for the same address again
    // queues a new request instead of joining one that is about to go.
    RemoveRequest(request);
    // Listeners are taken out before being called, so each is told once, and one added during the
    // calls waits for its own request.
    std::vector<ImageLoadingCallbackPtr> listeners;
    std::erase_if(callbacks, [&](const ImageLoadingCallbackPtr& c) {
        if (c->url != request->url) return false;
        listeners.push_back(c);
        return true;
    });
    // The copy needs pixels the processor can read, so it is made just for textures that were
    // asked for and delivered readable. If copying fails, the listeners get the original texture.
    if (!listeners.empty() && texture && texture->isReadable() && !request->nonReadable &&
        request->clearMipmaps) {
        try {
            texture = CopyWithoutMipmaps(texture);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("ImageLoader: copy without mipmaps failed: ") + e.what());
        }
    }
    for (const auto& callback : listeners) {
        if (!callback->finishCallback) continue;
        // A listener that throws is logged and the remaining ones are still told.
        try {
            callback->finishCallback(texture, cached, time);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("ImageLoader: listener of ") + request->url +
                                    " failed: " + e.what());
        }
    }
}

void ImageLoader::SaveCacheImage() {
    // Allows one write at a time: Tick starts no other until the completion clears the flag. The
    // entry stays at the front, with its data moved out, until then.
    isSaving = true;
    ImageLoadingSave& entry = toSaveQueue.front();
    const std::string path = entry.path;
    Engine::Files::WriteAllBytesAsync(
        path, std::move(entry.data), [this, alive = alive_, path](std::string error) {
            if (!*alive) return;
            // The name is added after the write has succeeded, so IsLoaded does not point at a
            // file that is still being written.
            if (error.empty())
                cacheEntries.insert(std::filesystem::path(path).filename().string());
            else
                // The entry is dropped and the writer goes on with the next one.
                Engine::Debug::LogError("ImageLoader: cannot write cache file: " + error);
            {
                std::lock_guard lock(lockObject);
                if (!toSaveQueue.empty()) toSaveQueue.pop_front();
            }
            isSaving = false;
        });
}

void ImageLoader::CancelAndRemoveOldRequests() {
    std::lock_guard lock(lockObject);
    // Walks back from the end to index MaxLoadingsAtMoment: with 7 requests and a limit of 5 it
    // visits 6 and 5. The requests stay queued and can start again later. A download that is
    // already done is kept, so its result is still delivered.
    for (size_t i = requests.size(); i-- > MaxLoadingsAtMoment;) {
        const std::string url = requests[i]->url;
        std::erase_if(activeRequests, [&](const std::shared_ptr<ActiveDownload>& d) {
            if (d->request->url != url || d->web->isDone()) return false;
            d->web->Dispose();
            return true;
        });
    }
}

// Listeners are dropped without a finish call, those of `except` included. Its download runs on,
// and a later LoadImageAsync for that address joins it. Cache reads are not stopped; they find no
// listeners when they end.
void ImageLoader::CancelAllRequests(const std::string& except) {
    std::lock_guard lock(lockObject);
    RequestPtr kept;
    for (const auto& request : requests)
        if (request->url == except) kept = request;
    requests.clear();
    callbacks.clear();
    std::erase_if(activeRequests, [&](const std::shared_ptr<ActiveDownload>& d) {
        if (d->request->url == except) return false;
        d->web->Dispose();
        return true;
    });
    // The kept request returns to the queue just when its download is running; if it was still
    // waiting, it is dropped with the rest.
    if (kept && IsDownloading(except)) requests.push_back(kept);
}

// Files in the cache directory are not touched, so saved pictures can still be read from disk
// afterwards.
void ImageLoader::ReleaseAll(const std::string& except) {
    CancelAllRequests(except);
    Engine::Resources::UnloadUnusedAssets();
}

// File and name must go together. A name left behind would send the next request to a missing file
// before it could be downloaded.
void ImageLoader::RemoveLoaded(const std::string& url) {
    Engine::Files::DeleteFile(GetImagePath(url));
    cacheEntries.erase(CacheFileName(url));
}

void ImageLoader::Clear() {
    ClearEditor();
    cacheEntries.clear();
}

// Works on the directory alone; Clear also empties cacheEntries, so that the names do not outlive
// the files.
void ImageLoader::ClearEditor() {
    if (CacheDirectory.empty()) return; // no loader has started yet
    Engine::Files::DeleteDirectory(CacheDirectory);
    Engine::Files::CreateDirectories(CacheDirectory);
}

std::string ImageLoader::MakeExceptionMessage(const std::string& url, const std::string& error,
                                              const std::string& place) {
    std::lock_guard lock(lockObject);
    int waiting = 0, loading = 0;
    // The chosen counter is raised. With 6 requests of which 2 are downloading, this gives waiting
    // 4 and loading 2; pictures being read from the cache count as waiting.
    for (const auto& request : requests)
        (IsDownloading(request->url) ? loading : waiting)++;
    return url + " - " + error + " - { stack waiting:" + std::to_string(waiting) +
           "; stack loading:" + std::to_string(loading) + "; screen:" + place +
           "; region:" + CurrentRegionEnglishName() + " }";
}

std::string ImageLoader::GetDebugStackInfo() const {
    std::lock_guard lock(lockObject);
    std::string info;
    for (const auto& request : requests)
        if (!IsDownloading(request->url)) info += CacheFileName(request->url) + " : waiting \n";
    for (const auto& download : activeRequests) {
        // A progress of 0.426 is shown as 43%. The number after "dwnld" is the timeout as
        // requested, so 0 there means DefaultTimeout is in use.
        const float percent = std::nearbyint(download->web->downloadProgress() * 100.0f);
        info += CacheFileName(download->request->url) + " : dwnld " + FloatText(download->request->timeout) +
                " : prog " + FloatText(percent) + "%\n";
    }
    return info;
}

} // namespace Kestrim::Pazzim::Core::Managers
