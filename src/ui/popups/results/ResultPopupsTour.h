#pragma once
// The tour's stops of the result popups: the win popup mid-celebration, the picture popup (also
// with a running tournament's row), the coin flight mid-air and the bonus offer, phone and tablet.
namespace Kestrim::Pazzim::UI::Popups {

void RegisterResultPopupsTour();

} // namespace Kestrim::Pazzim::UI::Popups
