#pragma once
// The gameplay screen's view references: the input raycasters of its four parts, the rect holding
// the field and the picture, the head-up display (level label, progress, hearts, hint buttons and
// their badges), the picture preview, the tutorial pointer and the preloader. The field generation
// uses the scaling area, the field, the picture and the preloader's progress; a field built in code
// (FieldScene) sets only those. Template values: one per field, of the same name.
#include "engine/core/Behaviour.h"
#include "engine/texture/Sprite.h"

#include <functional>
#include <vector>

namespace Engine::UI {
class Button;
class CanvasGroup;
class GraphicRaycaster;
class Image;
class Slider;
class Text;
class Toggle;
} // namespace Engine::UI

namespace Kestrim::Pazzim::Gameplay {

class GameplayField;

class GameplayInterface : public Engine::Behaviour {
public:
    template <class T> using Ref = Engine::Ref<T>;
    using ObjectRef = Ref<Engine::GameObject>;

    // Input of the screen's parts, switched off while a move is processed.
    Ref<Engine::UI::GraphicRaycaster> ButtonsGraphicRaycaster, BottomButtonsGraphicRaycaster,
        FieldGraphicRaycaster, MainUIGraphicRaycaster;
    ObjectRef ScalingArea; // holds the field and the picture; zoomed to FinishRect on a win
    Ref<GameplayField> GameField;
    ObjectRef Picture;                      // carries an image of the whole picture
    ObjectRef FieldViewArea;                // where the field is laid out
    Ref<Engine::UI::Button> PicturePreview; // the whole picture, shown by the picture hint
    ObjectRef FinishRect;                   // where the picture goes on a win
    Ref<Engine::UI::Text> levelN;
    Ref<Engine::UI::Slider> progress;
    Ref<Engine::UI::Image> progressFill;
    ObjectRef HeartsGO;
    std::vector<Ref<Engine::UI::Image>> Hearts;
    Engine::SpritePtr HeartOn, HeartOff;
    ObjectRef HeartsTutorTouch;               // the hearts explanation's touch catcher
    Ref<Engine::UI::CanvasGroup> HeartsTutor; // the hearts explanation
    ObjectRef HideButtons;                    // the cover over the buttons after a win
    Ref<Engine::UI::Button> BtnBackBg, BtnSettings, BtnHintPuzzles;
    Ref<Engine::UI::Image> HintPuzzlesBadge;
    Ref<Engine::UI::Text> HintPuzzlesCount;
    Ref<Engine::UI::Button> BtnHintPicture;
    ObjectRef BtnHintPictureShadow, BtnHintPictureShadowActive;
    Ref<Engine::UI::Image> BtnHintPictureIcon;
    Engine::SpritePtr BtnHintPictureIconActive, BtnHintPictureIconNormal;
    Ref<Engine::UI::Image> HintPictureBadge;
    Engine::SpritePtr BadgeVideo, BadgeText;
    ObjectRef BadgeCoins;
    Ref<Engine::UI::Text> HintPuzzlesCoinsPrice;
    Ref<Engine::UI::Toggle> BtnDebug; // debug builds: piece hints for free
    ObjectRef DebugArea;
    Ref<Engine::UI::Image> Pointer;                       // the tutorial hand
    Engine::SpritePtr TutorialPointer1, TutorialPointer2; // open, pressing
    ObjectRef Preloader;
    Ref<Engine::UI::Text> PreloaderLabel;
    Ref<Engine::UI::Image> PreloaderFill;

    // Sets the preloader's progress (0..1); unset while no preloader is shown.
    std::function<void(float)> SetPreloaderProgress;

    void Deserialize(Engine::TemplateReader& reader) override;
};

} // namespace Kestrim::Pazzim::Gameplay
