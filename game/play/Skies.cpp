#include "game/play/Skies.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "game/play/PaintScope.h"

namespace game {

using engine::Vec3;
using engine::Vec4;

namespace {

// The viewer floats this far above a planet of radius 1: the limb lies 20 degrees below the
// horizon, so the course sits over the planet and the upper sky is open space.
constexpr float kViewHeight = 1.0f / 0.9397f;  // 1 / cos(20 deg)
constexpr int kEarthSkySize = 384;             // pixels per cube face
constexpr float kAtmosphere = 0.018f;          // glowing shell above the surface, in radii
const Vec3 kSun = glm::normalize(Vec3(-0.55f, 0.42f, 0.72f));

uint32_t Hash(int x, int y, int z, uint32_t seed) {
    uint32_t h = seed ^ (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u) ^ (uint32_t(z) * 83492791u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float Lattice(int x, int y, int z, uint32_t seed) { return (Hash(x, y, z, seed) & 0xffff) / 65535.0f; }

// Smooth value noise in [0, 1].
float Noise(Vec3 p, uint32_t seed) {
    const Vec3 f = glm::floor(p);
    const int x = int(f.x), y = int(f.y), z = int(f.z);
    Vec3 t = p - f;
    t = t * t * (3.0f - 2.0f * t);
    auto lerp = [](float a, float b, float k) { return a + (b - a) * k; };
    const float x00 = lerp(Lattice(x, y, z, seed), Lattice(x + 1, y, z, seed), t.x);
    const float x10 = lerp(Lattice(x, y + 1, z, seed), Lattice(x + 1, y + 1, z, seed), t.x);
    const float x01 = lerp(Lattice(x, y, z + 1, seed), Lattice(x + 1, y, z + 1, seed), t.x);
    const float x11 = lerp(Lattice(x, y + 1, z + 1, seed), Lattice(x + 1, y + 1, z + 1, seed), t.x);
    return lerp(lerp(x00, x10, t.y), lerp(x01, x11, t.y), t.z);
}

float Fbm(Vec3 p, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Noise(p, seed + uint32_t(i) * 101u);
        norm += amp;
        p *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Direction through pixel (u, v) in [-1, 1] of a cube face, in the usual cube-map face frames.
Vec3 FaceDirection(int face, float u, float v) {
    switch (face) {
        case 0:
            return Vec3(1, -v, -u);
        case 1:
            return Vec3(-1, -v, u);
        case 2:
            return Vec3(u, 1, v);
        case 3:
            return Vec3(u, -1, -v);
        case 4:
            return Vec3(u, -v, 1);
        default:
            return Vec3(-u, -v, -1);
    }
}

// Flat colour bands, as on the low-poly pieces: deep and shallow sea, lowland, forest, desert, ice.
Vec3 Surface(Vec3 n) {
    const float land = Fbm(n * 9.0f, 5, 11u);
    const float dry = Fbm(n * 5.0f + Vec3(17.0f), 3, 23u);
    const float lat = std::fabs(n.z);  // the planet's poles lie along z, off to the sides of play
    if (lat > 0.93f - 0.05f * land) return Vec3(0.92f, 0.95f, 0.98f);
    if (land < 0.50f) return Vec3(0.05f, 0.20f, 0.52f);
    if (land < 0.535f) return Vec3(0.10f, 0.42f, 0.70f);
    if (dry > 0.58f) return Vec3(0.80f, 0.66f, 0.42f);
    if (land > 0.63f) return Vec3(0.16f, 0.42f, 0.20f);
    return Vec3(0.33f, 0.62f, 0.27f);
}

float Clouds(Vec3 n) {
    const float c = Fbm(n * 7.0f + Vec3(5.0f, 0, 9.0f), 5, 47u);
    return std::clamp((c - 0.55f) * 6.0f, 0.0f, 0.85f);
}

Vec3 Space(Vec3 d, int face, int x, int y, int size) {
    // Deep blue-black, a faint band of the galaxy across the sky, and soft stars.
    Vec3 c(0.010f, 0.014f, 0.040f);
    const float band = std::exp(-std::pow(glm::dot(d, glm::normalize(Vec3(0.3f, 0.5f, -0.8f))) * 4.0f, 2.0f));
    c += Vec3(0.05f, 0.05f, 0.09f) * band * Fbm(d * 6.0f, 4, 71u);
    // One candidate star per 8 x 8 texel cell, looked up in this cell and its neighbours so a
    // star's glow crosses cell borders.
    constexpr int cell = 8;
    const int cx = x / cell, cy = y / cell;
    float star = 0;
    for (int j = cy - 1; j <= cy + 1; ++j) {
        for (int i = cx - 1; i <= cx + 1; ++i) {
            const uint32_t h = Hash(i, j, face, 913u);
            if (h % 100 >= 20) continue;
            const float sx = i * cell + (h >> 8 & 0xff) / 255.0f * cell;
            const float sy = j * cell + (h >> 16 & 0xff) / 255.0f * cell;
            const float k = (h >> 24) / 255.0f;
            const float b = 0.12f + k * k * k * 0.9f;  // mostly faint, a few bright
            const float r2 = (x + 0.5f - sx) * (x + 0.5f - sx) + (y + 0.5f - sy) * (y + 0.5f - sy);
            star += b * std::exp(-r2 / 0.7f);
        }
    }
    (void)size;
    c += Vec3(star * 0.9f, star * 0.93f, star);
    // The sun's halo, when it is in view.
    const float s = std::max(0.0f, glm::dot(d, kSun));
    c += Vec3(1.0f, 0.9f, 0.7f) * (std::pow(s, 900.0f) * 2.0f + std::pow(s, 40.0f) * 0.12f);
    return c;
}

Vec3 SkyColour(Vec3 d, int face, int x, int y, int size) {
    const Vec3 eye(0, kViewHeight, 0);
    // Nearest approach of the view ray to the planet's centre.
    const float along = -glm::dot(eye, d);
    const Vec3 closest = eye + std::max(along, 0.0f) * d;
    const float miss = glm::length(closest);
    if (along > 0 && miss < 1.0f) {
        const float back = std::sqrt(1.0f - miss * miss);
        const Vec3 n = glm::normalize(eye + (along - back) * d);
        const float light = std::clamp(glm::dot(n, kSun) * 1.3f + 0.15f, 0.0f, 1.0f);
        Vec3 c = Surface(n);
        c = glm::mix(c, Vec3(0.96f, 0.97f, 1.0f), Clouds(n));
        c *= 0.10f + 0.95f * light;
        // Air thickens towards the limb: a blue haze over the surface.
        const float graze = 1.0f - std::clamp(-glm::dot(n, d), 0.0f, 1.0f);
        c = glm::mix(c, Vec3(0.40f, 0.65f, 1.0f) * (0.25f + 0.8f * light), std::pow(graze, 2.5f) * 0.85f);
        return c;
    }
    Vec3 c = Space(d, face, x, y, size);
    // The thin bright rim of air just above the limb.
    if (along > 0 && miss < 1.0f + kAtmosphere) {
        const float k = 1.0f - (miss - 1.0f) / kAtmosphere;
        const Vec3 rim = glm::normalize(closest);
        const float light = std::clamp(glm::dot(rim, kSun) + 0.35f, 0.0f, 1.0f);
        c = glm::mix(c, Vec3(0.45f, 0.72f, 1.0f), k * k * (0.25f + 0.75f * light));
    }
    return c;
}

Vec4 PixelColour(int f, int x, int y, int size) {
    const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
    const Vec3 d = glm::normalize(FaceDirection(f, u, v));
    return Vec4(glm::clamp(SkyColour(d, f, x, y, size), 0.0f, 1.0f), 1);
}

std::shared_ptr<const engine::CubeMap> MakeEarthSkyCubeMap(int size) {
    auto cube = std::make_shared<engine::CubeMap>();
    auto paint = [&](int f) {
        engine::Bitmap img(size, size, 4);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                img.Set(x, y, PixelColour(f, x, y, size));
            }
        }
        cube->faces[size_t(f)] = std::move(img);
    };
    // The faces are independent; painting them at once keeps the first load of a course short.
    std::vector<std::thread> workers;
    for (int f = 1; f < 6; ++f) workers.emplace_back(paint, f);
    paint(0);
    for (auto& w : workers) w.join();
    return cube;
}

// The name of the sky's file in the cache folder. It is keyed by what the painting gives, not by
// a version number someone must remember to bump: a spread of probe pixels is painted (a few
// microseconds) and their colours hashed with the size, so a change of the sky's look or its
// size names a new file and an old file is never shown for a new sky.
std::string EarthSkyCacheName(int size) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    mix(uint32_t(size));
    for (int f = 0; f < 6; ++f) {
        for (int i = 0; i < 64; ++i) {
            const int x = (i * 37 + 11) % size, y = (i * 53 + 29) % size;
            const Vec4 c = PixelColour(f, x, y, size);
            for (int k = 0; k < 4; ++k) mix(std::bit_cast<uint32_t>(c[k]));
        }
    }
    char name[48];
    std::snprintf(name, sizeof name, "earth-sky-%d-%016llx.rgba", size, static_cast<unsigned long long>(h));
    return name;
}

constexpr char kCubeMagic[4] = {'K', 'S', 'K', 'Y'};

std::shared_ptr<const engine::CubeMap> ReadCubeMap(const std::filesystem::path& file, int size) {
    const size_t face = size_t(size) * size_t(size) * 4;
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) != 8 + 6 * face || ec) return nullptr;
    std::ifstream in(file, std::ios::binary);
    char magic[4];
    uint32_t stored = 0;
    if (!in.read(magic, 4) || !std::equal(magic, magic + 4, kCubeMagic) ||
        !in.read(reinterpret_cast<char*>(&stored), 4) || stored != uint32_t(size)) {
        return nullptr;
    }
    auto cube = std::make_shared<engine::CubeMap>();
    for (auto& f : cube->faces) {
        f = engine::Bitmap(size, size, 4);
        if (!in.read(reinterpret_cast<char*>(f.pixels.data()), std::streamsize(face))) return nullptr;
    }
    return cube;
}

