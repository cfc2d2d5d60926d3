#include "engine/text/GlyphAtlas.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <vector>

namespace Engine::Fonts::Atlas {
namespace {
// A fill within this many frames of the last one grows the atlas instead of dropping it.
constexpr int kThrashFrames = 2;

struct State {
    std::vector<TexturePtr> pages;
    int shelfX = 0, shelfY = 0, shelfH = 0;
    uint64_t generation = 1;
    int lastFullFrame = -1000;
};
State& S() {
    static State state;
    return state;
}

void NewPage() {
    State& s = S();
    // Alpha only: a glyph is white ink, tinted by the text's colour when drawn.
    auto page = std::make_shared<Texture2D>(kPageSize, kPageSize, TextureFormat::Alpha8);
    page->name = "glyphs";
    s.pages.push_back(std::move(page));
    s.shelfX = s.shelfY = 1;
    s.shelfH = 0;
}

// Room for w x h on the current page, a new one, or fresh pages once the bound is reached.
void MakeRoom(int w, int h) {
    State& s = S();
    if (!s.pages.empty() && s.shelfX + w + 1 > kPageSize) {
        s.shelfX = 1;
        s.shelfY += s.shelfH + 1;
        s.shelfH = 0;
    }
    if (!s.pages.empty() && s.shelfY + h + 1 <= kPageSize) return;
    if (static_cast<int>(s.pages.size()) >= kMaxPages) {
        const int frame = Time::frameCount();
        if (frame - s.lastFullFrame > kThrashFrames) {
            s.pages.clear();
            ++s.generation;
        } else {
            static bool warned = false;
            if (!warned)
                Debug::LogWarning("Fonts: the glyph pages filled up twice in a row; they grow past " +
                                  std::to_string(kMaxPages) + " pages for this screen");
            warned = true;
        }
        s.lastFullFrame = frame;
    }
    NewPage();
}
} // namespace

std::optional<Placed> Put(const GlyphBitmap& bitmap) {
    const int w = bitmap.width, h = bitmap.height;
    if (w + 2 > kPageSize || h + 2 > kPageSize) return std::nullopt;
    MakeRoom(w, h);
    State& s = S();
    Texture2D& page = *s.pages.back();
    auto px = page.GetRawTextureDataMutable();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(kPageSize - 1 - s.shelfY - y) * kPageSize + s.shelfX + x] =
                bitmap.alpha[static_cast<size_t>(h - 1 - y) * w + x];
    page.ApplyAddition(); // in free space, a texel away from every other glyph
    const float k = 1.f / kPageSize;
    Placed placed{static_cast<int>(s.pages.size()) - 1, {s.shelfX * k, s.shelfY * k, w * k, h * k}};
    s.shelfX += w + 1;
    s.shelfH = std::max(s.shelfH, h);
    return placed;
}

const TexturePtr& Page(int index) {
    return S().pages[static_cast<size_t>(index)];
}
int PageCount() {
    return static_cast<int>(S().pages.size());
}
uint64_t Generation() {
    return S().generation;
}
void Clear() {
    State& s = S();
    s.pages.clear();
    s.shelfX = s.shelfY = s.shelfH = 0;
    ++s.generation;
    s.lastFullFrame = -1000;
}

} // namespace Engine::Fonts::Atlas
