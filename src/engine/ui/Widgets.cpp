/*
 * Binds the names templates write for components to the C++ classes behind them, one
 * ComponentRegistry::Add call for each pair. The class is passed as a template argument, so the
 * headers of the registered types come along here.
 */
#include "engine/ui/Widgets.h"

#include "engine/audio/AudioSource.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Masks.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RecycledScrollList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

// The strings are the contract with template data: a class can be renamed freely while its string
// stays, but a changed string cuts off the templates that still write the old one. Run this before
// loading a template that names one of these types.
void RegisterWidgets() {
    ComponentRegistry::Add<Image>("Image");
    ComponentRegistry::Add<Text>("Text");
    ComponentRegistry::Add<Button>("Button");
    ComponentRegistry::Add<Toggle>("Toggle");
    ComponentRegistry::Add<Slider>("Slider");
    ComponentRegistry::Add<Canvas>("Canvas");
    ComponentRegistry::Add<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Add<GraphicRaycaster>("GraphicRaycaster");
    // The string differs from the class name here: templates write EventSystem for
    // EventSystemComponent.
    ComponentRegistry::Add<EventSystemComponent>("EventSystem");
    ComponentRegistry::Add<LayoutElement>("LayoutElement");
    ComponentRegistry::Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Add<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Add<GridLayoutGroup>("GridLayoutGroup");
    ComponentRegistry::Add<ContentSizeFitter>("ContentSizeFitter");
    ComponentRegistry::Add<RectMask2D>("RectMask2D");
    ComponentRegistry::Add<SoftMask>("SoftMask");
    ComponentRegistry::Add<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Add<SpriteMask>("SpriteMask");
    ComponentRegistry::Add<SortingGroup>("SortingGroup");
    ComponentRegistry::Add<RawImage>("RawImage");
    ComponentRegistry::Add<ScrollRect>("ScrollRect");
    ComponentRegistry::Add<RecycledScrollList>("RecycledScrollList");
    ComponentRegistry::Add<SnapScroller>("SnapScroller");
    ComponentRegistry::Add<InputField>("InputField");
    ComponentRegistry::Add<ParticleBurst>("ParticleBurst");
    // Written with its namespace because the class lives in Engine::Audio; the template name
    // carries none.
    ComponentRegistry::Add<Audio::AudioSource>("AudioSource");
}

} // namespace Engine::UI
