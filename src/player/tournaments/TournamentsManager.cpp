/*
 * Turns the service's answers into one held tournament record and works out state, standings,
 * place and reward from it on each call, caching none of them. GetTournament is the way in: it
 * makes sure a player id is stored, signing in first if needed, then hands the answer to
 * ParseTournamentData, which replaces or clears the record. The id and the remaining seconds live
 * in PlayerPrefs, while the record lives in memory. Callbacks hold a Ref to the manager and test
 * it before use, since an answer may come after the object is gone.
 */
#include "player/tournaments/TournamentsManager.h"

#include "common/Constants.h"
#include "common/utils/CommonUtils.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "player/tournaments/TournamentRecord.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Tamrook::Tournaments {
namespace {
using Engine::PlayerPrefs;
using Kestrim::Pazzim::Constants;
using nlohmann::ordered_json;

// Lets callers pass an empty callback, as TryJoinTournament does with nullptr.
void Answer(const ServiceCallback& callback, bool success, const ordered_json& data) {
    if (callback) callback(success, data);
}
} // namespace

void TournamentsManager::SetService(std::shared_ptr<ITournamentService> s) {
    service = std::move(s);
}

// Setting a null service brings the unconnected one back at the next call. The reference holds
// while that service stays in place, so fetch it anew for each request.
ITournamentService& TournamentsManager::Service() {
    if (!service) service = std::make_shared<UnconnectedTournamentService>();
    return *service;
}

std::string TournamentsManager::Uid() const {
    return PlayerPrefs::GetString(TournamentsUIDKey, "");
}

bool TournamentsManager::IsAvailable() const {
    return PlayerPrefs::GetInt(Constants::TournamentsEnabled, Constants::TournamentsEnabledDefault) == 1 &&
           PlayerPrefs::GetInt(Constants::PuzzleComplete, 0) >=
               PlayerPrefs::GetInt(Constants::TournamentsMinLevel, Constants::TournamentsMinLevelDefault);
}

bool TournamentsManager::CheckRegistration() const {
    return !Uid().empty();
}

// Without a network the state is NONE even when a record is held, and so is a status text that
// matches none of the three.
TournamentsState TournamentsManager::GetCurrentState() const {
    if (Engine::Device::internetReachability() == Engine::NetworkReachability::NotReachable || !tournament)
        return TournamentsState::NONE;
    if (tournament->status == "running") return TournamentsState::RUNNING;
    if (tournament->status == "finished") return TournamentsState::FINISHED;
    if (tournament->status == "waiting") return TournamentsState::WAITING;
    return TournamentsState::NONE;
}

// The models are fresh copies, so changing one does not change the record.
std::vector<TournamentsManager::PlayerModel> TournamentsManager::GetPlayers(bool sorted) const {
    std::vector<PlayerModel> players;
    if (!tournament) return players;
    for (const auto& [uid, user] : tournament->users) {
        auto& p = players.emplace_back(std::make_shared<Kestrim::Pazzim::Models::TournamentsPlayerModel>());
        p->uid = uid;
        p->name = user.name;
        p->score = user.score;
        p->level = user.level;
        p->completed = user.completed;
    }
    // A stable sort keeps equal scores in the record's order: 50, 80, 50 becomes 80, then the
    // first 50, then the second.
    if (sorted)
        std::stable_sort(players.begin(), players.end(),
                         [](const auto& a, const auto& b) { return a->score > b->score; });
    return players;
}

// Ties do not share a place: with scores 80, 50, 50 the player listed last is third, not second.
int TournamentsManager::GetPosition() const {
    const std::string uid = Uid();
    const auto players = GetPlayers(true);
    for (size_t i = 0; i < players.size(); ++i)
        if (players[i]->uid == uid) return static_cast<int>(i) + 1;
    return 0;
}

TournamentsManager::PlayerModel TournamentsManager::GetCurrentUser() const {
    const std::string uid = Uid();
    // Returning the shared pointer by value keeps the model alive after the temporary list is
    // destroyed.
    for (auto& p : GetPlayers(true))
        if (p->uid == uid) return p;
    return nullptr;
}

int TournamentsManager::GetScore() const {
    const auto user = GetCurrentUser();
    return user ? user->score : 0;
}

std::optional<TournamentsManager::Reward> TournamentsManager::GetRewards() const {
    if (!tournament) return std::nullopt;
    const int place = GetPosition();
    const auto& rewards = tournament->settings.rewards;
    // Place 0 (not in the standings) stops here, before it could become index -1. With three
    // rewards, place 3 takes index 2 and place 4 gets nothing.
    if (place < 1 || place > static_cast<int>(rewards.size())) return std::nullopt;
    return rewards[static_cast<size_t>(place - 1)];
}

