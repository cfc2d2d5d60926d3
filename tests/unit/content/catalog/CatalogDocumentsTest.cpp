// Reading the catalog documents: defaults for missing fields, errors that name the place of a
// damaged field, and the running window of an event.
#include "content/catalog/CatalogDocuments.h"
#include "common/utils/JsonFields.h"

#include <gtest/gtest.h>

using namespace Kestrim::Pazzim::Data;
using Engine::DateTime;
using Kestrim::Utils::DocumentError;

namespace {

// Each document leaves out different fields, and the checks below pair an absent field with its
// default: the first pack has no "ads", so it reads false, and the second has only an id, so its
// puzzle list is empty. The member "colour" belongs to no field and must pass without an error.
TEST(CatalogDocumentsTest, MissingFieldsTakeDefaultsAndUnknownOnesAreIgnored) {
    JSONPuzzlePacks packs = ParsePuzzlePacks(R"({"puzzle_packs": [
        {"id": 4, "name": "Cats", "paid": true, "price": 300, "colour": "red",
         "puzzles": [{"id": 2, "difficulties": ["square22", "hex45"], "for_lives": true, "uid": "x"},
                     {"id": 3, "preset": null}]},
        {"id": 5}]})",
                                             "test");
    EXPECT_EQ(packs.content_build, "");
    // A fatal check, because the lines below index entries 0 and 1 and would read past the end of
    // a shorter list.
    ASSERT_EQ(packs.puzzle_packs.size(), 2u);
    const JSONPuzzlesPack& cats = packs.puzzle_packs[0];
    EXPECT_EQ(cats.name, "Cats");
    EXPECT_TRUE(cats.paid);
    EXPECT_FALSE(cats.ads);
    EXPECT_EQ(cats.price, 300);
    ASSERT_EQ(cats.puzzles.size(), 2u);
    EXPECT_EQ(cats.puzzles[0].difficulties, (std::vector<std::string>{"square22", "hex45"}));
    EXPECT_TRUE(cats.puzzles[0].for_lives);
    EXPECT_EQ(cats.puzzles[0].uid, "x");
    EXPECT_EQ(cats.puzzles[1].preset, "") << "null reads as missing";
    EXPECT_TRUE(packs.puzzle_packs[1].puzzles.empty()) << "a pack without puzzles has none";

    JSONBonusList bonus = ParseBonusList(R"({"puzzles": [{"id": 4, "bonus_index": [5, 35]}]})", "test");
    ASSERT_EQ(bonus.puzzles.size(), 1u);
    EXPECT_EQ(bonus.puzzles[0].bonus_index, (std::vector<int>{5, 35}));

    JSONEvents events =
        ParseEvents(R"({"events": [{"date": "2027-03-01T10:00:00", "title": "Spring"}]})", "test");
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].duration, 2) << "an event without duration lasts two days";
    EXPECT_EQ(events.events[0].reward, 0);
    EXPECT_TRUE(events.events[0].puzzles.empty());
}

