/*
 * Turns the text of a catalog document into plain structs. The text is parsed to JSON first, then
 * a JsonFields view copies the wanted fields out, and the puzzle lists of packs, bonus list and
 * events go through one shared reader. An event keeps its date as text, so its start is worked out
 * anew on each query and a bad date shows up there, not while reading.
 */
#include "content/catalog/CatalogDocuments.h"

#include "common/utils/DateTexts.h"
#include "common/utils/JsonFields.h"

namespace Kestrim::Pazzim::Data {
namespace {
using Utils::JsonFields;

std::vector<JSONPuzzle> ReadPuzzles(const JsonFields& owner) {
    std::vector<JSONPuzzle> puzzles;
    owner.Each("puzzles", [&](const JsonFields& p) {
        // The values are matched by position, so they must follow the member order of JSONPuzzle;
        // swapping uid and preset there would still compile.
        puzzles.push_back({p.Int("id"), p.String("uid"), p.Strings("difficulties"), p.String("preset"),
                           p.Bool("for_lives"), p.Ints("bonus_index")});
    });
    return puzzles;
}

} // namespace

JSONPuzzlePacks ParsePuzzlePacks(const std::string& text, const std::string& source) {
    const nlohmann::json document = JsonFields::Parse(text, source);
    JsonFields root(document, source);
    JSONPuzzlePacks packs;
    packs.content_build = root.String("content_build");
    root.Each("puzzle_packs", [&](const JsonFields& p) {
        packs.puzzle_packs.push_back(
            {p.Int("id"), p.String("name"), p.Bool("ads"), p.Bool("paid"), p.Int("price"), ReadPuzzles(p)});
    });
    return packs;
}

JSONBonusList ParseBonusList(const std::string& text, const std::string& source) {
    const nlohmann::json document = JsonFields::Parse(text, source);
    return {ReadPuzzles(JsonFields(document, source))};
}

JSONEvents ParseEvents(const std::string& text, const std::string& source) {
    const nlohmann::json document = JsonFields::Parse(text, source);
    JSONEvents events;
    JsonFields(document, source).Each("events", [&](const JsonFields& e) {
        events.events.push_back({e.String("date"), e.Int("duration", JSONEvent::DefaultDuration),
                                 e.String("title"), e.String("image"), e.Int("reward"), ReadPuzzles(e)});
    });
    return events;
}

std::optional<Engine::DateTime> JSONEvent::Start() const {
    return Utils::ParseDateTime(date);
}

// A start on day 10 at 09:00 with a duration of 2 runs through day 12 at 09:00. A date that does
// not parse counts as not running.
bool JSONEvent::IsRunning(const Engine::DateTime& now) const {
    auto start = Start();
    return start && now >= *start && now <= start->AddDays(duration);
}

} // namespace Kestrim::Pazzim::Data
