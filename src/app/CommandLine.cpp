/*
 * Turns the argument list into a run description plus a list of error texts. The device profile's
 * options are taken out first, and what is left goes through one pass that fills the description.
 * Rules that join several options, such as tablet shape with size or field options with a layout,
 * wait until that pass ends, so the order of options on the command line does not matter to them.
 * A bad value is noted and parsing goes on, so one run can report several mistakes.
 */
#include "app/CommandLine.h"

#include "engine/device/Device.h"
#include "engine/device/DeviceOptions.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace Kestrim::Pazzim {
namespace {

// Written by hand, apart from the parser: an option added to Parse needs its line here, and ranges
// quoted here, such as 1 to 2147483647 for --seed, have to match the bounds passed there. The text
// ends with a newline because UsageText appends the next heading directly.
const char* kUsage = R"(Usage: quiltra [options]
  --headless             no window: off-screen drawing and virtual time
  --driver               automation driver: JSON requests on stdin, answers on stdout
  --driver-script FILE   the driver, reading its requests from FILE
  --echo                 print each driver request to stderr
  --size WxH             window (or off-screen) size in pixels (default 540x960)
  --tablet               tablet shape and layout (768x1024 unless --size is given; the device
                         profile's screen becomes 1536x2048 unless --screen is given)
  --screenshot FILE      save a PNG after --frames N frames (default 1), then quit
  --frames N             how many frames to run before the screenshot
  --data DIR             the read-only data folder (default: the build's data folder)
  --user-data DIR        the writable data folder (default: ~/.local/share/quiltra)
  --content-url URL      base address of the picture server (default: the bundled content)
  --template PATH        show one view template (a resource path or a .json file)
  --remote-config-url URL  the remote configuration document (default: none; fetches fail)
  --accept-consent       the consent form counts as accepted (tests, tours, scripted runs)
  --seed N               every random choice (shuffles, hints, advert fills, the device
                         identifier of a fresh data folder) drawn from N, 1 to 2147483647
  --clock TIME           the clock stands at this local time from launch (2027-01-31T23:59:00);
                         the driver's clock command moves it
  --ad-fill-rate F       share of advert loads the test ad network fills, 0 to 1 (default 1)
  --ad-load-delay S      seconds from an advert load to its answer (default 0.5)
  --ad-length S          seconds of a full-screen test advert before it can be closed (default 5)
  --ads-instant          test adverts finish at once, watched to the end, without a view
  --cloud-unavailable    the second outside service reports itself unavailable
  --deferred-app-link URL  the deferred app link the local social SDK reports
  The primary analytics API key is read from $QUILTRA_PRIMARY_ANALYTICS_KEY when set.
  --ui-harness           the main scene's user interface alone (for the driver's ui_ commands)
  --tour DIR             every screen and popup in turn: DIR/<name>.png and DIR/sheet.png
  --lang CODE            the language of --ui-harness and --tour (en, de, es, fr, ru, zh)
  --help                 this text
Development entry (one field in a bare scene):
  --field NAME           play the layout NAME (the names are listed below)
  --picture FILE_OR_URL  the picture: a JPEG or PNG file, or an http(s):// or file:// address
  --lives                a lives puzzle (three hearts; the run fails when they are gone)
  --first-level          play as the very first level
  --autoplay             the solver plays through pointer drags; ends after the win
  --wrong-moves N        wrong trades the solver makes first
  --mid-screenshot FILE  PNG after --mid-drags drags of the solver
  --mid-drags N          drags before the mid-game screenshot (default 3)
  With --screenshot the field is saved after the win (--autoplay) or after --frames N (120).
)";

// Accepts a text only when the whole of it is a number within lo and hi, both included. "12" gives
// 12, while "12px", " 12", "+12" and an empty text give nothing.
std::optional<int> ParseInt(const std::string& text, int lo, int hi) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so comparing end with the end
    // of the text is what rejects "12px". A number too big for int comes back as an error in ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
        return std::nullopt;
    return value;
}

// The same whole-text rule as ParseInt, for decimals; "0.5" and "5e-1" both give 0.5.
std::optional<double> ParseDouble(const std::string& text, double lo, double hi) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The range test is written as a negated "inside" because from_chars also reads "nan", and
    // every comparison with NaN is false. Testing value < lo || value > hi would let it through.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !(value >= lo && value <= hi))
        return std::nullopt;
    return value;
}

