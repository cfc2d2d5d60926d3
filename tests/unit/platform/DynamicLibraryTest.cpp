// Libraries opened on first use: the first name that loads is taken, functions are found by name,
// and a library or function that is not there is reported by name instead of crashing.
#include "platform/DynamicLibrary.h"
#include "platform/net/CurlLibrary.h"

#include <gtest/gtest.h>

using Engine::Platform::DynamicLibrary;

TEST(DynamicLibrary, OpensTheFirstNameThatLoadsAndReportsWhatIsMissing) {
    DynamicLibrary missing({"libquiltra-missing.so.7", "libquiltra-absent.so"});
    EXPECT_FALSE(missing.loaded());
    EXPECT_NE(missing.error().find("libquiltra-missing.so.7"), std::string::npos) << missing.error();
    EXPECT_NE(missing.error().find("libquiltra-absent.so"), std::string::npos) << missing.error();
    int (*function)() = nullptr;
    EXPECT_FALSE(missing.Find("anything", function));

    DynamicLibrary curl({"libquiltra-missing.so.7", "libcurl.so.4"});
    ASSERT_TRUE(curl.loaded()) << curl.error();
    decltype(&curl_version) version = nullptr;
    ASSERT_TRUE(curl.Find("curl_version", version));
    EXPECT_NE(std::string(version()).find("libcurl"), std::string::npos);
    EXPECT_FALSE(curl.Find("curl_no_such_function", version));
    EXPECT_NE(curl.error().find("curl_no_such_function"), std::string::npos);
}

TEST(DynamicLibrary, LibcurlIsOpenedOnceWithEveryFunction) {
    const Engine::Platform::CurlLibrary* first = Engine::Platform::Curl();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Engine::Platform::Curl(), first);
    EXPECT_NE(first->curl_multi_wakeup, nullptr);
}
