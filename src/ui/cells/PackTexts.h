#pragma once
// The texts a pack shows wherever it appears (its cell, the pack view, the unlock popup): its
// title, its coin price and its advert progress.
#include "content/records/PuzzlesPackItemModel.h"

#include <string>

namespace Kestrim::Pazzim::UI::ListItems::PackTexts {

// The localised "key_puzzles_category_" + lower-case name, else the name, else "#" + id.
std::string Title(const Models::PuzzlesPackItemModel& pack);
// Its coin price in the number grouping ("1 000"): the own price, or the default when 0 or less.
std::string CoinPrice(const Models::PuzzlesPackItemModel& pack);
// Adverts watched of those needed ("1/3").
std::string AdsProgress(const Models::PuzzlesPackItemModel& pack);
// "Watch " + AdsProgress, the advert button's label.
std::string AdsLabel(const Models::PuzzlesPackItemModel& pack);

} // namespace Kestrim::Pazzim::UI::ListItems::PackTexts
