#pragma once
// What the pointer last did to a piece.
#include <cstdint>

namespace Kestrim::Pazzim::Gameplay {

enum class PieceInputState : int32_t {
    Pick = 0,  // the pointer went down on the piece
    Drop = 1,  // the pointer went up or a drag ended; also the initial state
    Drag = 2,  // a drag began or moved
    Click = 3, // down and up without a drag
};

} // namespace Kestrim::Pazzim::Gameplay
