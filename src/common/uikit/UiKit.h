#pragma once
// The look of the game in one table (docs/ui-kit.md): the colours, the fonts and their sizes, the
// icon glyphs and the names of the "ui" sprite sheet. Views are written as templates; code that
// builds a view, and the content generator that draws the sheet, take their values from here.
// Free of every other header so that the generator shares it.
#include <cstdint>

namespace Kestrim::Pazzim::UiKit {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

namespace Colors {
inline constexpr Rgba BackdropTop{0x2B, 0x23, 0x50};    // screens: vertical gradient, top
inline constexpr Rgba BackdropBottom{0x4A, 0x3B, 0x7A}; // and bottom
inline constexpr Rgba BackdropGame{0x1E, 0x18, 0x38};   // the gameplay screen, darker
inline constexpr Rgba Panel{0xFF, 0xF8, 0xEE};          // popups and cards
inline constexpr Rgba PanelEdge{0xD9, 0xCB, 0xB4};      // the bottom edge of panel-coloured buttons
inline constexpr Rgba Ink{0x2E, 0x2A, 0x3D};            // text on panels
inline constexpr Rgba InkOnBackdrop{0xFF, 0xFF, 0xFF};  // text on the backdrop
inline constexpr Rgba Primary{0x3C, 0xC3, 0x7A};        // play, take, continue
inline constexpr Rgba PrimaryPressed{0x2E, 0x9E, 0x62};
inline constexpr Rgba PrimaryEdge{0x23, 0x80, 0x4F};
inline constexpr Rgba Secondary{0x5B, 0x8D, 0xEF}; // other choices
inline constexpr Rgba SecondaryEdge{0x3E, 0x67, 0xBE};
inline constexpr Rgba Advert{0xFF, 0x9F, 0x1C}; // paid by watching an advert
inline constexpr Rgba AdvertEdge{0xC4, 0x6F, 0x00};
inline constexpr Rgba Coins{0xFF, 0xC8, 0x3D}; // coin icon, prices, rewards
inline constexpr Rgba CoinsOutline{0xC9, 0x8A, 0x00};
inline constexpr Rgba Danger{0xF2, 0x5C, 0x54}; // hearts, level failed, close
inline constexpr Rgba DangerEdge{0xB6, 0x3A, 0x33};
inline constexpr Rgba Disabled{0x9A, 0x94, 0xAD};          // locked and disabled ink
inline constexpr Rgba Dim{0x00, 0x00, 0x00, 0xC8};         // the dimming background's default colour
inline constexpr Rgba ShadowColor{0x00, 0x00, 0x00, 0x40}; // panel shadow, alpha 0.25
} // namespace Colors

// Font names as templates write them ("font" of a Text) and as the UI root lists them.
namespace Fonts {
inline constexpr const char* Bold = "Comfortaa-Bold";       // titles, buttons, numbers
inline constexpr const char* Regular = "Comfortaa-Regular"; // body text
inline constexpr const char* Icons = "fontawesome-webfont"; // the glyphs below
} // namespace Fonts

// Font sizes in canvas units.
namespace Sizes {
inline constexpr float TitlePhone = 64, TitleTablet = 56, Button = 52, Body = 42, Small = 32;
inline constexpr float TouchTarget = 120, PrimaryButtonHeight = 160;
inline constexpr float TopBarPhone = 200, TopBarTablet = 160, SideMargin = 48;
} // namespace Sizes

// Icon glyphs of the icon font, as UTF-8 text.
namespace Icons {
inline constexpr const char* Gear = "\uf013";
inline constexpr const char* Trophy = "\uf091";
inline constexpr const char* Lightbulb = "\uf0eb"; // the piece hint
inline constexpr const char* Image = "\uf03e";     // the picture hint
inline constexpr const char* ArrowLeft = "\uf060";
inline constexpr const char* Lock = "\uf023";
inline constexpr const char* Play = "\uf04b";
inline constexpr const char* Video = "\uf03d";
inline constexpr const char* Star = "\uf005";
inline constexpr const char* Heart = "\uf004";
inline constexpr const char* Check = "\uf00c";
inline constexpr const char* Close = "\uf00d";
inline constexpr const char* Plus = "\uf067";
inline constexpr const char* Wifi = "\uf1eb";
inline constexpr const char* Bug = "\uf188";           // the cheats button
inline constexpr const char* FlagCheckered = "\uf11e"; // tournaments
inline constexpr const char* Storage = "\uf0a0";       // the device's storage
} // namespace Icons

// The "ui" sprite sheet of the "ui_shared" archive; a sprite is Sheet + "#" + its name.
inline constexpr const char* Archive = "ui_shared";
inline constexpr const char* SheetAsset = "Sprites/ui.png";
inline constexpr const char* Sheet = "ui_shared:Sprites/ui.png";
inline constexpr int SheetPixelsPerUnit = 200; // drawn at twice the size used: 2 texels per canvas unit

} // namespace Kestrim::Pazzim::UiKit
