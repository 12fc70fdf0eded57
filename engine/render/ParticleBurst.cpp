/*
 * Simulates short-lived particles on the CPU. Emit appends them in world space, Update moves, ages
 * and removes them, and CollectQuads turns the survivors into quads without changing them, so the
 * simulation needs no renderer.
 */
#include "engine/render/ParticleBurst.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

float ParticleBurst::NextRandom(float lo, float hi) {
    // Xorshift maps zero to zero for good, so zero can mean "not seeded yet" and the seed's lowest
    // bit is forced on.
    if (rng_ == 0) rng_ = static_cast<uint32_t>(gameObject().id() * 2654435761u) | 1u;
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly; dividing by 2^24 gives a fraction from 0 to just under
    // 1.
    return lo + (hi - lo) * static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleBurst::Emit(int count) {
    const Vec3 origin = transform().position();
    const Quat rot = transform().rotation();
    const float spread = glm::radians(spreadDegrees);
    for (int i = 0; i < count; ++i) {
        const float theta = NextRandom(0.0f, spread), phi = NextRandom(0.0f, 6.2831853f);
        const Vec3 dir(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        const float speed = NextRandom(speedMin, speedMax);
        particles_.push_back({origin, rot * dir * speed, glm::mix(colorA, colorB, NextRandom(0.0f, 1.0f)), 0.0f,
                              lifetime * NextRandom(0.7f, 1.0f)});
    }
}

void ParticleBurst::Start() {
    if (playOnStart) Emit(countOnStart);
}

void ParticleBurst::Update() {
    const float dt = static_cast<float>(world().time().deltaTime());
    for (Particle& p : particles_) {
        // Velocity changes first, so the position step already uses this frame's gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleBurst::CollectQuads(std::vector<ParticleQuad>& out) const {
    for (const Particle& p : particles_) {
        // Falls from 1 to 0 over the life; halfway, a size of 0.12 is drawn at 0.09 with half the
        // alpha.
        const float fade = 1.0f - p.age / p.life;
        out.push_back({p.position, size * (0.5f + 0.5f * fade), Vec4(Vec3(p.color), p.color.a * fade)});
    }
}

void ParticleBurst::OnEnable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->Register(*this);
}

void ParticleBurst::OnDisable() {
    particles_.clear();
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace engine
