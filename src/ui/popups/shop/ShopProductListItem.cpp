/*
 * Shows one product in a row and reports taps on its button. SetModel stores a copy of the
 * product, and ShowModel puts it on the widgets once the row has started. A tap goes out through a
 * static event with the row itself as argument, so a listener hears all rows and asks the row for
 * its model.
 */
#include "ui/popups/shop/ShopProductListItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "ui/widgets/ButtonState.h"

namespace Kestrim::Pazzim::UI::ListItems {
namespace {
// The product's sprite on the image, unless it cannot be had (logged; the template's stays).
void ShowSprite(Engine::UI::Image* image, const std::string& reference, const std::string& productID) {
    // An empty reference is not an error: the template's own sprite stays and nothing is logged.
    if (!image || reference.empty()) return;
    if (Engine::SpritePtr sprite = Engine::Resources::LoadSprite(reference))
        image->sprite = sprite;
    else
        Engine::Debug::LogError("Shop: the sprite \"" + reference + "\" of the product \"" + productID +
                                "\" cannot be loaded");
}
} // namespace

void ShopProductListItem::Deserialize(Engine::TemplateReader& r) {
    r.Required("background", background);
    r.Required("iconImage", iconImage);
    r.Required("buttonLabel", buttonLabel);
    r.Required("priceLabel", priceLabel);
    r.Required("button", button);
}

void ShopProductListItem::Awake() {
    button->onClick.AddListener(this, &ShopProductListItem::OnClick);
}

// Shows a product that was set before the row started; without one ShowModel returns at once.
void ShopProductListItem::Start() {
    started_ = true;
    ShowModel();
}

void ShopProductListItem::SetModel(const Pazzim::Models::ProductItemModel& product) {
    model_ = product;
    // Before Start the product is only remembered, so a popup may set it right after making the
    // row.
    if (started_) ShowModel();
}

bool ShopProductListItem::PaidByAdvert() const {
    return model_ && model_->buyCurrencyType == Pazzim::Models::GameCurrencyType::Ads;
}

void ShopProductListItem::ShowModel() {
    if (!model_) return;
    ShowSprite(iconImage.get(), model_->icon, model_->productID);
    ShowSprite(background.get(), model_->background, model_->productID);
    // The label called priceLabel carries the product's name; no price is shown.
    priceLabel->SetText(model_->displayName);
    // Only adverts pay for products in this game: a product of another currency cannot be had here.
    if (PaidByAdvert()) buttonLabel->SetText(WatchText);
    // Set on each showing, so a row that is given another product also gets the matching button
    // state.
    Widgets::SetUsable(button.get(), PaidByAdvert());
}

void ShopProductListItem::OnClick() {
    OnBuyItemClicked.Invoke(this);
}

} // namespace Kestrim::Pazzim::UI::ListItems
