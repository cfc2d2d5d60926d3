#include "content/cache/Cache2QTexture2D.h"

#include <algorithm>
#include <climits>

namespace Tamrook::Cache {

int Cache2QTexture2D::SizeOf(const std::string&, const Engine::TexturePtr& value) const {
    // A picture too large to count in an int is larger than any budget, so it saturates.
    return static_cast<int>(std::min<size_t>(value->rawDataSize(), INT_MAX));
}

} // namespace Tamrook::Cache
