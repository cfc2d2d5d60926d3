#pragma once
// A content variant a popup may interpret in SetContentState; the base ignores it and requesters
// pass PopupContentState_A.
namespace Kestrim::Pazzim::UI {

enum class PopupContentState {
    PopupContentState_A = 0,
    PopupContentState_B = 1,
    PopupContentState_C = 2,
    PopupContentState_D = 3,
    PopupContentState_E = 4,
};

} // namespace Kestrim::Pazzim::UI
