/*
 * Saves pack ownership through the file cache, reads it back and checks what happens when the
 * stored file is odd or broken. Records enter the model as content objects or as raw JSON, and
 * those that are not packs are left out of the item list. Save writes when the model is marked
 * changed, so several tests add an item first to make a write happen. The damage tests put raw
 * bytes at the cache path, load them, then save again to see which bytes remain. They rely on the
 * order of load, copy and save, because the copy has to exist before a save can replace the file.
 */
#include "player/models/InventoryModel.h"
#include "common/filecache/Base64.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "content/records/PuzzlesPackItemModel.h"
#include "engine/files/DamagedCopies.h"
#include "engine/prefs/AtomicFile.h"
#include "support/PlayerFixture.h"

#include <filesystem>
#include <nlohmann/json.hpp>

using Kestrim::Pazzim::Core::Models::InventoryItem;
using Kestrim::Pazzim::Core::Models::InventoryModel;
using Kestrim::Pazzim::Models::PuzzleItemModel;
using Kestrim::Pazzim::Models::PuzzlesPackItemModel;
using Tamrook::Cache::KestrimFileCacheModule;
using Json = nlohmann::ordered_json;

namespace {

class InventoryTest : public PlayerFixture {
protected:
    static std::string SavedText() {
        std::optional<std::string> text; // throws when the file is damaged
        KestrimFileCacheModule::LoadFromLocalCache(InventoryModel::InventoryLocalKey, text);
        return text.value_or("<none>");
    }
};

TEST_F(InventoryTest, RoundTripThroughTheAnnotatedFile) {
    InventoryModel inventory;
    PuzzlesPackItemModel cats(12), dogs(3);
    inventory.AddItem(cats);
    inventory.AddItem(dogs);
    inventory.Save();

    auto doc = Json::parse(SavedText());
    EXPECT_TRUE(doc.contains("$type"));
    // The saved list is an object that holds its records under "$values". Loading also accepts a
    // plain array, as the hand-written files in the tests below show.
    ASSERT_TRUE(doc["inventory"].contains("$values")) << doc.dump();
    auto& values = doc["inventory"]["$values"];
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0]["id"], 12);
    EXPECT_EQ(values[0]["type"], 2);
    EXPECT_TRUE(values[0].contains("$type"));
    EXPECT_EQ(values[1]["id"], 3);
    // The file itself is one line of Base64 and a line feed.
    std::string file = TestSupport::TempFolder::Read(KestrimFileCacheModule::FilePath("InventoryData"));
    // The first line feed being the last byte proves there is a single line. A brace is not in the
    // Base64 alphabet, so finding none shows that the JSON is not stored as plain text.
    EXPECT_EQ(file.find('\n'), file.size() - 1);
    EXPECT_EQ(file.find('{'), std::string::npos);

    Restart();
    // A fresh model is filled by Load alone, so the answers below come from the stored records and
    // not from the objects added above.
    InventoryModel loaded;
    loaded.Load();
    EXPECT_TRUE(loaded.HasItem(cats));
    EXPECT_TRUE(loaded.HasItem(dogs));
    EXPECT_FALSE(loaded.HasItem(PuzzlesPackItemModel(4)));
    EXPECT_FALSE(loaded.HasItem(PuzzleItemModel(12))) << "a puzzle with a pack's id is not that pack";
    ASSERT_EQ(loaded.GetItemsByType(2).size(), 2u);
    EXPECT_EQ(loaded.GetItemsByType(2)[0]->id, 12);
    EXPECT_TRUE(loaded.GetItemAs<InventoryItem::InventoryPuzzlesPackItem>(dogs));
    EXPECT_TRUE(loaded.IsDirty()) << "loading adds every record, which marks the model changed";
}

