#pragma once
// The player's user model for the views that pay out coins: the game manager's (so the top bar's
// counter hears every change), else the one the shop was given, or, when the game runs without
// either (the UI harness), a model over the stored preferences, so that coins paid there are kept.
#include "player/models/IUserModel.h"

#include <memory>

namespace Kestrim::Pazzim::UI::Widgets {

std::shared_ptr<Core::Models::Impl::IUserModel> PlayerUser();

} // namespace Kestrim::Pazzim::UI::Widgets
