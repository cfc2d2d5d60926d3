#pragma once
// A burst of particles: when played (and each time its object is activated, with playOnEnable)
// it throws out a number of sprites that fly, fall, spin, shrink and fade over their lifetime.
// Seeded, so a run looks the same every time.
#include "engine/texture/Sprite.h"
#include "engine/ui/Graphic.h"

#include <random>

namespace Engine::UI {

class ParticleBurst : public Graphic {
public:
    ParticleBurst() { raycastTarget = false; }
    SpritePtr sprite; // null: small squares
    int count = 24;
    float lifetime = 1.0f; // seconds
    float speed = 600;     // canvas units per second
    float gravity = -900;  // canvas units per second squared
    float size = 40;
    float endScale = 0.2f;
    Color endColor{1, 1, 1, 0};
    bool playOnEnable = true;
    unsigned seed = 1;

    void Play();
    bool isPlaying() const { return !particles_.empty(); }
    int aliveCount() const { return static_cast<int>(particles_.size()); }
    void Populate(Render::DrawList& list, const Color& tint) override;
    void Deserialize(TemplateReader& reader) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Particle {
        Vector2 position, velocity; // relative to the object, canvas units
        float age = 0, spin = 0, angle = 0;
    };
    std::vector<Particle> particles_;
    std::mt19937 random_{1};
};

} // namespace Engine::UI