std::string TournamentsManager::GetTimeString() const {
    if (ProcessingRequest) return "LOADING";
    // This is the value stored with the last running record. A missing key reads as 0, so FINISHED
    // also appears once ParseTournamentData has deleted it.
    const float left = PlayerPrefs::GetFloat(TimeLeftKey, 0);
    if (left <= 0) return "FINISHED";
    return FormatTime(left);
}

std::string TournamentsManager::FormatTime(double seconds) {
    if (seconds < 86400) return Kestrim::Utils::CountdownParts::From(seconds).ClockText();
    // Fractions are cut off from here on. 190989 seconds give 2 days, 53 % 24 = 5 hours, 3183 % 60
    // = 3 minutes and 9 seconds: "2d 05:03:09".
    const auto whole = static_cast<int64_t>(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%lldd %02d:%02d:%02d", static_cast<long long>(whole / 86400),
                  static_cast<int>(whole / 3600 % 24), static_cast<int>(whole / 60 % 60),
                  static_cast<int>(whole % 60));
    return text;
}

void TournamentsManager::GetTournament(ServiceCallback callback) {
    if (!IsAvailable()) return Answer(callback, false, LowLevelText);
    Engine::Ref<TournamentsManager> self(this);
    if (CheckRegistration()) {
        Service().GetTournament(Uid(), [self, callback](bool success, const ordered_json& data) {
            // Parsed before the callback runs, so the callback already finds the new record in the
            // manager.
            if (success && self) self->ParseTournamentData(data);
            Answer(callback, success, data);
        });
        return;
    }
    if (ProcessingRequest) return; // the sign-in under way will answer its own caller
    // Set before SignIn, because a service may answer inside the call; set afterwards, the flag
    // would stay on and block later sign-ins.
    ProcessingRequest = true;
    Service().SignIn([self, callback](bool success, const std::string& uid) {
        // Cleared ahead of the checks, so a failed sign-in also allows another attempt.
        ProcessingRequest = false;
        if (!success || uid.empty() || !self) return Answer(callback, false, NullUuidText);
        // The id must be stored before the second call, which then takes the registered branch
        // instead of signing in again.
        PlayerPrefs::SetString(TournamentsUIDKey, uid);
        self->GetTournament(callback);
    });
}

void TournamentsManager::JoinTournament(ServiceCallback callback) {
    if (!CheckRegistration()) return Answer(callback, false, NullUuidText);
    Service().JoinTournament(Uid(), std::move(callback));
}

void TournamentsManager::ClaimRewards(ServiceCallback callback) {
    if (!CheckRegistration()) return Answer(callback, false, NullUuidText);
    Service().ClaimRewards(Uid(), std::move(callback));
}

void TournamentsManager::ChangeName(ServiceCallback callback, const std::string& newName) {
    Service().ChangeName(Uid(), newName, std::move(callback));
}

void TournamentsManager::StartTournamentDebug(float duration, ServiceCallback callback) {
    if (!CheckRegistration()) return Answer(callback, false, NullUuidText);
    Service().StartTournamentDebug(Uid(), duration, std::move(callback));
}

void TournamentsManager::ParseTournamentData(const ordered_json& data) {
    // Null or {} means there is no tournament, which clears the record; an unreadable one, below,
    // leaves the old record in place.
    if (data.is_null() || (data.is_object() && data.empty())) {
        tournament.reset();
        return;
    }
    std::string error;
    auto record = ReadTournament(data, error);
    if (!record) {
        Engine::Debug::LogError("Tournaments: a tournament record could not be read (" + error +
                                "); the previous one is kept");
        return;
    }
    tournament = std::move(*record);
    // The service counts in thousandths of a second and the stored value is in seconds: 90000
    // becomes 90.
    if (tournament->status == "running")
        PlayerPrefs::SetFloat(TimeLeftKey, static_cast<float>(tournament->time_left / 1000));
    else
        PlayerPrefs::DeleteKey(TimeLeftKey);
}

void TournamentsManager::TryJoinTournament() {
    // Read before the reset below, since without a record the state would be NONE and a waiting
    // tournament would never be joined.
    const TournamentsState state = GetCurrentState();
    tournament.reset();
    if (state != TournamentsState::WAITING) return GetTournament(nullptr);
    Engine::Ref<TournamentsManager> self(this);
    JoinTournament([self](bool joined, const ordered_json&) {
        if (!joined || !self) return;
        self->GetTournament([self](bool received, const ordered_json&) {
            // A successful answer may still carry no tournament, so the record is checked before
            // its id and league go into the event.
            if (!received || !self || !self->tournament) return;
            Analytics::AnalyticsUtil::SendEvent(
                Analytics::AnalyticsEvent::EventJoinTournament,
                {{Analytics::AnalyticsEvent::ParameterTournamentId, self->tournament->id},
                 {Analytics::AnalyticsEvent::ParameterLeague, self->tournament->league}});
        });
    });
}

} // namespace Tamrook::Tournaments