// Written under a temporary name and renamed, so a reader never sees half a file.
void WriteCubeMap(const std::filesystem::path& file, const engine::CubeMap& cube, int size) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const uint32_t stored = uint32_t(size);
        out.write(kCubeMagic, 4);
        out.write(reinterpret_cast<const char*>(&stored), 4);
        for (const auto& f : cube.faces)
            out.write(reinterpret_cast<const char*>(f.pixels.data()), std::streamsize(f.pixels.size()));
        if (!out) {
            engine::Log::Line("Skies", "cannot keep the sky in ", file.string());
            out.close();
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace

engine::SkySettings NormalSky() {
    engine::SkySettings s;
    s.kind = engine::SkyKind::Gradient;
    s.top = Vec4(0.24f, 0.52f, 0.92f, 1);
    s.horizon = Vec4(0.78f, 0.90f, 1.00f, 1);
    s.bottom = Vec4(0.55f, 0.70f, 0.62f, 1);
    return s;
}

engine::SkySettings EarthSky(bool withPlanet, const std::filesystem::path& cacheFolder) {
    engine::SkySettings s;
    s.kind = withPlanet ? engine::SkyKind::CubeMap : engine::SkyKind::Gradient;
    s.top = Vec4(0.02f, 0.02f, 0.08f, 1);
    s.horizon = Vec4(0.10f, 0.16f, 0.35f, 1);
    s.bottom = Vec4(0.05f, 0.08f, 0.20f, 1);
    if (withPlanet && PaintScope::Painting()) {
        // Painted (or read from the cache folder) once per run: every course from 81 on shows
        // the same sky, and a retry should not paint it again.
        static const std::shared_ptr<const engine::CubeMap> planet = EarthSkyCubeMap(kEarthSkySize, cacheFolder);
        s.cubeMap = planet;
    }
    return s;
}

std::string EarthSkyCacheFileName(int faceSize) { return EarthSkyCacheName(faceSize); }

std::shared_ptr<const engine::CubeMap> EarthSkyCubeMap(int faceSize, const std::filesystem::path& cacheFolder) {
    if (cacheFolder.empty()) return MakeEarthSkyCubeMap(faceSize);
    const std::filesystem::path file = cacheFolder / EarthSkyCacheName(faceSize);
    if (auto kept = ReadCubeMap(file, faceSize)) return kept;
    auto painted = MakeEarthSkyCubeMap(faceSize);
    WriteCubeMap(file, *painted, faceSize);
    return painted;
}

}  // namespace game
