#pragma once
// Failure categories of picture downloads, picked by the first of these texts found in the
// transfer's error, in this order; anything else is the last category.
#include <string>
#include <string_view>

namespace Kestrim::Pazzim::Core::Managers::ImageLoadingErrors {

struct Category {
    std::string_view match;     // text looked for in the error ("" for the catch-all)
    std::string_view operation; // the raising operation that names the category in reports
};

const Category& Classify(std::string_view error);

} // namespace Kestrim::Pazzim::Core::Managers::ImageLoadingErrors
