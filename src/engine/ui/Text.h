#pragma once
// A text label: font, size, colour, alignment, wrapping, best fit. The layout is kept until the
// text, its settings, its rectangle or the screen scale change, so an unchanged label costs only
// its quads each frame. Glyphs are rendered at the size the label takes on screen; while its scale
// changes from frame to frame (a popup opening, a banner unfolding) they come from a few fixed
// steps of scale instead (each a quarter octave, at or above the scale shown) and the quads are
// scaled, so an animation neither renders glyphs at every size it passes nor lays the text out
// every frame. A missing font logs an error naming it and the label uses the UI font.
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace Engine::UI {

class Text : public Graphic, public ILayoutSource {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }
    Engine::Fonts::FontPtr font() const { return font_; }
    void SetFont(Engine::Fonts::FontPtr font) { font_ = std::move(font); }
    bool SetFontByName(const std::string& name); // false (and the UI font) when missing

    float fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10, resizeTextMaxSize = 40;

    float preferredWidth() const;  // one line, unwrapped
    float preferredHeight() const; // at the current width
    float LayoutPreferredSize(int axis) const override {
        return axis == 0 ? preferredWidth() : preferredHeight();
    }
    // The layout as it is drawn (quads in local units); recomputed only when something changed.
    const Engine::Fonts::LayoutResult& CurrentLayout() const;
    uint64_t layoutsComputed() const { return layouts_; }

    void Populate(Render::DrawList& list, const Color& tint) override;
    void Deserialize(TemplateReader& reader) override;

private:
    using FontPtr = Engine::Fonts::FontPtr;
    // The settings with glyphs rendered at `scale` times the canvas scale.
    Engine::Fonts::LayoutSettings Settings(float scale) const;
    // The object's vertical scale, or its step while it changes from frame to frame.
    float GlyphScale() const;
    std::string text_;
    FontPtr font_;
    // The cached layout and what it was made from.
    mutable Engine::Fonts::LayoutResult layout_;
    mutable std::string layoutText_;
    mutable Engine::Fonts::LayoutSettings layoutSettings_;
    mutable Rect layoutRect_{-1, -1, -1, -1};
    mutable const void* layoutFont_ = nullptr;
    mutable uint64_t layoutGeneration_ = 0; // of the glyph atlas
    mutable uint64_t layouts_ = 0;
    // The vertical scale last seen, in which frame, and whether it had changed from the frame before.
    mutable float scaleSeen_ = -1;
    mutable int scaleFrame_ = -1;
    mutable bool scaling_ = false;
};

} // namespace Engine::UI
