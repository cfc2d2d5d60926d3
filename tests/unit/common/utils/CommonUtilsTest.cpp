/*
 * Table-driven checks of the text, time and device helpers: number grouping, Unix seconds, tablet
 * detection, placeholders, countdown texts and the date formats with their parsers. Most tests
 * feed fixed inputs to functions that need no engine fixture. The exceptions touch shared engine
 * state: the device profile is saved and put back, the list of opened pages is cleared first, and
 * the tests that depend on a zone set Europe/Berlin before they build or parse a date.
 */
#include "common/utils/CommonUtils.h"
#include "common/utils/DateTexts.h"
#include "engine/device/Device.h"

#include <gtest/gtest.h>

using Engine::DateTime;
using Kestrim::Utils::CommonUtils;
using Kestrim::Utils::CountdownParts;

namespace {

TEST(CommonUtils, NumberGroupsOfThree) {
    // Groups are counted from the right, and the sign stays outside them. INT64_MIN is listed
    // because its positive value does not fit in int64_t, so code that simply negates the number
    // would overflow.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {950, "950"},
        {1000, "1 000"},
        {12345, "12 345"},
        {999999, "999 999"},
        {1234567, "1 234 567"},
        {-1500, "-1 500"},
        {INT64_MIN, "-9 223 372 036 854 775 808"},
    };
    for (auto [number, text] : cases)
        EXPECT_EQ(CommonUtils::GetStringNumberFormat(number), text) << number;
}

TEST(CommonUtils, UnixSecondsReadTheClockWithoutZones) {
    EXPECT_EQ(CommonUtils::ConvertToUnixTimestamp(DateTime(1970, 1, 1)), 0.0);
    // 19789 days of 86400 seconds plus 57909 seconds for 16:05:09 give 1709827509. The 999
    // milliseconds are dropped, not rounded up.
    EXPECT_EQ(CommonUtils::ConvertToUnixTimestamp(DateTime(2024, 3, 7, 16, 5, 9, 999)), 1709827509.0);
    // Half a second before the epoch is -0.5, which floors to -1. A cast to an integer would cut
    // it to 0.
    EXPECT_EQ(CommonUtils::ConvertToUnixTimestamp(DateTime(1969, 12, 31, 23, 59, 59, 500)), -1.0)
        << "rounded down";
    // A local reading counts as it stands, whatever the zone.
    DateTime local(2024, 3, 7, 16, 5, 9, 0, Engine::DateTimeKind::Local);
    EXPECT_EQ(CommonUtils::ConvertToUnixTimestamp(local), 1709827509.0);
}

TEST(CommonUtils, TabletTest) {
    // A reference to the shared profile, so the cases below change what the whole process sees.
    // The copy in the next statement is what restores it at the end.
    auto& profile = Engine::Device::Profile();
    const auto saved = profile;
    struct Case {
        int w, h;
        const char* model;
        bool tablet;
    };
    // The limit is a height of 1.6 times the width, inclusive: 1600 / 1000 counts as a tablet and
    // 1601 / 1000 does not. The last case has a phone-like ratio of about 1.78, yet its iPad model
    // name is enough.
    const Case cases[] = {{1080, 1920, "Pixel", false},
                          {1536, 2048, "Pixel", true},
                          {1000, 1600, "Pixel", true},
                          {1000, 1601, "Pixel", false},
                          {1080, 1920, "iPad8,1", true}};
    for (auto c : cases) {
        profile.screenWidth = c.w;
        profile.screenHeight = c.h;
        profile.deviceModel = c.model;
        EXPECT_EQ(CommonUtils::IsIPadDevice(), c.tablet) << c.w << "x" << c.h << " " << c.model;
    }
    profile = saved;
}

TEST(CommonUtils, StorePageAndApiLevel) {
    // Empties the shared list so that the single entry expected below can only come from this
    // call.
    Engine::Device::ClearOpenedUrls();
    CommonUtils::GotoAppMarketRateUpPage();
    ASSERT_EQ(Engine::Device::OpenedUrls().size(), 1u);
    EXPECT_EQ(Engine::Device::OpenedUrls()[0],
              "https://play.google.com/store/apps/details?id=" + Engine::Device::applicationIdentifier());
    EXPECT_EQ(CommonUtils::GetSDKInt(), Engine::Device::apiLevel());
}

