// Surface properties of a collider and how two surfaces in contact combine them.
// Bullet multiplies the two sides' values; this engine's rules differ (average by
// default), so the physics layer combines per contact with these functions.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

class Props;

/// How the two sides' values meet. When the sides ask for different modes, the one
/// later in this list wins (Average < Minimum < Multiply < Maximum).
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
    float dynamicFriction = 0.6f;  ///< friction while the surfaces slide
    float staticFriction = 0.6f;   ///< friction while they stick (or roll)
    float bounciness = 0.0f;       ///< 0: no bounce, 1: no loss of normal speed
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    /// Reads "dynamicFriction", "staticFriction", "bounciness", "frictionCombine" and
    /// "bounceCombine" (mode names as in PhysicMaterialCombine).
    void Configure(Props& p);
};

/// Combines one value of two surfaces by the winning mode of the two.
float CombineMaterialValue(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
/// Combined friction of a contact: static friction while the surfaces stick, dynamic while they slide.
float CombinedFriction(const PhysicMaterial& a, const PhysicMaterial& b, bool sliding);
float CombinedBounciness(const PhysicMaterial& a, const PhysicMaterial& b);
/// The mode named "Average", "Minimum", "Multiply" or "Maximum"; nullopt for anything else.
std::optional<PhysicMaterialCombine> ParseMaterialCombine(std::string_view name);

}  // namespace engine
