/*
 * Works out the friction and bounciness of two touching materials and reads a material from
 * properties. Both combined values go through CombineMaterialValue, which settles on one mode for
 * the pair and applies it to the two numbers.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>
#include <string>

#include "engine/core/Props.h"

namespace engine {

float CombineMaterialValue(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    // When the modes differ, the one with the greater enum value wins, so the order of the
    // enumerators is part of the behaviour. Swapping the two sides changes nothing. For 0.2 and
    // 0.8, Average gives 0.5, Minimum 0.2, Multiply 0.16 and Maximum 0.8.
    switch (std::max(modeA, modeB)) {
        case PhysicMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

float CombinedFriction(const PhysicMaterial& a, const PhysicMaterial& b, bool sliding) {
    return sliding ? CombineMaterialValue(a.dynamicFriction, a.frictionCombine, b.dynamicFriction, b.frictionCombine)
                   : CombineMaterialValue(a.staticFriction, a.frictionCombine, b.staticFriction, b.frictionCombine);
}

float CombinedBounciness(const PhysicMaterial& a, const PhysicMaterial& b) {
    return CombineMaterialValue(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine);
}

// Matching is exact and case-sensitive: "average" yields nullopt.
std::optional<PhysicMaterialCombine> ParseMaterialCombine(std::string_view name) {
    if (name == "Average") return PhysicMaterialCombine::Average;
    if (name == "Minimum") return PhysicMaterialCombine::Minimum;
    if (name == "Multiply") return PhysicMaterialCombine::Multiply;
    if (name == "Maximum") return PhysicMaterialCombine::Maximum;
    return std::nullopt;
}

namespace {
void ReadCombine(Props& p, const char* key, PhysicMaterialCombine& out) {
    std::string name;
    // An empty name counts as not given and keeps the current mode.
    if (!p.String(key, name) || name.empty()) return;
    if (auto mode = ParseMaterialCombine(name)) {
        out = *mode;
    } else {
        p.Fail(key, "one of Average, Minimum, Multiply, Maximum");
    }
}

void ReadNonNegative(Props& p, const char* key, float& out) {
    // Read into a copy, so a negative value is reported and the old one stays instead of being
    // clamped to 0.
    float v = out;
    if (!p.Float(key, v)) return;
    if (v < 0) {
        p.Fail(key, "0 or more");
        return;
    }
    out = v;
}
}  // namespace

void PhysicMaterial::Configure(Props& p) {
    ReadNonNegative(p, "dynamicFriction", dynamicFriction);
    ReadNonNegative(p, "staticFriction", staticFriction);
    ReadNonNegative(p, "bounciness", bounciness);
    ReadCombine(p, "frictionCombine", frictionCombine);
    ReadCombine(p, "bounceCombine", bounceCombine);
}

}  // namespace engine
