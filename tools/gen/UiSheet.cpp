#include "UiSheet.h"

#include "ImageFiles.h"
#include "JsonFiles.h"
#include "Painter.h"

#include "common/uikit/UiKit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace Quiltra::Gen {

namespace {
namespace Kit = Kestrim::Pazzim::UiKit;
using Sdf = std::function<double(Vec2)>;

constexpr int kSheetWidth = 2048;
constexpr int kPadding = 4; // transparent texels between sprites

Color Col(Kit::Rgba c) {
    return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}
const Color kWhite{1, 1, 1, 1};

double Len(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Signed distances (negative inside), in texels.
Sdf RoundBox(Vec2 c, Vec2 half, double r) {
    return [=](Vec2 p) {
        double qx = std::abs(p.x - c.x) - half.x + r, qy = std::abs(p.y - c.y) - half.y + r;
        return Len({std::max(qx, 0.0), std::max(qy, 0.0)}) + std::min(std::max(qx, qy), 0.0) - r;
    };
}
Sdf Disc(Vec2 c, double r) {
    return [=](Vec2 p) { return Len(p - c) - r; };
}
Sdf Capsule(Vec2 a, Vec2 b, double r) {
    return [=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        double t =
            std::clamp((pa.x * ba.x + pa.y * ba.y) / std::max(ba.x * ba.x + ba.y * ba.y, 1e-9), 0.0, 1.0);
        return Len(pa - ba * t) - r;
    };
}
Sdf Shape(const Polygon& poly, double rounding) {
    return [=](Vec2 p) { return PolygonDistance(poly, p) - rounding; };
}
Sdf Union(std::vector<Sdf> parts) {
    return [parts = std::move(parts)](Vec2 p) {
        double d = 1e9;
        for (const Sdf& s : parts)
            d = std::min(d, s(p));
        return d;
    };
}
Sdf Grown(Sdf s, double by) {
    return [=](Vec2 p) { return s(p) - by; };
}
// The shape turned by `angle` radians about `centre`.
Sdf Turned(Sdf s, Vec2 centre, double angle) {
    const double c = std::cos(-angle), n = std::sin(-angle);
    return [=](Vec2 p) {
        Vec2 d = p - centre;
        return s({centre.x + d.x * c - d.y * n, centre.y + d.x * n + d.y * c});
    };
}

struct Sprite {
    UiSprite s;
    Sprite(std::string name, int w, int h, std::array<int, 4> border = {0, 0, 0, 0})
        : s{std::move(name), Canvas(w, h, View{0, 0, double(w), double(h)}), border} {}
    int W() const { return s.picture.Width(); }
    int H() const { return s.picture.Height(); }
    Sprite& Fill(const Sdf& shape, const Paint& paint, double feather = 0) {
        Painter(s.picture).FillDistance({0, 0}, {double(W()), double(H())}, shape, paint, feather);
        return *this;
    }
    // Vertical gradient from `top` to `bottom` over the sprite's height.
    Sprite& FillV(const Sdf& shape, Color top, Color bottom) {
        return Fill(shape, Linear({0, double(H())}, top, {0, 0}, bottom));
    }
};

// Rounded rectangle filling the whole sprite: panels and cells.
UiSprite Card(const std::string& name, int size, int radius, Color color) {
    const int border = radius + 16;
    Sprite sp(name, size, size, {border, border, border, border});
    sp.Fill(RoundBox({size / 2.0, size / 2.0}, {size / 2.0, size / 2.0}, radius), Solid(color));
    return sp.s;
}

UiSprite PanelShadow() {
    // The panel's shape blurred by 24 units each way; templates place it 24 units outside the panel.
    constexpr int kPanel = 240, kBlur = 48, size = kPanel + 2 * kBlur, border = 96 + kBlur;
    Sprite sp("panel_shadow", size, size, {border, border, border, border});
    sp.Fill(RoundBox({size / 2.0, size / 2.0}, {kPanel / 2.0, kPanel / 2.0}, 80),
            Solid(Col(Kit::Colors::ShadowColor)), kBlur);
    return sp.s;
}

// A button: the face over its darker bottom edge, 10 units of edge (4 when pressed, the face sunk).
UiSprite Button(const std::string& name, Kit::Rgba face, Kit::Rgba edge, bool pressed) {
    constexpr int w = 200, faceH = 200, edgeH = 20, radius = 64, slice = 72;
    const int sink = pressed ? 12 : 0;
    Sprite sp(name + (pressed ? "_pressed" : ""), w, faceH + edgeH,
              {slice, slice + edgeH - sink, slice, slice + sink});
    sp.Fill(RoundBox({w / 2.0, faceH / 2.0}, {w / 2.0, faceH / 2.0}, radius), Solid(Col(edge)));
    const double faceTop = faceH + edgeH - sink, faceBottom = edgeH - sink;
    sp.Fill(RoundBox({w / 2.0, (faceTop + faceBottom) / 2}, {w / 2.0, faceH / 2.0}, radius),
            Linear({0, faceTop}, Lighter(Col(face), 0.14f), {0, faceBottom}, Col(face)));
    return sp.s;
}

UiSprite RoundButton(bool pressed) {
    constexpr int d = 240, edgeH = 20;
    const int sink = pressed ? 12 : 0;
    Sprite sp(pressed ? "button_round_pressed" : "button_round", d, d + edgeH);
    sp.Fill(Disc({d / 2.0, d / 2.0}, d / 2.0), Solid(Col(Kit::Colors::PanelEdge)));
    sp.Fill(
        Disc({d / 2.0, d / 2.0 + edgeH - sink}, d / 2.0),
        Linear({0, double(d + edgeH - sink)}, kWhite, {0, double(edgeH - sink)}, Col(Kit::Colors::Panel)));
    return sp.s;
}

UiSprite Badge() {
    Sprite sp("badge", 112, 112);
    sp.Fill(Disc({56, 56}, 56), Solid(kWhite));
    // The deeper red keeps a white count readable (contrast above 4.5 : 1).
    const Color red = Col(Kit::Colors::DangerEdge);
    sp.Fill(Disc({56, 56}, 47), Linear({0, 103}, Lighter(red, 0.12f), {0, 9}, red));
    return sp.s;
}

// The piece hint's badge while the hint costs an advert: the badge's ring around the advert colour
// with a white play triangle.
UiSprite BadgeVideo() {
    Sprite sp("badge_video", 112, 112);
    sp.Fill(Disc({56, 56}, 56), Solid(kWhite));
    const Color face = Col(Kit::Colors::AdvertEdge);
    sp.Fill(Disc({56, 56}, 47), Linear({0, 103}, Lighter(face, 0.12f), {0, 9}, face));
    sp.Fill(Shape({{44, 34}, {44, 78}, {80, 56}}, 4), Solid(kWhite));
    return sp.s;
}

UiSprite Circle() {
    Sprite sp("circle", 128, 128);
    sp.Fill(Disc({64, 64}, 64), Solid(kWhite));
    return sp.s;
}

UiSprite ProgressTrack() {
    Sprite sp("progress_track", 160, 80, {40, 40, 40, 40});
    sp.Fill(Capsule({40, 40}, {120, 40}, 40), Solid(kWhite));
    return sp.s;
}

UiSprite ProgressFill() {
    // Drawn at the length bars have (720 units), so a filled image cuts it without stretching the caps.
    Sprite sp("progress_fill", 1440, 80, {40, 40, 40, 40});
    const Color primary = Col(Kit::Colors::Primary);
    sp.FillV(Capsule({40, 40}, {1400, 40}, 40), Lighter(primary, 0.18f), Darker(primary, 0.08f));
    sp.Fill(Capsule({48, 56}, {1392, 56}, 9), Solid(WithAlpha(kWhite, 0.28f)));
    return sp.s;
}

UiSprite StarSprite(bool on) {
    Sprite sp(on ? "star_on" : "star_off", 128, 128);
    const Polygon star = StarPolygon({64, 60}, 54, 5, 0.5, M_PI / 2);
    const Color fill = on ? Col(Kit::Colors::Coins) : Color{0.9f, 0.88f, 0.93f, 1};
    sp.Fill(Shape(star, 5), Solid(Col(on ? Kit::Colors::CoinsOutline : Kit::Colors::Disabled)));
    sp.FillV(Shape(star, -3), Lighter(fill, 0.2f), fill);
    return sp.s;
}

UiSprite HeartSprite(bool on) {
    Sprite sp(on ? "heart_on" : "heart_off", 128, 128);
    Polygon heart;
    for (int i = 0; i < 96; ++i) {
        const double t = 2 * M_PI * i / 96;
        const double x = 16 * std::pow(std::sin(t), 3);
        const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        heart.push_back({64 + x * 3.4, 70 + y * 3.4});
    }
    const Color fill = on ? Col(Kit::Colors::Danger) : Color{0.85f, 0.82f, 0.89f, 1};
    sp.Fill(Shape(heart, 2), Solid(Col(on ? Kit::Colors::DangerEdge : Kit::Colors::Disabled)));
    sp.FillV(Shape(heart, -5), Lighter(fill, 0.15f), fill);
    sp.Fill(Turned(RoundBox({42, 88}, {12, 7}, 7), {42, 88}, 0.6),
            Solid(WithAlpha(kWhite, on ? 0.5f : 0.7f)));
    return sp.s;
}

UiSprite Coin() {
    Sprite sp("coin", 128, 128);
    const Color gold = Col(Kit::Colors::Coins), outline = Col(Kit::Colors::CoinsOutline);
    sp.Fill(Disc({64, 64}, 62), Solid(outline));
    sp.Fill(Disc({64, 66}, 54), Radial({50, 84}, 80, Lighter(gold, 0.35f), gold));
    sp.Fill([](Vec2 p) { return std::abs(Len(p - Vec2{64, 66}) - 40) - 3; }, Solid(WithAlpha(outline, 0.6f)));
    sp.Fill(Shape(StarPolygon({64, 64}, 22, 5, 0.5, M_PI / 2), 1), Solid(WithAlpha(outline, 0.75f)));
    return sp.s;
}

UiSprite Lock() {
    Sprite sp("lock", 128, 128);
    const Color metal = Col(Kit::Colors::Disabled), gold = Col(Kit::Colors::Coins);
    const Vec2 top{64, 84};
    // The shackle: the upper half of a ring and its two legs into the body.
    const Sdf arc = [top](Vec2 p) { return std::max(std::abs(Len(p - top) - 25) - 9, top.y - p.y); };
    const Sdf shackle = Union({arc, Capsule({39, 56}, {39, 84}, 9), Capsule({89, 56}, {89, 84}, 9)});
    sp.Fill(Grown(shackle, 3), Solid(Darker(metal, 0.3f)));
    sp.FillV(shackle, Lighter(metal, 0.3f), metal);
    const Sdf body = RoundBox({64, 40}, {46, 34}, 14);
    sp.Fill(Grown(body, 4), Solid(Col(Kit::Colors::CoinsOutline)));
    sp.FillV(body, Lighter(gold, 0.25f), gold);
    sp.Fill(Union({Disc({64, 46}, 9), Capsule({64, 44}, {64, 24}, 4.5)}), Solid(Col(Kit::Colors::Ink)));
    return sp.s;
}

UiSprite Spinner() {
    Sprite sp("spinner", 192, 192);
    for (int i = 0; i < 12; ++i) {
        const double t = M_PI / 2 - 2 * M_PI * i / 12; // clockwise from the top, fading behind
        const float alpha = 1.0f - 0.075f * static_cast<float>(i);
        sp.Fill(Disc({96 + 72 * std::cos(t), 96 + 72 * std::sin(t)}, 14 - 0.5 * i),
                Solid(WithAlpha(kWhite, alpha)));
    }
    return sp.s;
}

// The tutorial hand pointing up and to the left; pressed, it is a little lower with a tap ring.
UiSprite Hand(bool pressed) {
    constexpr double kHandTurn = 0.3; // radians, anticlockwise: the finger leans left
    Sprite sp(pressed ? "hand_pressed" : "hand", 192, 192);
    const double sink = pressed ? 8 : 0, scale = pressed ? 0.95 : 1.0;
    const Vec2 c{100, 80 - sink};
    auto at = [&](double x, double y) { return Vec2{c.x + (x - 100) * scale, c.y + (y - 80) * scale}; };
    const Sdf hand = Turned(
        Union({RoundBox(at(112, 64), {40 * scale, 38 * scale}, 26 * scale),
               Capsule(at(86, 92), at(86, 160), 15 * scale),   // index finger
               Capsule(at(112, 96), at(112, 112), 14 * scale), // folded fingers
               Capsule(at(134, 92), at(134, 106), 13 * scale), Capsule(at(152, 84), at(152, 96), 12 * scale),
               Capsule(at(78, 60), at(58, 86), 14 * scale)}), // thumb
        c, kHandTurn);
    if (pressed) {
        // A ring round the fingertip, turned with the hand.
        const Vec2 d = at(86, 172) - c;
        const double ca = std::cos(kHandTurn), sa = std::sin(kHandTurn);
        const Vec2 tip{c.x + d.x * ca - d.y * sa, c.y + d.x * sa + d.y * ca};
        sp.Fill([tip](Vec2 p) { return std::abs(Len(p - tip) - 20) - 4; }, Solid(WithAlpha(kWhite, 0.8f)));
    }
    sp.Fill(Grown(hand, 6), Solid(Col(Kit::Colors::Ink)));
    sp.FillV(hand, kWhite, Color{0.92f, 0.9f, 0.95f, 1});
    return sp.s;
}

UiSprite DimBackground() {
    // White (the image's colour is the dimming colour), a touch more opaque towards the corners.
    Sprite sp("dim", 64, 64);
    Canvas& c = sp.s.picture;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double d = Len({(x + 0.5 - 32) / 32, (y + 0.5 - 32) / 32}) / std::sqrt(2.0);
            c.At(x, y) = {1, 1, 1, static_cast<float>(0.86 + 0.14 * d * d)};
        }
    return sp.s;
}

UiSprite TopBarPlate() {
    // Square top, rounded bottom corners: the rounded box reaches above the sprite.
    Sprite sp("topbar_plate", 160, 160, {64, 64, 64, 64});
    const Sdf plate = RoundBox({80, 128}, {80, 128}, 48);
    sp.FillV(plate, Col(Kit::Colors::BackdropBottom), Darker(Col(Kit::Colors::BackdropBottom), 0.18f));
    sp.Fill([plate](Vec2 p) { return std::max(plate(p), -plate(p) - 5); },
            Solid(WithAlpha(Lighter(Col(Kit::Colors::BackdropBottom), 0.35f), 0.8f)));
    return sp.s;
}

UiSprite CoinPlate() {
    Sprite sp("coin_plate", 192, 96, {48, 48, 48, 48});
    const Sdf plate = Capsule({48, 48}, {144, 48}, 48);
    sp.Fill(plate, Solid(WithAlpha(Col(Kit::Colors::BackdropGame), 0.6f)));
    sp.Fill([plate](Vec2 p) { return std::max(plate(p), -plate(p) - 3); }, Solid(WithAlpha(kWhite, 0.18f)));
    return sp.s;
}

UiSprite Dot(bool on) {
    Sprite sp(on ? "dot_on" : "dot_off", 48, 48);
    sp.Fill(Disc({24, 24}, on ? 20 : 15), Solid(WithAlpha(kWhite, on ? 1.0f : 0.45f)));
    return sp.s;
}

UiSprite Backdrop(const std::string& name, Color top, Color bottom) {
    Sprite sp(name, 16, 512);
    sp.FillV([](Vec2) { return -1e9; }, top, bottom);
    return sp.s;
}

// White outside a rounded rectangle, clear inside: laid over a picture and tinted the colour around
// it, it rounds the picture's corners at any size (the cells' previews).
UiSprite CellFrame() {
    constexpr int size = 240, radius = 96, border = radius + 16;
    Sprite sp("cell_frame", size, size, {border, border, border, border});
    const Sdf inside = RoundBox({size / 2.0, size / 2.0}, {size / 2.0, size / 2.0}, radius);
    sp.Fill([inside](Vec2 p) { return -inside(p); }, Solid(kWhite));
    return sp.s;
}

// One corner of cell_frame (the lower left), for views that round a picture's corners with four
// small images instead of a ring whose long sides are clear.
UiSprite CellCorner() {
    constexpr int size = 240, radius = 96, corner = radius + 16;
    Sprite sp("cell_corner", corner, corner);
    const Sdf inside = RoundBox({size / 2.0, size / 2.0}, {size / 2.0, size / 2.0}, radius);
    sp.Fill([inside](Vec2 p) { return -inside(p); }, Solid(kWhite));
    return sp.s;
}

UiSprite Glow() {
    Sprite sp("glow", 128, 128);
    sp.Fill(Disc({64, 64}, 64), Radial({64, 64}, 64, WithAlpha(kWhite, 0.9f), WithAlpha(kWhite, 0)));
    return sp.s;
}

// A white tick of two round strokes, drawn from left to right so that a horizontal fill draws it.
UiSprite Tick() {
    Sprite sp("tick", 256, 256);
    sp.Fill(Union({Capsule({48, 132}, {104, 76}, 22), Capsule({104, 76}, {212, 190}, 22)}), Solid(kWhite));
    return sp.s;
}

// A white ribbon banner with notched tails, for titles laid across it (tint it).
UiSprite Ribbon() {
    Sprite sp("ribbon", 640, 160);
    const Polygon tails = {{0, 20}, {120, 20}, {120, 128}, {0, 128}, {36, 74}};
    const Polygon right = {{640, 20}, {520, 20}, {520, 128}, {640, 128}, {604, 74}};
    sp.Fill(Shape(tails, 2), Solid(Color{0.82f, 0.82f, 0.82f, 1}));
    sp.Fill(Shape(right, 2), Solid(Color{0.82f, 0.82f, 0.82f, 1}));
    sp.FillV(RoundBox({320, 84}, {236, 64}, 18), kWhite, Color{0.93f, 0.93f, 0.93f, 1});
    return sp.s;
}

// A round-tipped arrow in a disc: up in the primary colour, down in the danger colour.
UiSprite ArrowSprite(bool up) {
    Sprite sp(up ? "arrow_up" : "arrow_down", 96, 96);
    const Color face = Col(up ? Kit::Colors::PrimaryEdge : Kit::Colors::DangerEdge);
    sp.Fill(Disc({48, 48}, 46), Solid(face));
    const double tip = up ? 72 : 24, base = up ? 40 : 56, tail = up ? 22 : 74;
    const Sdf arrow = Union({Capsule({48, tip}, {28, base}, 7), Capsule({48, tip}, {68, base}, 7),
                             Capsule({48, tip}, {48, tail}, 7)});
    sp.Fill(arrow, Solid(kWhite));
    return sp.s;
}

// Copies a sprite's outermost texels `by` texels outwards, so that filtering at the edge of a
// stretched sprite (a backdrop, the straight sides of a sliced panel) reads its own colour.
void Extrude(Canvas& canvas, const UiSheet::Placed& s, int by) {
    for (int d = 1; d <= by; ++d) {
        for (int x = s.x; x < s.x + s.w; ++x) {
            canvas.At(x, s.y - d) = canvas.At(x, s.y);
            canvas.At(x, s.y + s.h - 1 + d) = canvas.At(x, s.y + s.h - 1);
        }
        for (int y = s.y - d; y < s.y + s.h + d; ++y) {
            canvas.At(s.x - d, y) = canvas.At(s.x - d + 1, y);
            canvas.At(s.x + s.w - 1 + d, y) = canvas.At(s.x + s.w - 2 + d, y);
        }
    }
}

// Transparent texels take the colour of their nearest drawn neighbours, so that filtering at a
// sprite's edge never blends in black.
void BleedEdges(Canvas& canvas, int passes) {
    const int w = canvas.Width(), h = canvas.Height();
    std::vector<char> known(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            known[size_t(y) * w + x] = canvas.At(x, y).a > 0;
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<char> next = known;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (known[size_t(y) * w + x]) continue;
                float r = 0, g = 0, b = 0;
                int n = 0;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || !known[size_t(ny) * w + nx]) continue;
                    const Color& c = canvas.At(nx, ny);
                    r += c.r, g += c.g, b += c.b, ++n;
                }
                if (n == 0) continue;
                canvas.At(x, y) = {r / n, g / n, b / n, 0};
                next[size_t(y) * w + x] = 1;
            }
        known.swap(next);
    }
}

} // namespace

