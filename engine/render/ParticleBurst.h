// Bursts of small camera-facing squares (confetti, sparkles) that fly out from
// this object, fall under gravity and fade. Simulated in Update, headless too.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class ParticleBurst : public Component {
public:
    float speedMin = 2.0f, speedMax = 5.0f;  ///< world units per second
    float lifetime = 1.5f;                   ///< seconds
    float size = 0.12f;                      ///< world units
    Vec3 gravity{0, -6, 0};
    /// Each particle takes a random colour between these two.
    Vec4 colorA{1, 0.85f, 0.2f, 1}, colorB{1, 0.3f, 0.6f, 1};
    /// Half-angle of the cone around +y (local) that particles leave in, degrees.
    float spreadDegrees = 50.0f;
    bool playOnStart = false;
    int countOnStart = 60;

    /// Launches `count` particles from the object's position.
    void Emit(int count);
    int aliveCount() const { return static_cast<int>(particles_.size()); }
    /// Appends the live particles as quads for drawing.
    void CollectQuads(std::vector<ParticleQuad>& out) const;

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Particle {
        Vec3 position, velocity;
        Vec4 color;
        float age, life;
    };
    float NextRandom(float lo, float hi);

    std::vector<Particle> particles_;
    // Effects draw from their own sequence, so showing or skipping a burst never shifts
    // the game's random numbers.
    uint32_t rng_ = 0;
};

}  // namespace engine
