#pragma once
// The play-event popup (type PlayEventPopup): one puzzle of the running event, with its picture,
// the event's name and the puzzle's number of pieces, and the button that starts it. Without a
// network connection and without the picture in the disk cache it shows the bad-connection
// popup instead and, once that closes, raises the custom action "no connection". Configured with
// SetModel(puzzle) (anything else leaves it empty) and SetData("event", title). Template values:
// "previewImage" (a PuzzleItemPreviewSetter), "title", "difficulty", "pieces", "buttonText"; the
// play button calls the action "Play".
#include "content/catalog/CatalogDocuments.h"
#include "content/records/PuzzleItemModel.h"
#include "ui/popups/BasePopup.h"
#include "ui/widgets/images/PuzzleItemPreviewSetter.h"

#include <memory>
#include <optional>
#include <string>

namespace Kestrim::Pazzim::UI::Popups {

class PlayEventPopup : public BasePopup {
public:
    static constexpr float LoadDelaySeconds = 0.005f, RetrySeconds = 1;
    static constexpr const char* PlayText = "PLAY";
    static constexpr const char* NoConnectionAction = "no connection";

    Engine::Ref<Widgets::PuzzleItemPreviewSetter> previewImage;
    Engine::Ref<Engine::UI::Text> title, difficulty, pieces, buttonText;
    std::shared_ptr<Models::PuzzleItemModel> puzzle;
    std::optional<Data::JSONEvent> currentEvent;
    std::string eventName;

    // The pieces of a layout named family + columns + rows ("square45": 20); 0 for other names.
    static int PieceCountOf(const std::string& layout);

    PlayEventPopup();

    IPopup* SetModel(std::any model) override;
    IPopup* SetData(const std::string& key, std::any data) override;
    void InternalShow() override;
    void OnPlayClick();

    void Deserialize(Engine::TemplateReader& reader) override;

private:
    void LoadPicture();
};

} // namespace Kestrim::Pazzim::UI::Popups
