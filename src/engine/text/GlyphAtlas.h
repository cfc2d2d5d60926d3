#pragma once
// The alpha pages every glyph cache of every font and size puts its rendered glyphs on, packed in
// shelves. The pages are bounded: when the last has no room, every glyph is dropped and packing
// starts again on fresh pages (the generation changes, so caches and laid-out text know theirs
// are gone). Pages already in a draw list stay alive there until it is rebuilt; the atlas only
// grows past its bound when it filled up within the last frames, so a screen that needs more
// glyphs than the bound holds never renders them anew every frame.
#include "engine/text/FontFace.h"
#include "engine/texture/Texture2D.h"

#include <cstdint>
#include <optional>

namespace Engine::Fonts::Atlas {

constexpr int kPageSize = 1024;
constexpr int kMaxPages = 4;

struct Placed {
    int page = 0;
    Rect uv;
};

// Copies the bitmap onto a page; nullopt when it is larger than a page. May start a new generation.
std::optional<Placed> Put(const GlyphBitmap& bitmap);
const TexturePtr& Page(int index);
int PageCount();
// Changes whenever the glyphs on the pages are dropped.
uint64_t Generation();
// Drops every glyph and page (tests; a new generation).
void Clear();

} // namespace Engine::Fonts::Atlas
