#pragma once
// The client side of tournaments: keeps the last record the service sent, derives the state, the
// standings, the player's place, score and reward and the remaining-time text, and offers the
// service operations (get, join, claim, change name) to the screens. The shipped service is not
// connected, so every operation fails at once and the state stays NONE.
#include "common/utils/SingletonBehaviour.h"
#include "player/models/ItemModels.h"
#include "player/tournaments/ITournamentService.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tamrook::Tournaments {

enum class TournamentsState { NONE = 0, RUNNING = 1, FINISHED = 2, WAITING = 3 };

class TournamentsManager : public Kestrim::Utils::SingletonBehaviour<TournamentsManager> {
public:
    using Tournament = Kestrim::Pazzim::Models::Tournament;
    using Reward = nlohmann::ordered_map<std::string, int>;

    static constexpr const char* TournamentsUIDKey = "tournamentsUID"; // text: the player's id there
    static constexpr const char* TimeLeftKey = "TimeLeft";             // float seconds of the running one
    static constexpr const char* LowLevelText = "error: low level or disabled";
    static constexpr const char* NullUuidText = "error: uuid is null";

    static inline bool ProcessingRequest = false; // a get (its sign-in) is in flight

    // The service connection; the unconnected one unless replaced (tests, a connected build).
    void SetService(std::shared_ptr<ITournamentService> service);
    ITournamentService& Service();

    bool IsAvailable() const;       // switched on and enough puzzles finished
    bool CheckRegistration() const; // the player has an id at the service
    TournamentsState GetCurrentState() const;
    using PlayerModel = std::shared_ptr<Kestrim::Pazzim::Models::TournamentsPlayerModel>;
    std::vector<PlayerModel> GetPlayers(bool sorted) const; // by score, highest first, when sorted
    int GetPosition() const; // 1-based place of the player in the standings, 0 when absent
    int GetScore() const;
    PlayerModel GetCurrentUser() const;       // the player's standing, or null
    std::optional<Reward> GetRewards() const; // the reward of the player's place
    const std::optional<Tournament>& GetCurrentTournament() const { return tournament; }
    void ClearTournaments() { tournament.reset(); }
    std::string GetTimeString() const;
    // "2d 05:03:09" from one whole day on, else "5:03:09" (seconds rounded up).
    static std::string FormatTime(double seconds);

    void GetTournament(ServiceCallback callback);
    void JoinTournament(ServiceCallback callback);
    void ClaimRewards(ServiceCallback callback);
    void ChangeName(ServiceCallback callback, const std::string& newName);
    void StartTournamentDebug(float duration, ServiceCallback callback);
    void ParseTournamentData(const nlohmann::ordered_json& data);
    void TryJoinTournament(); // after every won puzzle: join a waiting tournament, else refresh

private:
    std::string Uid() const;
    std::optional<Tournament> tournament;
    std::shared_ptr<ITournamentService> service;
};

} // namespace Tamrook::Tournaments