// Splits at the first 'x' and needs a whole number from 1 to 8192 on both sides: "540x960" gives
// 540 and 960, while "540x960x2" fails because "960x2" is not a number. w and h are written only
// after both halves have passed, so a failure leaves them as they were.
bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const auto width = ParseInt(text.substr(0, x), 1, 8192), height = ParseInt(text.substr(x + 1), 1, 8192);
    if (!width || !height) return false;
    w = *width;
    h = *height;
    return true;
}

// Reads our options (the device profile's are already taken out) into `c`.
void Parse(const std::vector<std::string>& args, CommandLine& c) {
    RunDescription& o = c.run;
    // These record that an option was present, which the values alone cannot show; the checks
    // after the loop depend on them.
    bool sizeGiven = false, fieldOptionGiven = false;
    // Starts at 1, so the list must still hold the program name at index 0.
    for (size_t i = 1; i < args.size(); ++i) {
        std::string a = args[i], value;
        bool hasInlineValue = false;
        // Only the first '=' splits, so "--data=a=b" becomes the option "--data" with the value
        // "a=b". Arguments without the leading "--" are left whole.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasInlineValue = true;
        }
        // The option's value, after '=' or as the next argument; false (an error noted) when none.
        auto next = [&](std::string& out, const char* what) {
            // The comma expression assigns and then returns true. An inline value counts as given
            // even when it is empty, as in "--data=".
            if (hasInlineValue) return out = value, true;
            if (i + 1 >= args.size()) {
                c.errors.push_back(a + " needs " + what);
                return false;
            }
            // Moves the outer loop's index on, so the value is not read again as an option. The
            // lambda captures i by reference for this.
            out = args[++i];
            return true;
        };
        // Reads a whole number into out. On a missing or bad value out keeps what it held, so the
        // default survives and an error is noted.
        auto number = [&](int& out, int lo, int hi) {
            std::string text;
            if (!next(text, "a number")) return;
            if (auto n = ParseInt(text, lo, hi))
                out = *n;
            else
                c.errors.push_back(a + " takes a whole number from " + std::to_string(lo) + " to " +
                                   std::to_string(hi) + ", not '" + text + "'");
        };
        // The decimal twin of number. Its message prints the limits through std::to_string, so a
        // range of 0 to 1 reads "0.000000 to 1.000000".
        auto decimal = [&](double& out, double lo, double hi) {
            std::string text;
            if (!next(text, "a number")) return;
            if (auto n = ParseDouble(text, lo, hi))
                out = *n;
            else
                c.errors.push_back(a + " takes a number from " + std::to_string(lo) + " to " +
                                   std::to_string(hi) + ", not '" + text + "'");
        };
        std::string v;
        auto& ads = o.services.testAds;
        // Names are compared whole, after the '=' part is cut off. Whatever matches no branch, a
        // stray word included, ends in the last one and is reported as it was typed, from args[i].
        if (a == "--help" || a == "-h")
            c.help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--driver")
            o.driver = true;
        else if (a == "--echo")
            o.echo = true;
        else if (a == "--tablet")
            o.tablet = true;
        else if (a == "--driver-script") {
            // Naming a script also switches the driver on, so --driver need not be given as well.
            if (next(o.driverScript, "a file")) o.driver = true;
        } else if (a == "--size") {
            // When the value is missing, next has already noted the error, and the short circuit
            // keeps a second one from being added.
            if (next(v, "WxH") && !ParseSize(v, o.width, o.height))
                c.errors.push_back("--size takes WxH, e.g. 540x960");
            sizeGiven = true;
        } else if (a == "--screenshot")
            next(o.screenshot, "a file");
        else if (a == "--frames")
            number(o.frames, 0, 1000000);
        else if (a == "--data")
            next(o.dataDir, "a folder");
        else if (a == "--user-data")
            next(o.userDataDir, "a folder");
        else if (a == "--content-url")
            next(o.contentUrl, "an address");
        else if (a == "--remote-config-url")
            next(o.remoteConfigUrl, "an address");
        else if (a == "--accept-consent")
            o.services.consentPreAccepted = true;
        else if (a == "--seed") {
            // The upper bound is the largest 32-bit int, so the cast to uint32_t loses nothing.
            // The test adverts get the seed here; the device profile gets it in ParseCommandLine,
            // once parsing is over.
            int seed = 0;
            number(seed, 1, 2147483647);
            o.seed = static_cast<uint32_t>(seed);
            o.services.testAds.seed = o.seed;
        } else if (a == "--clock") {
            // The assignment sits inside the condition: a text that does not parse leaves the
            // clock empty and adds the error.
            if (next(v, "a local time") && !(o.clock = Engine::Clock::ParseIsoLocal(v)))
                c.errors.push_back("--clock takes a local time like 2027-01-31T23:59:00, not '" + v + "'");
        } else if (a == "--ad-fill-rate")
            decimal(ads.fillRate, 0, 1);
        else if (a == "--ad-load-delay")
            decimal(ads.loadDelaySeconds, 0, 3600);
        else if (a == "--ad-length")
            decimal(ads.advertSeconds, 0, 3600);
        else if (a == "--ads-instant")
            ads.instant = true;
        else if (a == "--cloud-unavailable")
            o.services.cloudAvailable = false;
        else if (a == "--deferred-app-link")
            next(o.services.deferredAppLink, "an address");
        else if (a == "--template") {
            // The options that choose a mode overwrite one another, so the last one given decides.
            if (next(o.templatePath, "a path")) o.mode = RunDescription::Mode::Template;
        } else if (a == "--ui-harness")
            o.mode = RunDescription::Mode::UiHarness;
        else if (a == "--tour") {
            if (next(o.tourDir, "a folder")) o.mode = RunDescription::Mode::Tour;
        } else if (a == "--lang")
            next(o.language, "a language code");
        else if (a == "--field") {
            if (next(o.field.field, "a layout name")) o.mode = RunDescription::Mode::Field;
        } else if (a == "--picture") {
            // The flag is set even if the value is missing, because the option was still used and
            // the check on --field below should count it.
            next(o.field.picture, "a file or an address");
            fieldOptionGiven = true;
        } else if (a == "--lives")
            o.field.lives = fieldOptionGiven = true;
        else if (a == "--first-level")
            o.field.firstLevel = fieldOptionGiven = true;
        else if (a == "--autoplay")
            o.field.autoplay = fieldOptionGiven = true;
        else if (a == "--wrong-moves") {
            number(o.field.wrongMoves, 0, 1000);
            fieldOptionGiven = true;
        } else if (a == "--mid-screenshot") {
            next(o.field.midScreenshot, "a file");
            fieldOptionGiven = true;
        } else if (a == "--mid-drags") {
            number(o.field.midDrags, 0, 100000);
            fieldOptionGiven = true;
        } else
            c.errors.push_back("unknown option " + args[i]);
    }
    // Done after the loop so that "--size 800x600 --tablet" and the reverse order both keep
    // 800x600.
    if (o.tablet && !sizeGiven) o.width = 768, o.height = 1024;
    if (o.mode == RunDescription::Mode::Field && o.field.picture.empty())
        c.errors.push_back("--field needs --picture FILE_OR_URL");
    // These options fill only o.field, so without the field mode they are reported rather than
    // silently dropped.
    if (o.mode != RunDescription::Mode::Field && fieldOptionGiven)
        c.errors.push_back("--picture, --lives, --first-level, --autoplay, --wrong-moves and --mid-... "
                           "belong to the development entry: give --field NAME too");
}

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine c;
    c.run.device = Engine::Device::Profile();
    // Has to come before Parse, which would call the device profile's options unknown. Its errors
    // also come first in the list.
    auto device = Engine::ParseDeviceOptions(argc, argv, c.run.device);
    c.errors = std::move(device.errors);
    Parse(device.rest, c);
    // Set after Parse, since the seed is not known earlier.
    c.run.device.identifierSeed = c.run.seed;
    // The tablet shape is a tablet's screen too (the game tells tablets by the device's screen),
    // unless the device profile names a screen of its own.
    bool screenGiven = false;
    // Looks through the raw arguments because the screen options are no longer in device.rest.
    // "--screen" is 8 characters long, so the character at index 8 decides: '=' or '-' continues a
    // screen option, while "--screenshot" has 's' there and does not count.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i]; // --screen, --screen-width, --screen-height (not --screenshot)
        screenGiven =
            screenGiven || (a.rfind("--screen", 0) == 0 && (a.size() == 8 || a[8] == '=' || a[8] == '-'));
    }
    // Changes the device's screen, which is separate from the window size set in Parse: 1536x2048
    // is twice 768x1024 each way.
    if (c.run.tablet && !screenGiven) {
        c.run.device.screenWidth = 1536;
        c.run.device.screenHeight = 2048;
    }
    return c;
}

std::string UsageText() {
    return kUsage + std::string("Device profile:\n") + Engine::DeviceOptionsHelp();
}

} // namespace Kestrim::Pazzim
