/*
 * Simulates a burst of particles around the object and draws each as a quad. Play refills the
 * particle list, Update moves the particles and drops the expired ones, and Populate draws what is
 * left. Positions are relative to the object and go through its current transform, so particles in
 * flight follow it when it moves.
 */
#include "engine/ui/ParticleBurst.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Template.h"

#include <cmath>

namespace Engine::UI {

void ParticleBurst::Play() {
    random_.seed(seed);
    std::uniform_real_distribution<float> unit(0, 1);
    particles_.clear();
    for (int i = 0; i < count; ++i) {
        const float a = unit(random_) * 6.2831853f;
        // Starting speeds lie between half of `speed` and all of it: 600 gives 300 to 600.
        const float s = speed * (0.5f + 0.5f * unit(random_));
        particles_.push_back(
            {{0, 0}, {std::cos(a) * s, std::sin(a) * s}, 0, (unit(random_) - 0.5f) * 720, 0});
    }
}

void ParticleBurst::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleBurst::Update() {
    const float dt = Time::deltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

void ParticleBurst::Populate(Render::DrawList& list, const Color& tint) {
    if (particles_.empty()) return;
    const Matrix2D m = transform().localToWorld();
    const Rect uv = sprite && sprite->valid() ? sprite->uv() : Rect{0, 0, 1, 1};
    const TexturePtr texture = sprite && sprite->valid() ? sprite->texture() : nullptr;
    for (const Particle& p : particles_) {
        // The floor of 0.01 avoids dividing by a zero lifetime. At age 0.5 of 1 second, size 40
        // and endScale 0.2 give a scale of 0.6 and a half side of 12.
        const float t = Mathf::Clamp01(p.age / std::max(0.01f, lifetime));
        const float half = size * Mathf::Lerp(1, endScale, t) / 2;
        const Matrix2D local = m * Matrix2D::TRS(p.position, p.angle, {1, 1});
        const Vector2 q[4] = {local.MultiplyPoint({-half, -half}), local.MultiplyPoint({-half, half}),
                              local.MultiplyPoint({half, half}), local.MultiplyPoint({half, -half})};
        list.AddQuad(texture, q, uv, Render::ToColor32(Color::Lerp(color, endColor, t) * tint));
    }
}

void ParticleBurst::Deserialize(TemplateReader& r) {
    Graphic::Deserialize(r);
    // Set after the base class has read its values, so the burst stays out of pointer hits.
    raycastTarget = false;
    if (r.Has("sprite")) sprite = r.Sprite("sprite");
    count = std::clamp(r.Int("count", count), 0, 2000);
    r.Read("lifetime", lifetime);
    r.Read("speed", speed);
    r.Read("gravity", gravity);
    r.Read("size", size);
    r.Read("endScale", endScale);
    r.Read("endColor", endColor);
    r.Read("playOnEnable", playOnEnable);
    seed = static_cast<unsigned>(r.Int("seed", static_cast<int>(seed)));
}

} // namespace Engine::UI