std::vector<UiSprite> DrawUiSprites() {
    namespace C = Kit::Colors;
    std::vector<UiSprite> sprites;
    sprites.push_back(Card("panel", 240, 80, Col(C::Panel)));
    sprites.push_back(PanelShadow());
    sprites.push_back(Card("cell", 160, 48, kWhite));
    // Cards of rows whose goal is reached (a pale primary) and of finished ones (a pale grey).
    sprites.push_back(Card("cell_ready", 160, 48, Color{0.90f, 0.97f, 0.93f, 1}));
    sprites.push_back(Card("cell_done", 160, 48, Color{0.93f, 0.92f, 0.95f, 1}));
    // The tournament league plates: bronze (and beginners), silver and gold.
    sprites.push_back(Card("plate_bronze", 160, 48, Color{0.91f, 0.68f, 0.45f, 1}));
    sprites.push_back(Card("plate_silver", 160, 48, Color{0.84f, 0.86f, 0.90f, 1}));
    sprites.push_back(Card("plate_gold", 160, 48, Color{1.0f, 0.84f, 0.40f, 1}));
    const struct {
        const char* name;
        Kit::Rgba face, edge;
    } buttons[] = {
        {"button_primary", C::Primary, C::PrimaryEdge}, {"button_secondary", C::Secondary, C::SecondaryEdge},
        {"button_advert", C::Advert, C::AdvertEdge},    {"button_coins", C::Coins, C::CoinsOutline},
        {"button_danger", C::Danger, C::DangerEdge},    {"button_plain", C::Panel, C::PanelEdge}};
    for (const auto& b : buttons)
        for (bool pressed : {false, true})
            sprites.push_back(Button(b.name, b.face, b.edge, pressed));
    for (bool pressed : {false, true})
        sprites.push_back(RoundButton(pressed));
    sprites.push_back(Badge());
    sprites.push_back(BadgeVideo());
    sprites.push_back(Circle());
    sprites.push_back(ProgressTrack());
    sprites.push_back(ProgressFill());
    for (bool on : {true, false}) {
        sprites.push_back(StarSprite(on));
        sprites.push_back(HeartSprite(on));
        sprites.push_back(Dot(on));
    }
    sprites.push_back(Coin());
    sprites.push_back(Lock());
    sprites.push_back(Spinner());
    sprites.push_back(Hand(false));
    sprites.push_back(Hand(true));
    sprites.push_back(DimBackground());
    sprites.push_back(TopBarPlate());
    sprites.push_back(CoinPlate());
    sprites.push_back(Backdrop("backdrop", Col(C::BackdropTop), Col(C::BackdropBottom)));
    sprites.push_back(Backdrop("backdrop_game", Col(C::BackdropGame), Col(C::BackdropTop)));
    sprites.push_back(Glow());
    sprites.push_back(Tick());
    sprites.push_back(Ribbon());
    for (bool up : {true, false})
        sprites.push_back(ArrowSprite(up));
    sprites.push_back(CellFrame());
    sprites.push_back(CellCorner());
    return sprites;
}

