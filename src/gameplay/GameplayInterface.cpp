/*
 * Fills the interface component from a template and reports what does not fit. Object and
 * component references are read first, one call each, then the sprites in a loop over two parallel
 * arrays. Every string equals the name of the member it fills, so renaming a member means changing
 * its string here and the value in the templates.
 */
#include "gameplay/GameplayInterface.h"

#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gameplay/GameplayField.h"

namespace Kestrim::Pazzim::Gameplay {

void GameplayInterface::Deserialize(Engine::TemplateReader& r) {
    r.Required("ButtonsGraphicRaycaster", ButtonsGraphicRaycaster);
    r.Required("BottomButtonsGraphicRaycaster", BottomButtonsGraphicRaycaster);
    r.Required("FieldGraphicRaycaster", FieldGraphicRaycaster);
    r.Required("MainUIGraphicRaycaster", MainUIGraphicRaycaster);
    r.Required("ScalingArea", ScalingArea);
    // Asked for only when the template has it, unlike the references around it, so a screen
    // template may leave the field out; GameField then keeps the value it had.
    if (r.Has("GameField")) r.Ref("GameField", GameField);
    r.Required("Picture", Picture);
    r.Required("FieldViewArea", FieldViewArea);
    r.Required("PicturePreview", PicturePreview);
    r.Required("FinishRect", FinishRect);
    r.Required("levelN", levelN);
    r.Required("progress", progress);
    r.Required("progressFill", progressFill);
    r.Required("HeartsGO", HeartsGO);
    r.Refs("Hearts", Hearts);
    // The count is checked after the read, so a list that is too short or too long is reported
    // with the object's path, and so is one left empty.
    if (Hearts.size() != 3) r.Error("'" + r.self()->path() + "' needs three 'Hearts'");
    r.Required("HeartsTutorTouch", HeartsTutorTouch);
    r.Required("HeartsTutor", HeartsTutor);
    r.Required("HideButtons", HideButtons);
    r.Required("BtnBackBg", BtnBackBg);
    r.Required("BtnSettings", BtnSettings);
    r.Required("BtnHintPuzzles", BtnHintPuzzles);
    r.Required("HintPuzzlesBadge", HintPuzzlesBadge);
    r.Required("HintPuzzlesCount", HintPuzzlesCount);
    r.Required("BtnHintPicture", BtnHintPicture);
    r.Required("BtnHintPictureShadow", BtnHintPictureShadow);
    r.Required("BtnHintPictureShadowActive", BtnHintPictureShadowActive);
    r.Required("BtnHintPictureIcon", BtnHintPictureIcon);
    r.Required("HintPictureBadge", HintPictureBadge);
    r.Required("BadgeCoins", BadgeCoins);
    r.Required("HintPuzzlesCoinsPrice", HintPuzzlesCoinsPrice);
    r.Required("BtnDebug", BtnDebug);
    r.Required("DebugArea", DebugArea);
    r.Required("Pointer", Pointer);
    r.Required("Preloader", Preloader);
    r.Required("PreloaderLabel", PreloaderLabel);
    r.Required("PreloaderFill", PreloaderFill);
    // Paired by position with the array below: entry 2, BtnHintPictureIconActive, is stored
    // through entry 2 there. A new sprite needs a line at the same place in both, since the loop
    // counts only the names and would read past the end of a shorter target array.
    const char* sprites[] = {
        "HeartOn",    "HeartOff",  "BtnHintPictureIconActive", "BtnHintPictureIconNormal",
        "BadgeVideo", "BadgeText", "TutorialPointer1",         "TutorialPointer2"};
    // These are addresses of this component's own members, so the loop's assignment sets them
    // directly.
    Engine::SpritePtr* into[] = {
        &HeartOn,    &HeartOff,  &BtnHintPictureIconActive, &BtnHintPictureIconNormal,
        &BadgeVideo, &BadgeText, &TutorialPointer1,         &TutorialPointer2};
    for (size_t i = 0; i < std::size(sprites); ++i) {
        // Asking first lets the error name both the object's path and the absent sprite, which the
        // read below is not given the path for.
        if (!r.Has(sprites[i])) r.Error("'" + r.self()->path() + "' needs '" + sprites[i] + "'");
        *into[i] = r.Sprite(sprites[i]);
    }
}

} // namespace Kestrim::Pazzim::Gameplay
