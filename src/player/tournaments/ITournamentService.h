#pragma once
// The connection to the remote tournament service, behind the tournaments manager. The game ships
// with UnconnectedTournamentService; a connected one (or a test double) answers with records.
// Every answer comes on the main thread, through a callback taking a success flag and the data:
// the record (a JSON object) on success, a text on failure.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace Tamrook::Tournaments {

using ServiceCallback = std::function<void(bool success, const nlohmann::ordered_json& data)>;
using SignInCallback = std::function<void(bool success, const std::string& uid)>;

class ITournamentService {
public:
    virtual ~ITournamentService() = default;
    virtual void SignIn(SignInCallback done) = 0; // registers the player anonymously
    virtual void GetTournament(const std::string& uid, ServiceCallback done) = 0;
    virtual void JoinTournament(const std::string& uid, ServiceCallback done) = 0;
    virtual void ClaimRewards(const std::string& uid, ServiceCallback done) = 0;
    virtual void ChangeName(const std::string& uid, const std::string& name, ServiceCallback done) = 0;
    virtual void StartTournamentDebug(const std::string& uid, float duration, ServiceCallback done) = 0;
};

// The shipped service: not connected. Every request fails at once with NotConnectedText.
class UnconnectedTournamentService : public ITournamentService {
public:
    static constexpr const char* NotConnectedText = "error: no connection to the tournament service";

    void SignIn(SignInCallback done) override { done(false, ""); }
    void GetTournament(const std::string&, ServiceCallback done) override { Fail(done); }
    void JoinTournament(const std::string&, ServiceCallback done) override { Fail(done); }
    void ClaimRewards(const std::string&, ServiceCallback done) override { Fail(done); }
    void ChangeName(const std::string&, const std::string&, ServiceCallback done) override { Fail(done); }
    void StartTournamentDebug(const std::string&, float, ServiceCallback done) override { Fail(done); }

private:
    static void Fail(const ServiceCallback& done) {
        if (done) done(false, NotConnectedText);
    }
};

} // namespace Tamrook::Tournaments