TEST_F(InventoryTest, SavingUnchangedWritesNothing) {
    InventoryModel inventory;
    inventory.Save();
    EXPECT_FALSE(KestrimFileCacheModule::SaveIsExist(InventoryModel::InventoryLocalKey));
    inventory.AddItem(PuzzlesPackItemModel(1));
    inventory.Save();
    // Deleting the entry makes a skipped write visible. The model was saved just before and is
    // unchanged, so the second Save must not bring the file back.
    KestrimFileCacheModule::RemoveData(InventoryModel::InventoryLocalKey);
    inventory.Save();
    EXPECT_FALSE(KestrimFileCacheModule::SaveIsExist(InventoryModel::InventoryLocalKey));
    // Marking the model changed is enough to force a write, even though its items are the same as
    // at the last save.
    inventory.SetDirty();
    inventory.Save();
    EXPECT_TRUE(KestrimFileCacheModule::SaveIsExist(InventoryModel::InventoryLocalKey));
}

TEST_F(InventoryTest, RecordsOfOtherKindsAreDropped) {
    InventoryModel inventory;
    inventory.AddItem(Json::object());
    EXPECT_FALSE(inventory.IsDirty()) << "an empty record is ignored";
    // A type 1 record does not become an item, yet it still marks the model changed. Only the
    // empty object leaves the mark alone.
    inventory.AddItem(Json{{"id", 5}, {"type", 1}});
    EXPECT_TRUE(inventory.IsDirty());
    // An id given as text is converted, so "7" is found below as the number 7. Of the four things
    // added in this test, this is the one that stays.
    inventory.AddItem(Json{{"id", "7"}, {"type", 2}});
    inventory.AddItem(PuzzleItemModel(9));
    ASSERT_EQ(inventory.Items().size(), 1u);
    EXPECT_EQ(inventory.Items()[0]->id, 7);
}

TEST_F(InventoryTest, AFileWithTwoEntriesForOnePackLoadsBoth) {
    // Three records go in and two come out: both entries for pack 4 are kept, since loading does
    // not merge duplicates, and the type 3 record is dropped.
    KestrimFileCacheModule::SaveToLocalCache(
        "InventoryData", R"({"inventory":[{"id":4,"type":2},{"id":4,"type":2},{"id":8,"type":3}]})");
    InventoryModel inventory;
    inventory.Load();
    EXPECT_EQ(inventory.Items().size(), 2u);
    PuzzlesPackItemModel pack(4);
    EXPECT_TRUE(inventory.HasItem(pack));
}

TEST_F(InventoryTest, EqualityRules) {
    InventoryItem::InventoryPuzzlesPackItem item(4);
    EXPECT_TRUE(item.Equals(PuzzlesPackItemModel(4)));
    EXPECT_FALSE(item.Equals(PuzzleItemModel(4)));
    EXPECT_FALSE(item.Equals(Json{{"id", 4}})) << "a pack entry needs a name in the record";
    EXPECT_TRUE(item.Equals(Json{{"id", 4}, {"name", "Cats"}}));
    // The plain item needs nothing but a matching id, so it accepts a record without a name and a
    // puzzle alike. The pack item is stricter and refuses even this plain item with the same id 4.
    InventoryItem plain(1, 4);
    EXPECT_TRUE(plain.Equals(Json{{"id", 4}}));
    EXPECT_TRUE(plain.Equals(PuzzleItemModel(4)));
    EXPECT_FALSE(item.Equals(plain));
    EXPECT_TRUE(item.Equals(InventoryItem::InventoryPuzzlesPackItem(4)));
}

