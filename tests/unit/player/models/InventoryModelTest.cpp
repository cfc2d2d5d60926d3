#include "player/models/InventoryModel.h"
#include "common/filecache/KestrimFileCacheModule.h"
#include "content/records/PuzzlesPackItemModel.h"
#include "support/PlayerFixture.h"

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
        std::optional<std::string> text;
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
    ASSERT_TRUE(doc["inventory"].contains("$values")) << doc.dump();
    auto& values = doc["inventory"]["$values"];
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0]["id"], 12);
    EXPECT_EQ(values[0]["type"], 2);
    EXPECT_TRUE(values[0].contains("$type"));
    EXPECT_EQ(values[1]["id"], 3);
    // The file itself is one line of Base64 and a line feed.
    std::string file = TestSupport::TempFolder::Read(KestrimFileCacheModule::FilePath("InventoryData"));
    EXPECT_EQ(file.find('\n'), file.size() - 1);
    EXPECT_EQ(file.find('{'), std::string::npos);

    Restart();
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
    KestrimFileCacheModule::RemoveData(InventoryModel::InventoryLocalKey);
    inventory.Save();
    EXPECT_FALSE(KestrimFileCacheModule::SaveIsExist(InventoryModel::InventoryLocalKey));
    inventory.SetDirty();
    inventory.Save();
    EXPECT_TRUE(KestrimFileCacheModule::SaveIsExist(InventoryModel::InventoryLocalKey));
}

TEST_F(InventoryTest, RecordsOfOtherKindsAreDropped) {
    InventoryModel inventory;
    inventory.AddItem(Json::object());
    EXPECT_FALSE(inventory.IsDirty()) << "an empty record is ignored";
    inventory.AddItem(Json{{"id", 5}, {"type", 1}});
    EXPECT_TRUE(inventory.IsDirty());
    inventory.AddItem(Json{{"id", "7"}, {"type", 2}});
    inventory.AddItem(PuzzleItemModel(9));
    ASSERT_EQ(inventory.Items().size(), 1u);
    EXPECT_EQ(inventory.Items()[0]->id, 7);
}

TEST_F(InventoryTest, AFileWithTwoEntriesForOnePackLoadsBoth) {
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
    InventoryItem plain(1, 4);
    EXPECT_TRUE(plain.Equals(Json{{"id", 4}}));
    EXPECT_TRUE(plain.Equals(PuzzleItemModel(4)));
    EXPECT_FALSE(item.Equals(plain));
    EXPECT_TRUE(item.Equals(InventoryItem::InventoryPuzzlesPackItem(4)));
}

TEST_F(InventoryTest, DamagedFilesGiveAnEmptyInventoryAndAreKept) {
    struct Case {
        const char* name;
        std::string text;
        size_t items;
    };
    const Case cases[] = {
        {"missing", "", 0},
        {"not JSON", "{\"inventory\": [", 0},
        {"no inventory list", R"({"inventory": 5})", 0},
        {"a bad record among good ones", R"({"inventory":[{"id":"x","type":2},{"id":6,"type":2}]})", 1},
        {"nested far too deep",
         "{\"inventory\": " + std::string(100000, '[') + std::string(100000, ']') + "}", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KestrimFileCacheModule::RemoveData(InventoryModel::DamagedCopyKey);
        KestrimFileCacheModule::RemoveData(InventoryModel::InventoryLocalKey);
        if (!c.text.empty())
            KestrimFileCacheModule::SaveToLocalCache(InventoryModel::InventoryLocalKey, c.text);
        errors.clear();
        InventoryModel inventory;
        EXPECT_NO_THROW(inventory.Load());
        EXPECT_EQ(inventory.Items().size(), c.items);
        if (c.text.empty()) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        EXPECT_EQ(errors.size(), 1u);
        std::optional<std::string> kept;
        KestrimFileCacheModule::LoadFromLocalCache(InventoryModel::DamagedCopyKey, kept);
        EXPECT_EQ(kept, c.text);
    }
    // Files that are not Base64, or Base64 of bytes that are not UTF-8: the file cache reports
    // them, the inventory starts empty.
    for (const char* raw : {"%%% not base64\n", "//4=\n"}) {
        TestSupport::TempFolder::Write(KestrimFileCacheModule::FilePath("InventoryData"), raw);
        InventoryModel inventory;
        EXPECT_NO_THROW(inventory.Load());
        EXPECT_TRUE(inventory.Items().empty());
    }
}

} // namespace
