/*
 * Registers two driver commands that act on the first started field in the scene. Each command's
 * outer function reads the request once and returns a handler that is called with a frame number
 * and answers wait, done or fail. next_drag answers from the field as it stands, while solve
 * attaches an AutoPlayer to the rules and waits for it to finish.
 */
#include "gameplay/solver/SolverCommands.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/driver/Driver.h"
#include "engine/driver/DriverRequest.h"
#include "gameplay/StandardGameRules.h"
#include "gameplay/solver/AutoPlayer.h"

namespace Kestrim::Pazzim::Gameplay::Solver {

namespace {
using Engine::Driver::Outcome;
using nlohmann::json;

// Rules whose game has not started are passed over, so they count as no field.
StandardGameRules* FindRules() {
    for (const auto& root : Engine::SceneManager::roots())
        if (auto* rules = root->GetComponentInChildren<StandardGameRules>(); rules && rules->isGameStarted)
            return rules;
    return nullptr;
}

json Point(Engine::Vector2 p) {
    return json::array({p.x, p.y});
}
} // namespace

void RegisterSolverCommands() {
    Engine::Driver::RegisterCommand("next_drag", [](const json&) {
        return [](const json&, int) {
            StandardGameRules* rules = FindRules();
            if (!rules) return Outcome::Fail("notFound", "no field is being played");
            const auto drag = NextDrag(*rules);
            if (!drag) return Outcome::Fail("notFound", "every piece is home");
            return Outcome::Done({{"from", Point(drag->from)}, {"to", Point(drag->to)}});
        };
    });
    Engine::Driver::RegisterCommand("solve", [](const json& request) {
        const int wrong = Engine::Driver::IntArgument(request, "wrong", 0, 0, 1000);
        const int maxFrames =
            Engine::Driver::IntArgument(request, "maxFrames", 20000, 1, Engine::Driver::kMaxFrames);
        // The lambda is mutable because player must survive from one call to the next; the rules
        // are looked up afresh each time.
        return [wrong, maxFrames, player = Engine::Ref<AutoPlayer>()](const json&, int frame) mutable {
            StandardGameRules* rules = FindRules();
            if (!player) {
                // Up to frame 600 the command waits for a field to start. The same frame counter
                // is later held against maxFrames, so this waiting uses up part of that limit.
                if (!rules)
                    return frame < 600 ? Outcome::Wait()
                                       : Outcome::Fail("notFound", "no field is being played");
                player = rules->gameObject()->AddComponent<AutoPlayer>();
                player->rules = rules;
                player->wrongMoves = wrong;
            }
            if (frame > maxFrames) return Outcome::Fail("timeout", "the field was not solved in time");
            if (!player->finished()) return Outcome::Wait();
            const bool won = rules && rules->isGameWin;
            const json result = {{"won", won},
                                 {"moves", rules ? rules->movesCount : 0},
                                 {"drags", player->dragsDone},
                                 {"hearts", rules ? rules->heartsCount : 0}};
            // Read before the player is destroyed, as dragsDone was above.
            const bool lost = player->lost();
            Engine::Object::Destroy(player.get());
            if (won) return Outcome::Done(result);
            return Outcome::Fail("failed", std::string(lost ? "the level was lost, no hearts left: "
                                                            : "no move was possible: ") +
                                               result.dump());
        };
    });
}

} // namespace Kestrim::Pazzim::Gameplay::Solver
