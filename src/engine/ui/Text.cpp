/*
 * Lays out a string with a font and draws the resulting glyph quads from the shared atlas pages.
 * Populate asks CurrentLayout, which reuses its stored result until the text, font, rectangle,
 * settings or atlas generation changes. GlyphScale feeds the on-screen size into those settings,
 * in coarse steps while the label is being scaled, so an animation does not force a new layout
 * each frame. The preferred sizes are worked out separately and leave the stored layout alone.
 */
#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Template.h"
#include "engine/text/GlyphAtlas.h"

namespace Engine::UI {
namespace {
// Each field that Settings fills in must be compared here, or a change to it would leave the old
// layout in use.
bool SameSettings(const Engine::Fonts::LayoutSettings& a, const Engine::Fonts::LayoutSettings& b) {
    return a.fontSize == b.fontSize && a.pixelsPerUnit == b.pixelsPerUnit && a.alignment == b.alignment &&
           a.wrap == b.wrap && a.truncate == b.truncate && a.lineSpacing == b.lineSpacing &&
           a.bestFit == b.bestFit && a.minSize == b.minSize && a.maxSize == b.maxSize;
}
} // namespace

// False means the named font did not load and the default took its place, so the label can still
// be drawn.
bool Text::SetFontByName(const std::string& name) {
    font_ = Engine::Fonts::Font::Load(name);
    if (font_) return true;
    font_ = Engine::Fonts::Font::Default();
    return false;
}

float Text::GlyphScale() const {
    const float scale = std::fabs(transform().lossyScale().y);
    // Judged once per frame, so repeated calls within a frame agree on whether the label is
    // scaling. Once the scale holds for a frame, the exact value is used again.
    if (const int frame = Time::frameCount(); frame != scaleFrame_) {
        // Seen for the first time, a label is taken to be still unless it is scaled (a popup
        // appears at the start of its opening).
        scaling_ = scaleSeen_ < 0 ? scale != 1 : scale != scaleSeen_;
        scaleSeen_ = scale;
        scaleFrame_ = frame;
    }
    if (!scaling_ || scale <= 0) return scale;
    // The quarter-octave step at or above the scale (1 is a step, so a popup opening from 0.85
    // uses the glyphs it shows at rest).
    constexpr float kSteps = 4;
    // A scale of 0.7 gives about 0.71 and 1.1 gives about 1.19. The small subtraction keeps
    // rounding noise just above a step from jumping to the next; zero has already returned, as it
    // has no logarithm.
    return std::exp2(std::ceil(std::log2(scale) * kSteps - 1e-3f) / kSteps);
}

Engine::Fonts::LayoutSettings Text::Settings(float scale) const {
    Engine::Fonts::LayoutSettings s;
    s.fontSize = fontSize;
    s.pixelsPerUnit = Loop::CanvasScale() * scale;
    s.alignment = static_cast<int>(alignment);
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    s.lineSpacing = lineSpacing;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    return s;
}

const Engine::Fonts::LayoutResult& Text::CurrentLayout() const {
    const FontPtr font = font_ ? font_ : Engine::Fonts::Font::Default();
    const Rect r = transform().rect();
    const auto s = Settings(GlyphScale());
    // The generation is part of the test because another label's layout may have made the atlas
    // drop glyphs this one uses.
    if (font &&
        (layoutFont_ != font.get() || layoutText_ != text_ || !(layoutRect_ == r) ||
         !SameSettings(s, layoutSettings_) || layoutGeneration_ != Engine::Fonts::Atlas::Generation())) {
        // A layout during which the atlas dropped its glyphs refers to some of them: once more.
        do {
            // Noted before laying out, so a drop during the work shows up as a difference below.
            layoutGeneration_ = Engine::Fonts::Atlas::Generation();
            layout_ = Engine::Fonts::LayOut(*font, Engine::Fonts::DecodeUtf8(text_), r, s);
        } while (layoutGeneration_ != Engine::Fonts::Atlas::Generation());
        layoutFont_ = font.get();
        layoutText_ = text_;
        layoutRect_ = r;
        layoutSettings_ = s;
        ++layouts_;
    }
    return layout_;
}

float Text::preferredWidth() const {
    const FontPtr font = font_ ? font_ : Engine::Fonts::Font::Default();
    if (!font) return 0;
    auto s = Settings(GlyphScale());
    // One line in a practically unlimited box gives the natural width. Nothing is cached here, so
    // each call pays for a full layout.
    s.wrap = false;
    s.truncate = false;
    return Engine::Fonts::LayOut(*font, Engine::Fonts::DecodeUtf8(text_), {0, 0, 1e6f, 1e6f}, s)
        .preferredSize.x;
}

float Text::preferredHeight() const {
    const FontPtr font = font_ ? font_ : Engine::Fonts::Font::Default();
    if (!font) return 0;
    auto s = Settings(GlyphScale());
    s.truncate = false;
    // Keeps the current width, since wrapping depends on it; the width must be settled before this
    // height means anything.
    Rect r = transform().rect();
    r.height = 1e6f;
    return Engine::Fonts::LayOut(*font, Engine::Fonts::DecodeUtf8(text_), r, s).preferredSize.y;
}

void Text::Populate(Render::DrawList& list, const Color& tint) {
    const FontPtr font = font_ ? font_ : Engine::Fonts::Font::Default();
    if (!font || text_.empty()) return;
    const Color32 c = Render::ToColor32(color * tint);
    // A fully transparent label returns before the cost of a layout.
    if (c.a == 0) return;
    const auto& layout = CurrentLayout();
    const Matrix2D m = transform().localToWorld();
    // Unrotated glyphs are put on whole screen pixels, so each is copied pixel for pixel.
    const bool upright = m.b == 0 && m.c == 0;
    const float s = Loop::CanvasScale();
    auto snap = [&](Vector2 p) {
        // Rounds in pixels, then returns to canvas units: at scale 1.5, 10.3 becomes 15.45, then
        // 15, then 10.
        return upright && s > 0 ? Vector2(std::round(p.x * s) / s, std::round(p.y * s) / s) : p;
    };
    for (const auto& q : layout.quads) {
        if (q.page >= Engine::Fonts::Atlas::PageCount()) continue;
        Vector2 corners[4];
        if (upright) {
            // Snapping two opposite corners and building the others from them keeps the glyph a
            // true rectangle.
            const Vector2 lo = snap(m.MultiplyPoint(q.rect.min())), hi = snap(m.MultiplyPoint(q.rect.max()));
            corners[0] = lo, corners[1] = {lo.x, hi.y}, corners[2] = hi, corners[3] = {hi.x, lo.y};
        } else {
            corners[0] = m.MultiplyPoint({q.rect.xMin(), q.rect.yMin()});
            corners[1] = m.MultiplyPoint({q.rect.xMin(), q.rect.yMax()});
            corners[2] = m.MultiplyPoint({q.rect.xMax(), q.rect.yMax()});
            corners[3] = m.MultiplyPoint({q.rect.xMax(), q.rect.yMin()});
        }
        list.AddQuad(Engine::Fonts::Atlas::Page(q.page), corners, q.uv, c);
    }
}

void Text::Deserialize(TemplateReader& reader) {
    Graphic::Deserialize(reader);
    raycastTarget = reader.Bool("raycastTarget", false);
    reader.Read("text", text_);
    if (reader.Has("font") && !SetFontByName(reader.String("font")))
        reader.AssetError("font '" + reader.String("font") + "' is missing; the UI font is used");
    reader.Read("fontSize", fontSize);
    alignment = ParseTextAnchor(reader.String("alignment"), alignment);
    // Only "Overflow" has an effect here; any other text keeps the current mode.
    if (reader.String("horizontalOverflow") == "Overflow") horizontalOverflow = HorizontalWrapMode::Overflow;
    if (reader.String("verticalOverflow") == "Overflow") verticalOverflow = VerticalWrapMode::Overflow;
    reader.Read("lineSpacing", lineSpacing);
    reader.Read("bestFit", resizeTextForBestFit);
    reader.Read("minSize", resizeTextMinSize);
    reader.Read("maxSize", resizeTextMaxSize);
}

} // namespace Engine::UI
