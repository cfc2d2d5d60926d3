#pragma once
// The scenes of every theme, twelve compositions each (subject, viewpoint and arrangement differ
// from one composition to the next; the seed varies light, colours and placement).

#include "SceneKit.h"

namespace Quiltra::Gen {

void PaintLandscape(Scene& s, int composition);
void PaintFlowers(Scene& s, int composition);
void PaintOcean(Scene& s, int composition);
void PaintCity(Scene& s, int composition);
void PaintSpace(Scene& s, int composition);
void PaintBalloons(Scene& s, int composition);
void PaintAbstract(Scene& s, int composition);
void PaintMandala(Scene& s, int composition);

} // namespace Quiltra::Gen