TEST(CommonUtils, FormatPlaceholders) {
    // An index may be used more than once.
    EXPECT_EQ(CommonUtils::Format("{0} of {1}, {0}!", {"a", "b"}), "a of b, a!");
    // Anything that is not a valid index into the arguments stays in the text as written: an index
    // past the end, a letter, empty braces, and a number too large for any 64-bit integer, which
    // must not throw.
    EXPECT_EQ(CommonUtils::Format("{2} {x} {} {99999999999999999999}", {"a"}),
              "{2} {x} {} {99999999999999999999}");
}

TEST(Countdown, SplitsSecondsAsTheRuleSays) {
    struct Case {
        double v;
        const char* hours;
        const char* clock;
    };
    // The value is rounded up to whole seconds before it is split, so the carry reaches minutes
    // and hours: 3599.2 becomes 3600 and reads 1h 00m 00s, never 59m 60s. Hours do not roll over
    // into days: 90061 is 25 * 3600 + 61. Rounding up also keeps 0.4 from showing as zero while
    // time is left.
    const Case cases[] = {
        {0, "0h 00m 00s", "0:00:00"},       {5, "0h 00m 05s", "0:00:05"},
        {65, "0h 01m 05s", "0:01:05"},      {3600, "1h 00m 00s", "1:00:00"},
        {3725.2, "1h 02m 06s", "1:02:06"},  {86399, "23h 59m 59s", "23:59:59"},
        {90061, "25h 01m 01s", "25:01:01"}, {59.5, "0h 01m 00s", "0:01:00"}, // part seconds round up
        {3599.2, "1h 00m 00s", "1:00:00"},  {0.4, "0h 00m 01s", "0:00:01"},
    };
    for (auto c : cases) {
        auto parts = CountdownParts::From(c.v);
        EXPECT_EQ(parts.HoursText(), c.hours) << c.v;
        EXPECT_EQ(parts.ClockText(), c.clock) << c.v;
    }
}

