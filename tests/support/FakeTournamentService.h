#pragma once
// A tournament service double for tests: it answers get requests with the record it is given,
// join and claim with success (or the failure it is told), and can hold a sign-in back until the
// test finishes it, to show what happens while one is in flight. It counts every request.
#include "player/tournaments/ITournamentService.h"

#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

class FakeTournamentService : public Tamrook::Tournaments::ITournamentService {
public:
    nlohmann::ordered_json record = nlohmann::ordered_json::object(); // what a get answers
    std::string uidToGive = "player-1";                               // what a sign-in registers
    bool holdSignIn = false;            // keep sign-ins pending until FinishSignIn
    std::optional<std::string> failure; // every request but sign-in fails with this text
    std::vector<std::string> requests;  // "signIn", "get", "join", "claim", "name:<new>", "debug"

    void SignIn(Tamrook::Tournaments::SignInCallback done) override {
        requests.push_back("signIn");
        if (holdSignIn)
            pending_.push_back(std::move(done));
        else
            done(!uidToGive.empty(), uidToGive);
    }
    void FinishSignIn(bool success) {
        auto pending = std::move(pending_);
        for (auto& done : pending)
            done(success, success ? uidToGive : "");
    }
    void GetTournament(const std::string&, Tamrook::Tournaments::ServiceCallback done) override {
        Answer("get", done, record);
    }
    void JoinTournament(const std::string&, Tamrook::Tournaments::ServiceCallback done) override {
        Answer("join", done, nlohmann::ordered_json::object());
    }
    void ClaimRewards(const std::string&, Tamrook::Tournaments::ServiceCallback done) override {
        Answer("claim", done, nlohmann::ordered_json::object());
    }
    void ChangeName(const std::string&, const std::string& name,
                    Tamrook::Tournaments::ServiceCallback done) override {
        Answer("name:" + name, done, nlohmann::ordered_json::object());
    }
    void StartTournamentDebug(const std::string&, float,
                              Tamrook::Tournaments::ServiceCallback done) override {
        Answer("debug", done, nlohmann::ordered_json::object());
    }

    // A record as the service sends it: users with their scores in the given order.
    static nlohmann::ordered_json Record(const std::string& status,
                                         const std::vector<std::pair<std::string, int>>& scores,
                                         double timeLeftMs = 3600000) {
        nlohmann::ordered_json users = nlohmann::ordered_json::object();
        for (const auto& [uid, score] : scores)
            users[uid] = {{"name", "Name " + uid}, {"level", 3}, {"completed", false}, {"score", score}};
        return {{"id", "t-1"},
                {"league", "silver"},
                {"status", status},
                {"time_left", timeLeftMs},
                {"settings",
                 {{"league_up", 3},
                  {"league_down", 8},
                  {"rewards", {{{"coins", 500}}, {{"coins", 300}, {"hints", 1}}, {{"hints", 2}}}}}},
                {"users", users}};
    }

private:
    void Answer(const std::string& what, const Tamrook::Tournaments::ServiceCallback& done,
                const nlohmann::ordered_json& data) {
        requests.push_back(what);
        if (!done) return;
        if (failure)
            done(false, *failure);
        else
            done(true, data);
    }
    std::vector<Tamrook::Tournaments::SignInCallback> pending_;
};

} // namespace TestSupport
