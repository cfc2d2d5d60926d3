/*
 * Turns the free-form error text of a failed transfer into one of a fixed set of categories by
 * searching it for known phrases.
 */
#include "content/images/ImageLoadingErrors.h"

namespace Kestrim::Pazzim::Core::Managers::ImageLoadingErrors {

const Category& Classify(std::string_view error) {
    // Static storage lets the function return a reference that stays valid after the call.
    static constexpr Category kCategories[] = {
        {"Request timeout", "ThrowImageLoadingTimeoutException"},
        {"HTTP/1.1 403 Forbidden", "ThrowImageLoading403Exception"},
        {"Cannot resolve destination host", "ThrowImageLoadingResolveDestHostException"},
        {"No Internet Connection", "ThrowImageLoadingNoInternetException"},
        {"Unable to complete SSL connection", "ThrowImageLoadingSSLConnectionException"},
        {"Unknown Error", "ThrowImageLoadingUnknownException"},
        {"SSL CA certificate error", "ThrowImageLoadingSSLCAException"},
        {"Failed to receive data", "ThrowImageLoadingReceiveDataException"},
        {"HTTP/1.1 504 Gateway Timeout", "ThrowImageLoading504Exception"},
        {"Cannot connect to destination host", "ThrowImageLoadingConnectDestHostException"},
    };
    // Kept out of the table because an empty match is found in every string and would end the
    // search there.
    static constexpr Category kOther{"", "ThrowImageLoadingOtherException"};
    for (const auto& category : kCategories)
        if (error.find(category.match) != std::string_view::npos) return category;
    // For example, "HTTP/1.1 404 Not Found" contains none of the phrases and ends here.
    return kOther;
}

} // namespace Kestrim::Pazzim::Core::Managers::ImageLoadingErrors