TEST(DateTexts, BothWrittenFormsAndTheirParsing) {
    struct Case {
        DateTime date;
        const char* enUs;
        const char* invariant;
    };
    // The rows cover the traps of the 12-hour clock: midnight is written 12 AM, half past noon is
    // 12:30 PM, and 11:59:59 is still AM. The first form has no leading zeros in month, day and
    // hour, while the second pads them.
    const Case cases[] = {
        {DateTime(2024, 3, 7, 16, 5, 9), "3/7/2024 4:05:09 PM", "03/07/2024 16:05:09"},
        {DateTime(2024, 12, 31, 0, 0, 0), "12/31/2024 12:00:00 AM", "12/31/2024 00:00:00"},
        {DateTime(2025, 1, 1, 12, 30, 0), "1/1/2025 12:30:00 PM", "01/01/2025 12:30:00"},
        {DateTime(2024, 2, 29, 11, 59, 59), "2/29/2024 11:59:59 AM", "02/29/2024 11:59:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Kestrim::Utils::FormatEnUsDateTime(c.date), c.enUs);
        EXPECT_EQ(Kestrim::Utils::FormatInvariantDateTime(c.date), c.invariant);
        EXPECT_EQ(Kestrim::Utils::ParseDateTime(c.enUs), c.date) << c.enUs;
        EXPECT_EQ(Kestrim::Utils::ParseDateTime(c.invariant), c.date) << c.invariant;
    }
    // The parser is more lenient than the two writers: the time may be missing and means midnight,
    // a T may separate an ISO date, and outer spaces, a lower-case pm and absent seconds are
    // accepted.
    EXPECT_EQ(Kestrim::Utils::ParseDateTime("3/7/2024"), DateTime(2024, 3, 7));
    EXPECT_EQ(Kestrim::Utils::ParseDateTime("2024-03-07T16:05:09"), DateTime(2024, 3, 7, 16, 5, 9));
    EXPECT_EQ(Kestrim::Utils::ParseDateTime(" 3/7/2024 4:05 pm "), DateTime(2024, 3, 7, 16, 5, 0));
}

TEST(DateTexts, MalformedTextsParseToNothing) {
    // Leniency ends at values that do not exist. Besides months, days and minutes out of range,
    // this covers 29 February in a common year, hours 0 and 13 next to AM or PM, two-digit years,
    // year 0 and trailing text.
    for (const char* bad : {"", "yesterday", "13/1/2024 1:00:00 PM", "2/30/2024", "2/29/2023",
                            "3/7/2024 25:00:00", "3/7/2024 13:00:00 PM", "3/7/2024 0:10:00 AM", "3/7/24",
                            "3/7/2024 4:65:00 PM", "3/7/2024 4:05:09 PM trailing", "0/7/2024", "3/7/0000"})
        EXPECT_FALSE(Kestrim::Utils::ParseDateTime(bad).has_value()) << bad;
}

TEST(DateTexts, FirstLaunchMarkRoundTrip) {
    Engine::Clock::SetTimeZone("Europe/Berlin");
    // Berlin is one hour ahead of UTC on this date, so 16:05:09 is stored as 15:05:09 UTC.
    DateTime local(2024, 3, 7, 16, 5, 9, 0, Engine::DateTimeKind::Local);
    std::string text = Kestrim::Utils::FormatRegage(local);
    ASSERT_EQ(text[0], '-') << "the local-time mark sets the top bit";
    // 2024-03-07 15:05:09 UTC in 100 ns ticks since 0001-01-01, with the top bit set.
    const uint64_t utcTicks = 638454207090000000ull;
    // The 64-bit value is printed as a signed decimal, which is why a set top bit shows up as a
    // minus sign.
    EXPECT_EQ(text, std::to_string(static_cast<int64_t>(utcTicks | 0x8000000000000000ull)));
    auto back = Kestrim::Utils::ParseRegage(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->TotalMilliseconds(), local.TotalMilliseconds());
    // Digits followed by a letter, a lone sign and a number beyond 64 bits must all fail as a
    // whole, with no partly read value.
    for (const char* bad : {"", "abc", "12x", "-", "99999999999999999999"})
        EXPECT_FALSE(Kestrim::Utils::ParseRegage(bad).has_value()) << bad;
    Engine::Clock::SetTimeZone("");
}

TEST(DateTexts, Iso8601WithOffsetReadsBackAsTheSameInstant) {
    Engine::Clock::SetTimeZone("Europe/Berlin");
    const DateTime winter(2024, 3, 7, 16, 5, 9, 250, Engine::DateTimeKind::Local);
    // Summer time gives +02:00, so this instant is 22:30 UTC on 30 June. The round trip therefore
    // crosses a day and a month, and the offset must be the one valid on the date itself.
    const DateTime summer(2024, 7, 1, 0, 30, 0, 0, Engine::DateTimeKind::Local);
    EXPECT_EQ(Kestrim::Utils::FormatIso8601Local(winter), "2024-03-07T16:05:09.250+01:00");
    EXPECT_EQ(Kestrim::Utils::FormatIso8601Local(summer), "2024-07-01T00:30:00.000+02:00");
    for (const DateTime& d : {winter, summer})
        EXPECT_EQ(Kestrim::Utils::ParseIso8601(Kestrim::Utils::FormatIso8601Local(d)), d);
    struct Case {
        const char* text;
        DateTime local;
    };
    // Each text is converted to Berlin time. For example, 10:05:09.5 at -05:00 is 15:05:09.5 UTC,
    // hence 16:05:09.500 local. A fraction may have any of the lengths shown, and is kept to the
    // millisecond.
    const Case cases[] = {
        {"2024-03-07T15:05:09Z", DateTime(2024, 3, 7, 16, 5, 9)},             // UTC
        {"2024-03-07T10:05:09.5-05:00", DateTime(2024, 3, 7, 16, 5, 9, 500)}, // another zone
        {"2024-03-07T16:05:09.1234567+01:00", DateTime(2024, 3, 7, 16, 5, 9, 123)},
        {"2024-03-07T16:05:09", DateTime(2024, 3, 7, 16, 5, 9)}, // no offset: local
    };
    for (const auto& c : cases)
        EXPECT_EQ(Kestrim::Utils::ParseIso8601(c.text), c.local) << c.text;
    // This parser is stricter than ParseDateTime: it wants the T separator and rejects the
    // month-first form.
    for (const char* bad : {"", "2024-02-30T00:00:00Z", "2024-03-07 16:05:09", "2024-03-07T16:05:09+25:00",
                            "2024-03-07T16:05:09+01:00 x", "03/07/2024 16:05:09"})
        EXPECT_FALSE(Kestrim::Utils::ParseIso8601(bad).has_value()) << bad;
    Engine::Clock::SetTimeZone("");
}

} // namespace
