/*
 * Builds the number and countdown texts that screens show, answers questions about the device, and
 * loads or frees asset bundles as routines. CountdownParts::From splits a duration into numbers
 * and pads, Args puts them in a fixed order, and Format drops them into the pattern that HoursText
 * or ClockText supplies. The prefab load does not unload the archive it opens; that is left to
 * FreeBundle.
 */
#include "common/utils/CommonUtils.h"

#include "common/Constants.h"
#include "engine/device/Device.h"

#include "engine/core/Log.h"
#include "engine/resources/Template.h"

#include <cmath>
#include <memory>

namespace Kestrim::Utils {
namespace {
constexpr int64_t kUnixEpochMs = 62135596800000; // 1970-01-01 in milliseconds since 0001-01-01
}

std::string CommonUtils::GetStringNumberFormat(int64_t number) {
    // Negating in unsigned arithmetic also covers the lowest int64_t, whose positive counterpart
    // does not fit in int64_t.
    uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    std::string digits = std::to_string(magnitude);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes in where the digits left are a multiple of three: for 12345 that is at i =
        // 2, giving "12 345". The i > 0 test keeps 123456 from starting with a space.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ' ';
        text += digits[i];
    }
    return number < 0 ? "-" + text : text;
}

double CommonUtils::ConvertToUnixTimestamp(const Engine::DateTime& date) {
    int64_t ms = date.TotalMilliseconds() - kUnixEpochMs;
    // floor rather than a cast, so times before 1970 also round down: 500 ms before the epoch
    // gives -0.5 and then -1.
    return std::floor(static_cast<double>(ms) / 1000.0);
}

bool CommonUtils::IsIPadDevice() {
    float width = static_cast<float>(Engine::Device::screenWidth());
    float ratio = width > 0 ? static_cast<float>(Engine::Device::screenHeight()) / width : 0.0f;
    return ratio <= 1.6f || Engine::Device::deviceModel().find("iPad") != std::string::npos;
}

void CommonUtils::GotoAppMarketRateUpPage() {
    Engine::Device::OpenStorePage();
}

int CommonUtils::GetSDKInt() {
    return Engine::Device::apiLevel();
}

Engine::Routine CommonUtils::LoadAssetBundlePrefab(std::string archive, std::string name,
                                                   std::function<void(Engine::TemplatePtr)> callback,
                                                   bool async) {
    std::string lower = name;
    // tolower is only defined for unsigned char values and EOF, so a char that may be negative is
    // cast first.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string path = "assets/bundles/prefabs/" + lower + ".prefab";
    // Locals that live across a suspension are kept at function scope, named.
    auto opened = std::make_shared<std::optional<std::shared_ptr<Engine::AssetBundle>>>();
    // The outer optional tells whether the open has finished, the inner pointer whether it worked.
    // Only the async open can leave the optional empty past this point.
    if (auto loaded = Engine::AssetBundle::Loaded(archive))
        *opened = loaded;
    else if (!async)
        *opened = Engine::AssetBundle::LoadFromFile(archive);
    else
        Engine::AssetBundle::LoadFromFileAsync(
            archive, [opened](std::shared_ptr<Engine::AssetBundle> b) { *opened = b; });
    Engine::Until archiveOpen([opened] { return opened->has_value(); });
    // Skipped when the answer is already there, so a call with async false reaches its callback
    // without suspending.
    if (!opened->has_value()) co_await archiveOpen;
    std::shared_ptr<Engine::AssetBundle> bundle = **opened;
    if (!bundle) {
        Engine::Debug::LogError("LoadAssetBundlePrefab: the archive \"" + archive + "\" does not open");
        co_return;
    }
    Engine::TemplatePtr prefab = bundle->LoadTemplate(path);
    if (callback) callback(prefab);
    if (async) co_await Engine::NextFrame{};
}

Engine::Routine CommonUtils::FreeBundle(std::string name, bool freeObjects) {
    // The match is by substring, so one call can unload several bundles, and an empty name matches
    // them all.
    for (const auto& bundle : Engine::AssetBundle::GetAllLoadedAssetBundles())
        if (bundle->name().find(name) != std::string::npos) bundle->Unload(freeObjects);
    Engine::Resources::UnloadUnusedAssets();
    co_await Engine::NextFrame{};
}

std::string CommonUtils::Format(const std::string& pattern, const std::vector<std::string>& args) {
    std::string text;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            // A placeholder is one to four digits between braces, which keeps stoul far from
            // overflow. "{}", "{x}" and "{12345}" fail this test and are copied as text.
            if (close != std::string::npos && close > i + 1 && close - i <= 5 &&
                pattern.find_first_not_of("0123456789", i + 1) == close) {
                size_t index = std::stoul(pattern.substr(i + 1, close - i - 1));
                // An index with no argument leaves its placeholder in the text. Inserted arguments
                // are not scanned again, so braces inside them stay as they are.
                if (index < args.size()) {
                    text += args[index];
                    i = close;
                    continue;
                }
            }
        }
        text += pattern[i];
    }
    return text;
}

CountdownParts CountdownParts::From(double v) {
    // Part seconds count as a whole one, rounded up before the split: 59.5 s left reads 0:01:00,
    // never 0:00:60.
    const double whole = std::ceil(v);
    CountdownParts p;
    // For v = 3725.2, whole is 3726: hours 1, minutes floor(126 / 60) = 2, seconds 3726 - 120 -
    // 3600 = 6, which ClockText shows as 1:02:06.
    p.hours = static_cast<int64_t>(std::floor(whole / 3600.0));
    p.minutes = static_cast<int>(std::floor((whole - 3600.0 * static_cast<double>(p.hours)) / 60.0));
    p.seconds = static_cast<int>(whole - 60.0 * p.minutes - 3600.0 * static_cast<double>(p.hours));
    p.minutesPad = p.minutes < 10 ? Pazzim::Constants::Zero : "";
    p.secondsPad = p.seconds < 10 ? Pazzim::Constants::Zero : "";
    return p;
}

std::vector<std::string> CountdownParts::Args() const {
    // The patterns below depend on this order: {1} and {3} are the pads, directly before the
    // numbers they belong to.
    return {std::to_string(hours), minutesPad, std::to_string(minutes), secondsPad, std::to_string(seconds)};
}

std::string CountdownParts::HoursText() const {
    return CommonUtils::Format("{0}h {1}{2}m {3}{4}s", Args());
}
std::string CountdownParts::ClockText() const {
    return CommonUtils::Format("{0}:{1}{2}:{3}{4}", Args());
}

} // namespace Kestrim::Utils