// Each damaged file is kept aside byte for byte before anything can replace it, and what could
// be read is loaded; a save afterwards never touches the copy.
TEST_F(InventoryTest, DamagedFilesAreKeptAsideBeforeTheNextSave) {
    // Encodes text the way the cache stores it, so the first four cases get past the Base64 step
    // and fail later, in the JSON or its records.
    auto base64 = [](const std::string& text) { return Tamrook::Cache::Base64::Encode(text) + "\n"; };
    struct Case {
        const char* name;
        std::string file; // the raw bytes of InventoryData.dat
        size_t items;
    };
    // The last number is how many items can still be read. It is 1 only for the mixed list, where
    // the id "x" cannot become a number and is skipped while pack 6 is kept. The deeply nested
    // case holds 100000 open brackets, and loading it must end in a logged error, not an
    // exception.
    const Case cases[] = {
        {"not JSON", base64("{\"inventory\": ["), 0},
        {"no inventory list", base64(R"({"inventory": 5})"), 0},
        {"a bad record among good ones", base64(R"({"inventory":[{"id":"x","type":2},{"id":6,"type":2}]})"),
         1},
        {"nested far too deep",
         base64("{\"inventory\": " + std::string(100000, '[') + std::string(100000, ']') + "}"), 0},
        {"not Base64", "eyJpbnZlbnRvcnkiOltdfQ==%\n", 0},
        {"Base64 of bytes that are not UTF-8", "//4=\n", 0},
    };
    const std::string path = KestrimFileCacheModule::FilePath(InventoryModel::InventoryLocalKey);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies from the previous case are removed first, so the count of one below belongs to
        // this case.
        for (const auto& copy : Engine::Files::DamagedCopies(path))
            std::filesystem::remove(copy);
        TestSupport::TempFolder::Write(path, c.file);
        errors.clear();
        InventoryModel inventory;
        EXPECT_NO_THROW(inventory.Load());
        EXPECT_EQ(inventory.Items().size(), c.items);
        ASSERT_FALSE(errors.empty());
        // Listed after Load and before Save, which shows that loading makes the copy.
        const auto copies = Engine::Files::DamagedCopies(path);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(errors.back().find(copies[0]), std::string::npos) << "the log names the copy";

        inventory.AddItem(PuzzlesPackItemModel(40));
        inventory.Save();
        EXPECT_EQ(TestSupport::TempFolder::Read(copies[0]), c.file) << "the copy holds the file as it was";
        // The mixed list gives 1 readable item plus pack 40, so 2 come back; the other cases give
        // 0 + 1.
        InventoryModel reloaded;
        reloaded.Load();
        EXPECT_EQ(reloaded.Items().size(), c.items + 1) << "the save kept what was readable";
    }
}

TEST_F(InventoryTest, AMissingOrEmptyFileIsNoDamage) {
    const std::string path = KestrimFileCacheModule::FilePath(InventoryModel::InventoryLocalKey);
    // The first round has no file at all and the second stores an empty text. Both must load as an
    // empty inventory, with no error and no copy kept aside.
    for (bool empty : {false, true}) {
        if (empty) KestrimFileCacheModule::SaveToLocalCache(InventoryModel::InventoryLocalKey, "");
        InventoryModel inventory;
        inventory.Load();
        EXPECT_TRUE(inventory.Items().empty());
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(Engine::Files::DamagedCopies(path).empty());
}

// When the damaged file cannot be copied, it is all there is: the run leaves it in place.
TEST_F(InventoryTest, ADamagedFileThatCannotBeKeptAsideIsNeverOverwritten) {
    const std::string path = KestrimFileCacheModule::FilePath(InventoryModel::InventoryLocalKey);
    TestSupport::TempFolder::Write(path, "%%% not base64\n");
    Engine::AtomicFile::SetFailureHook(
        [](Engine::AtomicFile::Step s) { return s == Engine::AtomicFile::Step::Write; });
    InventoryModel inventory;
    inventory.Load();
    // The failure covers loading alone. Writes work again before Save, so an unchanged file below
    // means the model held the save back, not that the disk refused it.
    Engine::AtomicFile::SetFailureHook({});
    inventory.AddItem(PuzzlesPackItemModel(3));
    inventory.Save();
    EXPECT_EQ(TestSupport::TempFolder::Read(path), "%%% not base64\n");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("cannot be saved"), std::string::npos) << errors[0];
}

} // namespace
