/*
 * Feeds hand-written argument lists to the option parser and checks the profile, the errors and
 * the leftover arguments that come back, then exercises the process-wide device services. The
 * parser tests fill a local DeviceProfile, so of their values only the app version reaches shared
 * state. The Device tests work on the one shared profile, the URL opener and the clipboard back
 * end. An opener or back end installed here captures local variables by reference, so it has to be
 * taken out again before its test returns.
 */
#include "engine/device/Device.h"
#include "engine/core/Application.h"
#include "engine/device/DeviceOptions.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using Engine::DeviceProfile;
using Engine::NetworkReachability;

namespace {

// Takes the list by value to put a program name in front, as in a real argv; that name comes back
// as the first entry of rest.
Engine::DeviceOptionsResult Parse(std::vector<const char*> args, DeviceProfile& profile) {
    args.insert(args.begin(), "quiltra");
    return Engine::ParseDeviceOptions(static_cast<int>(args.size()), args.data(), profile);
}

TEST(DeviceOptions, DefaultsDescribeAPhoneAtApiLevel34) {
    DeviceProfile p;
    EXPECT_EQ(p.screenWidth, 1080);
    EXPECT_EQ(p.screenHeight, 1920);
    EXPECT_EQ(p.apiLevel, 34);
    EXPECT_EQ(p.internetReachability, NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_GT(p.systemMemorySize, 2500) << "adverts run on the default device";
}

TEST(DeviceOptions, EveryValueCanBeSet) {
    DeviceProfile p;
    // Mixes the two spellings, "--name value" and "--name=value". A value with a space, such as
    // "iPad Pro", stays in one piece.
    auto r = Parse({"--screen", "1536x2048", "--device-model=iPad Pro", "--memory-mb", "2048", "--api-level",
                    "29", "--reachability", "carrier", "--device-id", "abc", "--package-id", "com.example.q",
                    "--app-version=2.0.1"},
                   p);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.rest, std::vector<std::string>{"quiltra"});
    EXPECT_EQ(p.screenWidth, 1536);
    EXPECT_EQ(p.screenHeight, 2048);
    EXPECT_EQ(p.deviceModel, "iPad Pro");
    EXPECT_EQ(p.systemMemorySize, 2048);
    EXPECT_EQ(p.apiLevel, 29);
    EXPECT_EQ(p.internetReachability, NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(p.deviceUniqueIdentifier, "abc");
    EXPECT_EQ(p.applicationIdentifier, "com.example.q");
    EXPECT_EQ(Engine::Application::version(), "2.0.1");
    // The version is held by Application and not by the local profile, so it would carry over into
    // later tests if it were not put back.
    Engine::Application::SetVersion(QUILTRA_VERSION);

    // Width and height can also be set one by one, here over the pair that --screen left in the
    // same profile.
    Parse({"--reachability=none", "--screen-width", "800", "--screen-height=600"}, p);
    EXPECT_EQ(p.internetReachability, NetworkReachability::NotReachable);
    EXPECT_EQ(p.screenWidth, 800);
    EXPECT_EQ(p.screenHeight, 600);
}

TEST(DeviceOptions, BadValuesAreReportedAndNotApplied) {
    // Covers junk before and after a number, a negative size, a screen without a height, a zero
    // width, an unknown word, an empty value and an option with its value missing.
    const std::vector<std::vector<const char*>> bad = {
        {"--api-level", "x34"}, {"--api-level", "34x"},   {"--memory-mb", "-1"}, {"--screen", "1080"},
        {"--screen", "0x10"},   {"--reachability", "5g"}, {"--device-model="},   {"--api-level"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0]);
        DeviceProfile p;
        auto r = Parse(args, p);
        ASSERT_EQ(r.errors.size(), 1u);
        // The message must start with the option's name. "--device-model=" is cut at the equals
        // sign; without one, find gives npos and substr keeps the whole name. Calling rfind from
        // position 0 can match only at the start.
        EXPECT_EQ(r.errors[0].rfind(std::string(args[0]).substr(0, std::string(args[0]).find('=')), 0), 0u);
        DeviceProfile untouched;
        EXPECT_EQ(p.apiLevel, untouched.apiLevel);
        EXPECT_EQ(p.systemMemorySize, untouched.systemMemorySize);
        EXPECT_EQ(p.screenWidth, untouched.screenWidth);
        EXPECT_EQ(p.deviceModel, untouched.deviceModel);
        EXPECT_EQ(p.internetReachability, untouched.internetReachability);
    }
}

TEST(DeviceOptions, OtherArgumentsPassThroughInOrder) {
    DeviceProfile p;
    // "--api-levels=3" begins like a known option but is passed on, so names are matched whole and
    // not by prefix.
    auto r = Parse({"--headless", "--api-level", "30", "--data", "dir", "--api-levels=3"}, p);
    EXPECT_EQ(r.rest, (std::vector<std::string>{"quiltra", "--headless", "--data", "dir", "--api-levels=3"}));
    EXPECT_EQ(p.apiLevel, 30);
}

TEST(Device, UniqueIdentifierIsStableAcrossRuns) {
    TestSupport::TempFolder folder(true);
    auto& profile = Engine::Device::Profile();
    // Profile() hands out a reference to shared state. An empty identifier makes the next query
    // look it up again, which stands in for a new process; the last clear keeps this one from
    // reaching other tests.
    profile.deviceUniqueIdentifier.clear();
    const std::string first = Engine::Device::deviceUniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    profile.deviceUniqueIdentifier.clear(); // a new run reads the kept identifier
    EXPECT_EQ(Engine::Device::deviceUniqueIdentifier(), first);
    profile.deviceUniqueIdentifier.clear();
}

TEST(Device, OpeningAddressesIsRecordedAndHandedToTheOpener) {
    Engine::Device::ClearOpenedUrls();
    std::vector<std::string> opened;
    Engine::Device::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    Engine::Device::Profile().applicationIdentifier = "com.kestrim.quiltra";
    Engine::Device::OpenURL("https://example.org/privacy.html");
    // Builds its address from the applicationIdentifier set above and goes through the same opener
    // and record as OpenURL.
    Engine::Device::OpenStorePage();
    Engine::Device::SetUrlOpener(nullptr);
    const std::vector<std::string> expected = {
        "https://example.org/privacy.html",
        "https://play.google.com/store/apps/details?id=com.kestrim.quiltra"};
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(Engine::Device::OpenedUrls(), expected);
}

TEST(Device, SystemBrowserRefusesAnythingButWebAddresses) {
    TestSupport::LogCapture log;
    // The last address has an accepted scheme but contains a line break, so the scheme alone does
    // not decide. One warning is expected for each of the four.
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://x.org/\nrm"})
        Engine::Device::SystemBrowserOpener(url);
    EXPECT_EQ(log.warnings.size(), 4u);
}

TEST(Device, ClipboardKeepsTextOrUsesTheBackEnd) {
    Engine::Device::SetClipboard("hello");
    EXPECT_EQ(Engine::Device::Clipboard(), "hello");
    std::string system;
    // The brackets are added on the way in, so reading "[x]" shows that both the write and the
    // read went through the back end.
    Engine::Device::SetClipboardBackend([&] { return system; },
                                        [&](const std::string& t) { system = "[" + t + "]"; });
    Engine::Device::SetClipboard("x");
    EXPECT_EQ(Engine::Device::Clipboard(), "[x]");
    Engine::Device::SetClipboardBackend(nullptr, nullptr);
    // The text from before the back end returns: "x" went to the back end only and did not
    // overwrite it.
    EXPECT_EQ(Engine::Device::Clipboard(), "hello");
}

} // namespace