UiSheet PackUiSheet(std::vector<UiSprite> sprites) {
    // Shelf packing, tallest first; equal heights keep their order (deterministic).
    std::vector<size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sprites[a].picture.Height() > sprites[b].picture.Height();
    });
    std::vector<UiSheet::Placed> placed(sprites.size());
    int x = kPadding, y = kPadding, shelf = 0;
    for (size_t i : order) {
        const int w = sprites[i].picture.Width(), h = sprites[i].picture.Height();
        if (x + w + kPadding > kSheetWidth) x = kPadding, y += shelf + kPadding, shelf = 0;
        placed[i] = {sprites[i].name, x, y, w, h, sprites[i].border};
        x += w + kPadding;
        shelf = std::max(shelf, h);
    }
    const int height = (y + shelf + kPadding + 3) / 4 * 4;
    UiSheet sheet{Canvas(kSheetWidth, height, View{0, 0, double(kSheetWidth), double(height)}), placed};
    for (size_t i = 0; i < sprites.size(); ++i)
        sheet.texture.Paste(sprites[i].picture, placed[i].x, placed[i].y);
    for (const UiSheet::Placed& s : placed)
        Extrude(sheet.texture, s, kPadding / 2);
    BleedEdges(sheet.texture, kPadding);
    return sheet;
}

void WriteUiSheet(const UiSheet& sheet, const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / "bundles" / Kit::Archive / Kit::SheetAsset;
    WritePng(file, sheet.texture);
    Json sprites = Json::object();
    for (const UiSheet::Placed& s : sheet.sprites) {
        const int bottom = sheet.texture.Height() - s.y - s.h;
        Json entry = {{"rect", {s.x, bottom, s.w, s.h}}, {"pivot", {0.5, 0.5}}};
        if (s.border != std::array<int, 4>{0, 0, 0, 0}) entry["border"] = s.border;
        sprites[s.name] = entry;
    }
    std::filesystem::path json = file;
    WriteJson(json.replace_extension(".json"),
              {{"pixelsPerUnit", Kit::SheetPixelsPerUnit}, {"sprites", sprites}});
}

} // namespace Quiltra::Gen
