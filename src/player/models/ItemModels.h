#pragma once
// The plain item models and records that the achievements, quests, notifications, tournaments,
// shop and saved-puzzle code fill and read.
#include "common/models/BaseModels.h"
#include "engine/core/Clock.h"

#include <nlohmann/ordered_map.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Kestrim::Pazzim::Models {

enum class AchievementType {
    CompleteNPuzzles = 1,
    CollectNStars = 2,
    BuyNPuzzlesPacks = 3,
    CompleteNEvents = 4,
    CompleteNPuzzlesByDay = 5
};
enum class QuestType { CompleteNPuzzles = 1, TimeSpentInGame = 2, UseNHints = 3, BuyNPuzzlesPacks = 4 };
enum class InGameNotificationType { Achievement = 0, Daily = 1 };

struct AchievementGrade {
    int required = 0;
    int reward = 0;
};

class AchievementItemModel : public Core::Models::BaseItemModel {
public:
    Core::Models::BaseItemType Type() const override { return Core::Models::BaseItemType::Achievement; }
    void SetId(int value) { id = value; }

    AchievementType achievementType = AchievementType::CompleteNPuzzles;
    std::string key;
    std::string key_title;
    std::vector<AchievementGrade> grades;
    int categoryId = 0;
    int difficulty = 0;
    int currentGrade = 0;
    bool completed = false;
    int progress = 0;
    Engine::DateTime lastDate;
};

struct AchievementItemProgressModel {
    int id = 0;
    int grade = 0;
    int progress = 0;
    Engine::DateTime lastDate;
};

class QuestItemModel : public Core::Models::BaseItemModel {
public:
    Core::Models::BaseItemType Type() const override { return Core::Models::BaseItemType::Quest; }
    void SetId(int value) { id = value; }

    QuestType questType = QuestType::CompleteNPuzzles;
    std::string key;
    int categoryId = 0;
    int difficulty = 0;
    int reward = 0;
    int required = 0;
    bool completed = false;
    int progress = 0;
};

struct QuestItemProgressModel {
    int id = 0;
    int progress = 0;
    bool completed = false;
};

struct AchievementsData {
    std::vector<std::shared_ptr<AchievementItemModel>> achievements;
};

struct QuestsData {
    std::vector<std::shared_ptr<QuestItemModel>> quests;
};

class InGameNotificationModel : public Core::Models::BaseItemModel {
public:
    Core::Models::BaseItemType Type() const override {
        return type == InGameNotificationType::Achievement ? Core::Models::BaseItemType::Achievement
                                                           : Core::Models::BaseItemType::None;
    }
    void SetId(int value) { id = value; }

    InGameNotificationType type = InGameNotificationType::Achievement;
    float delay = 0, duration = 0, animationOpenTime = 0, animationCloseTime = 0; // seconds
    std::string title;
    std::string description;
    std::shared_ptr<AchievementItemModel> achievement; // or empty
};

class TournamentsPlayerModel : public Core::Models::BaseItemModel {
public:
    void SetId(int value) { id = value; }

    std::string name;
    int level = 0;
    bool completed = false;
    int score = 0;
    std::string uid;
};

// Tournament server records. The maps keep the order they were received in (standings with equal
// scores keep it; a reward's first kind is the one applied).
struct Player {
    std::string name;
    int level = 0;
    bool completed = false;
    int score = 0;
    std::string id;
};

struct Settings {
    int beginners_level = 0, levels_to_start = 0, end_day = 0, start_day = 0, group_size = 0, league_down = 0,
        league_down_gold = 0, league_up = 0;
    std::vector<nlohmann::ordered_map<std::string, int>> rewards; // one entry per place
};

struct Tournament {
    std::string id;
    std::string league;
    Settings settings;
    std::string status;
    double time_left = 0;
    nlohmann::ordered_map<std::string, Player> users;
};

// Shop products (authored with the shop settings).
class BaseProductItemModel {
public:
    virtual ~BaseProductItemModel() = default;
    int Quantity() const { return buyValue; }
    void SetQuantity(int value) { buyValue = value; }

    std::string shortCode;
    std::string productID;
    int buyValue = 0; // coins granted
    std::string displayName;
};

class ProductItemModel : public BaseProductItemModel {
public:
    GameCurrencyType buyCurrencyType = GameCurrencyType::Coins; // Ads: granted for a rewarded advert
    int tileListOrder = 0;
    std::string icon;       // sprite reference
    std::string background; // sprite reference
};

// The snapshot of a puzzle in progress (built on request, neither stored nor read back).
struct PuzzlePieceModel {
    float RealPositionX = 0, RealPositionY = 0;
    float FieldPositionX = 0, FieldPositionY = 0;
};

struct GameSave {
    std::vector<PuzzlePieceModel> PuzzlePieces;
};

} // namespace Kestrim::Pazzim::Models
