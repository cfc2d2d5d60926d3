#pragma once
// Which commands of a frame are hidden entirely by opaque content drawn after them, so that the
// renderer can skip them. Only what is truly covered counts: an occluder is an upright quad of
// full alpha whose texture has no transparent texel (or a fill), cut by its clip; translucent
// content, rounded corners and anything in a mask layer hide nothing. Hit testing never looks here.
#include "engine/render/Device.h"
#include "engine/render/DrawList.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Engine::Render {

class Occlusion {
public:
    // screen: the list's vertices in screen pixels (y down); scale: pixels per canvas unit;
    // opaque: whether a texture has no texel below full alpha.
    void Find(const DrawList& list, const std::vector<Vertex>& screen, float scale, int screenW, int screenH,
              const std::function<bool(const Texture2D&)>& opaque);
    // Whether command i is hidden by a command before `limit` (later than i).
    bool Hidden(size_t command, size_t limit) const {
        return command < coveredBy_.size() && coveredBy_[command] < limit;
    }

private:
    struct Occluder {
        IntRect rect;
        size_t command;
    };
    std::vector<size_t> coveredBy_; // per command: the first later command that hides it
    std::vector<Occluder> occluders_;
};

} // namespace Engine::Render