TEST(CatalogDocumentsTest, DamagedDocumentsNameThePlace) {
    struct Case {
        const char* text;
        const char* where; // expected in the error
    };
    // The second argument of the parser, "doc", becomes the root of the reported path, and list
    // positions in it count from 0: the 7 in the second-level list is doc.puzzle_packs[0]. Two
    // kinds of oversized number differ. 3000000000 is valid JSON but exceeds 2147483647, so the
    // field is named; 1e400 exceeds the range of a double, so the text as a whole is refused as
    // not JSON.
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"puzzle_packs\": [", "not JSON"},
        {"[1, 2]", "expected a JSON object"},
        {R"({"puzzle_packs": {"id": 1}})", "doc.puzzle_packs: expected a list"},
        {R"({"puzzle_packs": [7]})", "doc.puzzle_packs[0]: expected an object"},
        {R"({"puzzle_packs": [{"id": 1, "price": "cheap"}]})",
         "doc.puzzle_packs[0].price: expected an integer"},
        {R"({"puzzle_packs": [{"id": 1.5}]})", "doc.puzzle_packs[0].id: expected a whole number"},
        {R"({"puzzle_packs": [{"id": 3000000000}]})", "doc.puzzle_packs[0].id: expected a 32-bit integer"},
        {R"({"puzzle_packs": [{"id": -3000000000}]})", "doc.puzzle_packs[0].id: expected a 32-bit integer"},
        {R"({"puzzle_packs": [{"id": 1e400}]})", "not JSON"},
        {R"({"puzzle_packs": [{"paid": "yes"}]})", "doc.puzzle_packs[0].paid: expected true or false"},
        {R"({"puzzle_packs": [{"name": 12}]})", "doc.puzzle_packs[0].name: expected a text"},
        {R"({"puzzle_packs": [{"puzzles": [{"difficulties": ["a", 2]}]}]})",
         "doc.puzzle_packs[0].puzzles[0].difficulties[1]: expected a text"},
        {R"({"content_build": 5})", "doc.content_build: expected a text"},
    };
    // Reaching ADD_FAILURE means that nothing was thrown. It is not fatal, so the remaining rows
    // still run and one run shows every row that misbehaves.
    for (const Case& c : cases) {
        try {
            ParsePuzzlePacks(c.text, "doc");
            ADD_FAILURE() << "read without error: " << c.text;
        } catch (const DocumentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos)
                << c.text << " gave: " << e.what();
        }
    }
    // For the other two parsers only the error type is checked, not the place it names.
    EXPECT_THROW(ParseBonusList(R"({"puzzles": [{"bonus_index": [1, "2"]}]})", "doc"), DocumentError);
    EXPECT_THROW(ParseEvents(R"({"events": [{"duration": "long"}]})", "doc"), DocumentError);
    // Whole-valued numbers and 0/1 flags are what hand-edited documents often hold.
    JSONPuzzlePacks lenient =
        ParsePuzzlePacks(R"({"puzzle_packs": [{"id": 3.0, "ads": 1, "paid": 0}]})", "doc");
    // 3.0 reads as 3 while 1.5 is refused in the table above: a number is judged by its value, not
    // by how it is written.
    EXPECT_EQ(lenient.puzzle_packs[0].id, 3);
    EXPECT_TRUE(lenient.puzzle_packs[0].ads);
    EXPECT_FALSE(lenient.puzzle_packs[0].paid);
}

TEST(CatalogDocumentsTest, AnEventRunsFromItsStartThroughItsLastSecond) {
    JSONEvent event;
    event.date = "2027-03-01T10:00:00";
    event.duration = 2;
    struct Case {
        DateTime now;
        bool running;
    };
    // The window is the start plus the duration in days of 24 hours, with both ends included: 1
    // March 10:00:00 plus 2 days gives 3 March 10:00:00, which still runs, and one second later
    // does not.
    const Case cases[] = {
        {{2027, 3, 1, 9, 59, 59}, false}, {{2027, 3, 1, 10, 0, 0}, true}, // the first second
        {{2027, 3, 2, 18, 30, 0}, true},  {{2027, 3, 3, 10, 0, 0}, true}, // the last second, inclusive
        {{2027, 3, 3, 10, 0, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(event.IsRunning(c.now), c.running)
            << c.now.Hour() << ":" << c.now.Minute() << ":" << c.now.Second() << " on day " << c.now.Day();

    // The members are filled by position, so reordering the fields of JSONEvent changes what these
    // two literals mean. Here one day from 1 March midnight ends exactly at the tested moment, the
    // inclusive end again.
    JSONEvent usDate{"03/01/2027", 1, "", "", 0, {}};
    EXPECT_TRUE(usDate.IsRunning({2027, 3, 2, 0, 0, 0})) << "month/day/year dates read too";
    // With 1000 days the duration cannot be what stops the event: an unreadable date gives no
    // start, and without a start it runs at no time.
    JSONEvent broken{"the first of March", 1000, "", "", 0, {}};
    EXPECT_FALSE(broken.Start());
    EXPECT_FALSE(broken.IsRunning({2027, 3, 2}));
}

} // namespace
