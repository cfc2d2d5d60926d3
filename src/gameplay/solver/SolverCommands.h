#pragma once
// Automation driver commands of the solver:
//   {"cmd":"solve","wrong":0,"maxFrames":20000}  plays the field on screen to the win through
//       pointer drags; answers {"won","moves","drags","hearts"} (failure "timeout" or "failed").
//   {"cmd":"next_drag"}  the next solving drag as screen points {"from":[x,y],"to":[x,y]},
//       without playing it; failure "notFound" when there is no field or nothing left to do.
namespace Kestrim::Pazzim::Gameplay::Solver {

void RegisterSolverCommands();

} // namespace Kestrim::Pazzim::Gameplay::Solver
