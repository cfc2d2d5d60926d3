#pragma once
// One product row of the shop (phone template "ListItems/InnAppListItemRenderer"; the tablet popup
// places its rows in its own template): the product's icon and background, its name, and its
// button, "WATCH" for a product paid by watching an advert. A tap on the button reports the row
// through the class-wide OnBuyItemClicked. Template values: "background", "iconImage" (images),
// "buttonLabel", "priceLabel" (labels), "button".
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "player/models/ItemModels.h"

#include <optional>

namespace Kestrim::Pazzim::UI::ListItems {

class ShopProductListItem : public Engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "ListItems/InnAppListItemRenderer";
    static constexpr const char* WatchText = "WATCH";
    static inline Engine::Event<ShopProductListItem*> OnBuyItemClicked;

    Engine::Ref<Engine::UI::Image> background, iconImage;
    Engine::Ref<Engine::UI::Text> buttonLabel, priceLabel;
    Engine::Ref<Engine::UI::Button> button;

    void SetModel(const Pazzim::Models::ProductItemModel& product); // shown at once when the row runs
    const std::optional<Pazzim::Models::ProductItemModel>& Model() const { return model_; }
    bool PaidByAdvert() const;

    void Deserialize(Engine::TemplateReader& reader) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowModel();
    void OnClick();
    std::optional<Pazzim::Models::ProductItemModel> model_;
    bool started_ = false;
};

} // namespace Kestrim::Pazzim::UI::ListItems
