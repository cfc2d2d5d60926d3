/*
 * Answers device questions from one shared profile and passes web addresses and clipboard text to
 * callbacks when a back end has installed them. The getters read the profile at each call, so a
 * change made through Profile() shows at the next one. Without callbacks, addresses are only
 * recorded and logged, and the clipboard is a string in memory.
 */
#include "engine/device/Device.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"

#include <fstream>
#include <random>

namespace Engine::Device {
namespace {
DeviceProfile profile;
std::vector<std::string> openedUrls;
UrlOpener urlOpener;
std::string clipboardText;
std::function<std::string()> clipboardGet;
std::function<void(const std::string&)> clipboardSet;

// Accepts only the form NewIdentifier produces, so an empty, shortened or edited file counts as
// holding no identifier.
bool IsHexId(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string NewIdentifier() {
    // A nonzero seed repeats the same identifier on every run; 0 takes a seed from random_device.
    std::mt19937 random(profile.identifierSeed ? profile.identifierSeed : std::random_device{}());
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i)
        id += "0123456789abcdef"[digit(random)];
    return id;
}

// The identifier lives in its own small file so that it survives a reset of the preferences.
std::string StoredIdentifier() {
    const std::string path = Application::persistentDataPath() + "/device_id";
    std::string id;
    if (std::ifstream in(path); in) std::getline(in, id);
    if (IsHexId(id)) return id;
    id = NewIdentifier();
    std::string error;
    // A failed write is only logged. The new identifier still serves this run, because
    // deviceUniqueIdentifier() keeps it in the profile.
    if (!AtomicFile::Write(path, id + "\n", &error))
        Debug::LogError("Device: cannot keep the device identifier: " + error);
    return id;
}
} // namespace

DeviceProfile& Profile() {
    return profile;
}
int screenWidth() {
    return profile.screenWidth;
}
int screenHeight() {
    return profile.screenHeight;
}
std::string deviceModel() {
    return profile.deviceModel;
}
int systemMemorySize() {
    return profile.systemMemorySize;
}
NetworkReachability internetReachability() {
    return profile.internetReachability;
}
int apiLevel() {
    return profile.apiLevel;
}
std::string applicationIdentifier() {
    return profile.applicationIdentifier;
}

const std::string& deviceUniqueIdentifier() {
    // The file is consulted only while the field is empty, so a value set by option or test is
    // returned as it is, without the hexadecimal check.
    if (profile.deviceUniqueIdentifier.empty()) profile.deviceUniqueIdentifier = StoredIdentifier();
    return profile.deviceUniqueIdentifier;
}

void OpenURL(const std::string& url) {
    // Recorded before the opener runs, so the list also holds addresses that the opener refuses.
    openedUrls.push_back(url);
    Debug::Log("Device: open " + url);
    if (urlOpener) urlOpener(url);
}

std::string StorePageUrl(const std::string& applicationId) {
    return "https://play.google.com/store/apps/details?id=" + applicationId;
}

void OpenStorePage() {
    OpenURL(StorePageUrl(profile.applicationIdentifier));
}
void SetUrlOpener(UrlOpener opener) {
    urlOpener = std::move(opener);
}
const std::vector<std::string>& OpenedUrls() {
    return openedUrls;
}
void ClearOpenedUrls() {
    openedUrls.clear();
}

std::string Clipboard() {
    return clipboardGet ? clipboardGet() : clipboardText;
}

void SetClipboard(const std::string& text) {
    if (clipboardSet)
        clipboardSet(text);
    else
        clipboardText = text;
}

void SetClipboardBackend(std::function<std::string()> get, std::function<void(const std::string&)> set) {
    clipboardGet = std::move(get);
    clipboardSet = std::move(set);
}

} // namespace Engine::Device
