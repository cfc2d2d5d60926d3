#include "GradeMedals.h"

#include "ImageFiles.h"
#include "JsonFiles.h"
#include "Painter.h"

#include <cmath>
#include <numbers>
#include <string>

namespace Quiltra::Gen {
namespace {

constexpr int kSize = 256;  // texels per medal (drawn at about 128 canvas units: 2x)
constexpr int kPadding = 8; // transparent texels between medals

Color Rgb(int hex) {
    return {((hex >> 16) & 255) / 255.f, ((hex >> 8) & 255) / 255.f, (hex & 255) / 255.f, 1};
}

// One medal in a [-1, 1] world square: a soft shadow, a darker rim, a domed face, a white star and
// grade + 1 pips along the bottom of the rim.
Canvas Medal(int grade) {
    static const int faces[kGradeMedalCount] = {0xCD7F32, 0xB8C2CE, 0xFFC83D, 0x3CC37A, 0xE0475B};
    const Color face = Rgb(faces[grade]);
    Canvas canvas(kSize, kSize, View{-1, -1, 1, 1});
    Painter p(canvas);
    p.Circle({0, -0.05}, 0.9, Solid({0.1f, 0.08f, 0.2f, 0.28f}), 0.06);
    p.Circle({0, 0}, 0.88, Solid(Darker(face, 0.35f)));
    p.Circle({0, 0.02}, 0.74, Radial({-0.25, 0.3}, 1.0, Lighter(face, 0.45f), face));
    p.Ring({0, 0.02}, 0.74, 0.025, Solid(WithAlpha(Lighter(face, 0.6f), 0.8f)));
    p.Fill(StarPolygon({0, 0.08}, 0.46, 5, 0.45, std::numbers::pi / 2), Solid({1, 1, 1, 0.95f}));
    const int pips = grade + 1;
    for (int i = 0; i < pips; ++i) {
        const double a = -std::numbers::pi / 2 + (i - (pips - 1) / 2.0) * 0.32;
        p.Circle({0.81 * std::cos(a), 0.81 * std::sin(a)}, 0.055, Solid({1, 1, 1, 1}));
    }
    return canvas;
}

} // namespace

void WriteGradeMedals(const std::filesystem::path& dataDir) {
    const int width = kGradeMedalCount * (kSize + kPadding) + kPadding, height = kSize + 2 * kPadding;
    Canvas sheet(width, height);
    Json sprites = Json::object();
    for (int g = 0; g < kGradeMedalCount; ++g) {
        const int x = kPadding + g * (kSize + kPadding);
        sheet.Paste(Medal(g), x, kPadding);
        sprites["grade_" + std::to_string(g)] = {{"rect", {x, kPadding, kSize, kSize}},
                                                 {"pivot", {0.5, 0.5}}};
    }
    const std::filesystem::path dir = dataDir / "Resources" / "Sprites";
    WritePng(dir / "grades.png", sheet);
    WriteJson(dir / "grades.json", {{"pixelsPerUnit", 200}, {"sprites", sprites}});
}

} // namespace Quiltra::Gen
