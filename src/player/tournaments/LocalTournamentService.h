#pragma once
// A tournament service that runs inside the game, for development, the tour and driver scripts:
// it keeps one tournament record and answers every operation from it, as a connected service
// would. Sign-in registers the player as LocalPlayerUid; get answers the record; join starts a
// waiting tournament; claim succeeds once on a finished one; a name change renames the player's
// entry; the debug start makes the tournament run for the given time. The shipped game never
// uses it: the driver command "tournament_local" (or a tour stop) plugs it in.
#include "player/tournaments/ITournamentService.h"

#include <string>

namespace Tamrook::Tournaments {

class LocalTournamentService : public ITournamentService {
public:
    static constexpr const char* LocalPlayerUid = "local-player";
    static constexpr const char* AlreadyClaimedText = "error: the reward was already claimed";
    static constexpr const char* NotFinishedText = "error: the tournament has not finished";

    // What MakeRecord builds.
    struct Group {
        std::string status = "running"; // "running", "finished" or "waiting"
        std::string league = "silver";  // "beginners", "bronze", "silver" or "gold"
        int players = 15;               // the group's size, the player included (at least 1)
        int place = 5;                  // the player's place, 1 to players
        double timeLeftSeconds = 2 * 86400 + 5 * 3600;
        std::string playerName = "Player";
    };
    // A group of made-up players around the player's entry: scores fall with the place, so that
    // the sorted standings put the player at `place`. Promotion after place 3, relegation from
    // place 8 (10 in gold); rewards for the first five places (the second one in hints).
    static nlohmann::ordered_json MakeRecord(const Group& group);

    explicit LocalTournamentService(nlohmann::ordered_json record) : record_(std::move(record)) {}

    const nlohmann::ordered_json& Record() const { return record_; }
    bool Claimed() const { return claimed_; }

    void SignIn(SignInCallback done) override;
    void GetTournament(const std::string& uid, ServiceCallback done) override;
    void JoinTournament(const std::string& uid, ServiceCallback done) override;
    void ClaimRewards(const std::string& uid, ServiceCallback done) override;
    void ChangeName(const std::string& uid, const std::string& name, ServiceCallback done) override;
    void StartTournamentDebug(const std::string& uid, float duration, ServiceCallback done) override;

private:
    nlohmann::ordered_json record_;
    bool claimed_ = false;
};

} // namespace Tamrook::Tournaments
