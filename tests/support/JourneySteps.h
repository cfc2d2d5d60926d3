#pragma once
// The steps of the player's journeys that several journeys take: a level won and its coins taken
// (the solver's drags count as the player's), the next level waited for, the achievements popup
// opened from the top bar, a cell of the packs screen found by its label. Each acts only through taps and the
// driver's waits, and says whether it got through (false once the program has gone, as when a crash run kills
// it).
#include "support/JourneyGame.h"

#include <string>

namespace TestSupport::JourneySteps {

inline constexpr int kEasyReward = 40; // the coins of a level won at the easy difficulty
inline const std::string kPicturePopup = "//TakedPicturePopup/Bottom/Buttons/NextBtn";
inline const std::string kBonusSkip = "//BonusPuzzlePopup/Panel/SkipBtn";
inline const std::string kCoinsLabel = "//CoinsPlate/CoinsLabel";

// The puzzle on screen played to its win; the picture popup's take button tapped once its choices
// show (after skipping the bonus offer when the level brings one), and the coins' flight waited out.
inline bool WinAndTake(JourneyGame& game, bool bonusOffer = false) {
    if (!game.Gameplay("playing", 1500).value("started", false)) return false;
    if (!game.Result("solve").value("won", false)) return false;
    if (!game.WaitFor(kPicturePopup, "active", 900)) return false;
    game.Step(40);
    if (bonusOffer) {
        if (!game.WaitFor(kBonusSkip, "active", 300)) return false;
        game.Tap(kBonusSkip, 0);
        if (!game.WaitFor("//BonusPuzzlePopup", "gone", 120)) return false;
    }
    game.Tap(kPicturePopup, 90); // the coins fly to the counter and land
    return game.running();
}

// After the take: the loading screen, then the next level playing.
inline bool NextLevel(JourneyGame& game) {
    if (!game.WaitFor("//LoadingScreenState", "active", 600)) return false;
    return game.Gameplay("playing", 1500).value("started", false);
}

// The packs screen's cell whose footer reads `label`: its path, and its middle in window pixels
// (null when no cell shows that label).
struct Cell {
    std::string path;
    nlohmann::json middle;
};
inline Cell FindCell(JourneyGame& game, const std::string& label) {
    const std::string footer = "/Footer/Label";
    for (const nlohmann::json& o : game.Result("tree").value("objects", nlohmann::json::array())) {
        const std::string path = o.value("path", "");
        if (o.value("text", "") != label || !o.value("activeInHierarchy", false) ||
            path.find("PuzzleListItem") == std::string::npos || !path.ends_with(footer))
            continue;
        const nlohmann::json& r = o["rect"];
        return {path.substr(0, path.size() - footer.size()),
                {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2}};
    }
    return {"", nullptr};
}
inline nlohmann::json CellAt(JourneyGame& game, const std::string& label) {
    return FindCell(game, label).middle;
}
// The stars lit on that cell.
inline int CellStars(JourneyGame& game, const std::string& label) {
    const std::string cell = FindCell(game, label).path;
    int lit = 0;
    for (int star = 1; !cell.empty() && star <= 3; ++star)
        lit += game.Shown(cell + "/Footer/Stars/Star" + std::to_string(star) + "/On");
    return lit;
}

// After a start: the first screen up, whichever the start-up rules chose ("" when none came).
inline std::string FirstScreen(JourneyGame& game) {
    for (int tries = 0; tries < 50 && game.running(); ++tries) {
        const std::string screen = game.Screen();
        if (screen == "GameplayScreenState" || screen == "LevelsPacksScreenState") return screen;
        game.Step(30);
    }
    return "";
}

inline bool OpenAchievements(JourneyGame& game) {
    game.Tap("//TopPanelPhone/Right/AchievementsButton", 0);
    if (!game.WaitFor("//AchievementsPopup", "active", 120)) return false;
    game.Step(30);
    return game.running();
}

} // namespace TestSupport::JourneySteps
