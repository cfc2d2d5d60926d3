/*
 * Keeps the registered tour stops in one list, which Add fills and Stops returns as a sorted copy.
 */
#include "common/tour/Tour.h"

#include <algorithm>

namespace Kestrim::Pazzim::Tour {
namespace {
std::vector<Stop>& Registered() {
    // Created on first use, so Add also works during static initialisation.
    static std::vector<Stop> stops;
    return stops;
}
} // namespace

void Add(Stop stop) {
    auto& stops = Registered();
    auto same = std::find_if(stops.begin(), stops.end(), [&](const Stop& s) { return s.name == stop.name; });
    if (same != stops.end())
        *same = std::move(stop);
    else
        stops.push_back(std::move(stop));
}

std::vector<Stop> Stops() {
    std::vector<Stop> stops = Registered();
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.order < b.order; });
    return stops;
}

} // namespace Kestrim::Pazzim::Tour
