#pragma once
// The player's user model for the views that pay out coins: the game manager's (so the top bar's
// counter hears every change), or, when the game runs without it (the UI harness), a model over the
// stored preferences, so that coins paid there are still kept.
#include "player/models/IUserModel.h"

#include <memory>

namespace Kestrim::Pazzim::UI::Widgets {

std::shared_ptr<Core::Models::Impl::IUserModel> PlayerUser();

} // namespace Kestrim::Pazzim::UI::Widgets
