#pragma once
// A memory cache of decoded pictures keyed by their address and sized by the bytes of their raw
// pixel data. Evicted textures are left alone: whoever shows a picture owns it. A texture must
// keep its pixel size while it is cached, so reload or destroy it only after removing it.
#include "content/cache/Cache2Q.h"
#include "engine/texture/Texture2D.h"

#include <string>

namespace Tamrook::Cache {

class Cache2QTexture2D : public Cache2Q<std::string, Engine::TexturePtr> {
public:
    using Cache2Q::Cache2Q; // budget in bytes

protected:
    int SizeOf(const std::string& key, const Engine::TexturePtr& value) const override;
};

} // namespace Tamrook::Cache
