/*
 * Carries callbacks from other threads to the main thread, and turns full-screen advert revenue
 * into social SDK events. The callback queue and its count change together under one recursive
 * lock, while the tracking, loading and saving of revenue take no lock and so belong on the main
 * thread. A tracked impression is sent at once, added to the buffer and saved; the one that fills
 * the buffer also sends the sum as a purchase. The saved file lets a part-filled buffer continue
 * after a restart, provided it is loaded before tracking begins.
 */
#include "services/ads/AdUtils.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "services/thirdparty/SocialSdk.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Tamrook::Ads {
namespace {
std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// "{0} ... {1}" with each index replaced by its argument.
std::string Format(std::string text, const std::vector<std::string>& arguments) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes after the inserted text, so an argument containing its own mark is
        // not expanded again and the loop ends.
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + arguments[i].size()))
            text.replace(at, mark.size(), arguments[i]);
    }
    return text;
}
} // namespace

void AdUtils::CallEventInMainThread(SimpleCallback callback) {
    if (!callback) return;
    std::lock_guard guard(lock);
    mainThreadEvents.push_back({std::move(callback)});
    ++mainThreadEventsCount;
}

void AdUtils::UpdateThreadStack() {
    // Held for the whole run, so other threads wait to append until it ends. The mutex must be
    // recursive because a callback may queue another from this same thread.
    std::lock_guard guard(lock);
    if (mainThreadEventsCount <= 0) return;
    // The count is read again on each turn: a callback queued at index 1 while index 0 runs is
    // still reached in this call.
    for (int i = 0; i < mainThreadEventsCount; ++i) {
        SimpleCallback callback = mainThreadEvents[i].callback; // the list may grow while it runs
        try {
            callback();
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("Main-thread callback failed: ") + e.what());
        } catch (...) {
            Engine::Debug::LogError("Main-thread callback failed");
        }
    }
    mainThreadEvents.clear();
    mainThreadEventsCount = 0;
}

int AdUtils::MainThreadEventsCount() {
    std::lock_guard guard(lock);
    return mainThreadEventsCount;
}

void AdUtils::TrackAdRevenueForSocial(double revenue, const std::string& moduleName,
                                      const std::string& adNetworkName) {
    auto& social = ThirdParty::Social::Instance();
    // Leaving here skips the buffer too, so this impression does not count towards the next
    // purchase.
    if (!social.IsInitialized()) {
        Engine::Debug::LogError("FB is not initialized!");
        return;
    }
    const auto& modules = SocialFullscreenAdModules;
    if (std::find(modules.begin(), modules.end(), Lower(moduleName)) == modules.end()) return;

    // Only the single event has this floor. A revenue of 0.004 is sent as 0.01, but 0.004 goes
    // into the buffer and the later sum.
    const double value = std::max(revenue, 0.01);
    social.LogAppEvent("ad_revenue_max", value,
                       {{"value", value},
                        {"fb_num_items", 1},
                        {"fb_currency", "USD"},
                        {"fb_content_type", moduleName},
                        {"fb_content_id", adNetworkName}});
    Engine::Debug::Log(
        Format("[AdRevenue - Facebook] Event ad_revenue_max for module {0} logged with: value =  "
               "{1} (before round was: {3}); currency = USD; fb_content_id = {2};",
               {moduleName, Number(value), adNetworkName, Number(revenue)}));

    socialPurchaseEvents.push_back({revenue});
    const int count = static_cast<int>(socialPurchaseEvents.size());
    if (count == SocialPurchaseEventsBufferSize) {
        double sum = 0;
        for (const auto& e : socialPurchaseEvents)
            sum += e.revenue;
        social.LogPurchase(sum, "USD",
                           {{"fb_num_items", SocialPurchaseEventsBufferSize},
                            {"fb_currency", "USD"},
                            {"fb_content_type", "ad_revenue"}});
        Engine::Debug::Log(
            Format("[AdRevenue - Facebook] Event Purchase for module {0} logged with: "
                   "fb_num_items = {2}; value =  {1}; currency = USD; fb_content_type = ad_revenue;",
                   {moduleName, Number(sum), std::to_string(SocialPurchaseEventsBufferSize)}));
        socialPurchaseEvents.clear();
    } else {
        Engine::Debug::Log(Format("[AdRevenue - Facebook] Ad impressions collected: {0}. Buffer size is: {1}",
                                  {std::to_string(count), std::to_string(SocialPurchaseEventsBufferSize)}));
    }
    // Saved after either branch, so the file also becomes an empty list once a purchase has been
    // sent.
    SaveSocialEventsBuffer();
}

std::string AdUtils::BufferFilePath() {
    return Engine::Application::persistentDataPath() + BufferFileName;
}

void AdUtils::LoadSocialEventsBuffer() {
    socialPurchaseEvents.clear();
    auto bytes = Engine::Files::ReadAllBytes(BufferFilePath());
    if (!bytes) return;
    std::string text(bytes->begin(), bytes->end());
    // Only the first line is parsed; the list is saved as compact JSON, which has no line breaks.
    text = text.substr(0, text.find('\n'));
    // With exceptions off, bad text gives a discarded value, which fails the array test below.
    // Blank text and a JSON null start empty without a warning.
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_array()) {
        const bool blank = text.find_first_not_of(" \t\r") == std::string::npos;
        if (!blank && !document.is_null())
            Engine::Debug::LogWarning("Ad revenue buffer " + BufferFilePath() +
                                      " is not a list; starting empty");
        return;
    }
    for (const auto& entry : document)
        if (entry.is_object() && entry.contains("revenue") && entry["revenue"].is_number())
            socialPurchaseEvents.push_back({entry["revenue"].get<double>()});
}

void AdUtils::SaveSocialEventsBuffer() {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : socialPurchaseEvents)
        list.push_back({{"revenue", e.revenue}});
    const std::string text = list.dump();
    std::string error;
    if (!Engine::Files::WriteAllBytes(BufferFilePath(), {text.begin(), text.end()}, &error))
        Engine::Debug::LogError("Cannot write the ad revenue buffer: " + error);
}

void AdUtils::Reset() {
    std::lock_guard guard(lock);
    mainThreadEvents.clear();
    mainThreadEventsCount = 0;
    socialPurchaseEvents.clear();
}

} // namespace Tamrook::Ads
