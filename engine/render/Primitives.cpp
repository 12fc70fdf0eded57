/*
 * Generates the built-in shapes and reads OBJ files, both ending as immutable meshes. Each shape
 * function feeds points and outward normals to a Builder, mostly through Grid, and Builder::Tri
 * settles the winding from those normals, so shape code need not care about corner order. ByName,
 * LowDetailByName and CoarseByName map names to shapes at three levels of detail, and Shared
 * caches their results for the whole process. LoadMeshFile runs ParseObj through a file cache and
 * hands out a box when a file cannot be used.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "engine/core/FileCache.h"
#include "engine/core/Log.h"

namespace engine::primitives {

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects triangles with the one winding rule of the engine: cross(b - a, c - a)
// points out of the surface. The renderer culls by that rule.
struct Builder {
    std::vector<Vertex> v;
    std::vector<uint32_t> i;

    uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
        v.push_back({p, n, uv});
        return static_cast<uint32_t>(v.size() - 1);
    }
    // Corners may come in either order: if the face direction disagrees with the sum of the vertex
    // normals, two are swapped. The normals must therefore point outwards before this is called. A
    // triangle of zero area, as at a sphere's pole, gives a dot product of 0 and stays as it is.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        const Vec3 pa = v[a].position, pb = v[b].position, pc = v[c].position;
        const Vec3 n = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(glm::cross(pb - pa, pc - pa), n) < 0) std::swap(b, c);
        i.insert(i.end(), {a, b, c});
    }
    // A quad a-b-c-d around its edge, split into two triangles.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    void FlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        Quad(Add(a, n, {0, 0}), Add(b, n, {1, 0}), Add(c, n, {1, 1}), Add(d, n, {0, 1}));
    }
    void FlatTri(Vec3 a, Vec3 b, Vec3 c, Vec3 n) { Tri(Add(a, n, {0, 0}), Add(b, n, {1, 0}), Add(c, n, {0, 1})); }
    // A grid of (cols+1) x (rows+1) vertices from a point function; returns nothing, adds quads.
    template <class F>
    void Grid(int cols, int rows, F&& at) {
        // Indices start after the vertices already present, so one builder can hold several grids
        // and flat faces.
        const uint32_t base = static_cast<uint32_t>(v.size());
        for (int r = 0; r <= rows; ++r) {
            for (int c = 0; c <= cols; ++c) {
                // Both fractions run from 0 to 1 inclusive. On a closed shape the first and last
                // columns share positions but keep separate vertices, so u can end at 1 instead of
                // jumping back to 0.
                Vertex vx = at(static_cast<float>(c) / cols, static_cast<float>(r) / rows);
                v.push_back(vx);
            }
        }
        const uint32_t stride = static_cast<uint32_t>(cols + 1);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                // With cols = 2 the stride is 3, so the first cell joins vertices 0, 1, 4 and 3
                // counted from base.
                const uint32_t a = base + r * stride + c;
                Quad(a, a + 1, a + 1 + stride, a + stride);
            }
        }
    }
    // Moves the lists out, so a builder serves for one mesh.
    Mesh Build() { return Mesh(std::move(v), std::move(i)); }
};

// Takes half sizes. Each face gets four vertices of its own, 24 in all, because a shared corner
// could not carry three different flat normals.
void BoxFaces(Builder& b, Vec3 h) {
    const std::array<Vec3, 6> normals{Vec3(1, 0, 0),  Vec3(-1, 0, 0), Vec3(0, 1, 0),
                                      Vec3(0, -1, 0), Vec3(0, 0, 1),  Vec3(0, 0, -1)};
    for (const Vec3& n : normals) {
        // Two axes spanning the face.
        const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 w = glm::cross(n, u);
        // The products are per component: for n = (0, 1, 0) and h = (1, 2, 3), c is (0, 2, 0), du
        // is (1, 0, 0) and dw is (0, 0, -3).
        const Vec3 c = n * h;
        const Vec3 du = u * h, dw = w * h;
        b.FlatQuad(c - du - dw, c + du - dw, c + du + dw, c - du + dw, n);
    }
}

}  // namespace

Mesh Box(Vec3 size) {
    Builder b;
    BoxFaces(b, size * 0.5f);
    return b.Build();
}

Mesh RoundedBox(Vec3 size, float radius, int segments) {
    const Vec3 h = size * 0.5f;
    // The radius cannot exceed the smallest half side, or the inner box below would turn inside
    // out. A radius near zero gives a plain box, as the rounded bands would have no width.
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    if (r <= 1e-5f) return Box(size);
    segments = std::max(1, segments);
    // The rounded surface is every point at distance r from this smaller box.
    const Vec3 inner = h - Vec3(r);
    // Grid coordinates along one side: the rounded band, then the flat middle, then the band.
    auto coords = [&](float half, float in) {
        std::vector<float> out;
        // For half = 0.5, in = 0.4 and two segments the two loops give -0.5, -0.45, -0.4, then
        // 0.4, 0.45, 0.5.
        for (int s = 0; s <= segments; ++s) out.push_back(-half + (half - in) * s / segments);
        for (int s = 0; s <= segments; ++s) out.push_back(in + (half - in) * s / segments);
        return out;
    };
    Builder b;
    const std::array<Vec3, 6> normals{Vec3(1, 0, 0),  Vec3(-1, 0, 0), Vec3(0, 1, 0),
                                      Vec3(0, -1, 0), Vec3(0, 0, 1),  Vec3(0, 0, -1)};
    for (const Vec3& n : normals) {
        const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 w = glm::cross(n, u);
        // The absolute value is needed because w can point along a negative axis; the dot product
        // then picks the half size along that axis.
        const float hu = glm::dot(glm::abs(u), h), hw = glm::dot(glm::abs(w), h);
        const float iu = glm::dot(glm::abs(u), inner), iw = glm::dot(glm::abs(w), inner);
        const auto cu = coords(hu, iu), cw = coords(hw, iw);
        const int cols = static_cast<int>(cu.size()) - 1, rows = static_cast<int>(cw.size()) - 1;
        b.Grid(cols, rows, [&](float fu, float fw) {
            // Grid passes fractions, so rounding recovers the whole index into the coordinate
            // lists.
            const int ci = static_cast<int>(std::lround(fu * cols)), ri = static_cast<int>(std::lround(fw * rows));
            const Vec3 q = n * h + u * cu[ci] + w * cw[ri];
            // Start from a point on the sharp box, find the nearest point of the inner box, and go
            // r outwards from there. With h = 0.5 and r = 0.1 the corner (0.5, 0.5, 0.5) has its
            // core at 0.4 on each axis and ends at about 0.458. Neighbouring faces share the sharp
            // box's edge points, so they meet there with equal positions and normals.
            const Vec3 core = glm::clamp(q, -inner, inner);
            Vec3 d = q - core;
            const float len = glm::length(d);
            d = len > 1e-6f ? d / len : n;
            return Vertex{core + d * r, d, Vec2(fu, fw)};
        });
    }
    return b.Build();
}

// A sphere of radius 0.5. Rows run from the bottom pole (theta 0, y = -0.5) to the top, and counts
// too small to enclose a volume are raised.
Mesh Sphere(int lon, int lat) {
    lon = std::max(3, lon);
    lat = std::max(2, lat);
    Builder b;
    b.Grid(lon, lat, [](float fu, float fv) {
        const float phi = fu * 2 * kPi, theta = fv * kPi;
        const Vec3 n(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
        return Vertex{n * 0.5f, n, Vec2(fu, fv)};
    });
    return b.Build();
}

// Radius 0.5 and height 2, from y = -1 to 1. The caps have their own rim vertices because their
// normals point along y while the side's point outwards.
Mesh Cylinder(int seg) {
    seg = std::max(3, seg);
    Builder b;
    b.Grid(seg, 1, [](float fu, float fv) {
        const float a = fu * 2 * kPi;
        const Vec3 n(std::cos(a), 0, std::sin(a));
        return Vertex{Vec3(n.x * 0.5f, fv * 2 - 1, n.z * 0.5f), n, Vec2(fu, fv)};
    });
    for (float y : {-1.0f, 1.0f}) {
        const Vec3 n(0, y, 0);
        const uint32_t c = b.Add(Vec3(0, y, 0), n, {0.5f, 0.5f});
        // One loop serves both caps, since Tri turns the fan to match the cap's normal.
        for (int s = 0; s < seg; ++s) {
            const float a0 = 2 * kPi * s / seg, a1 = 2 * kPi * (s + 1) / seg;
            const Vec3 p0(std::cos(a0) * 0.5f, y, std::sin(a0) * 0.5f), p1(std::cos(a1) * 0.5f, y, std::sin(a1) * 0.5f);
            b.Tri(c, b.Add(p0, n, Vec2(p0.x, p0.z) + 0.5f), b.Add(p1, n, Vec2(p1.x, p1.z) + 0.5f));
        }
    }
    return b.Build();
}

Mesh Capsule(int seg, int capRings) {
    seg = std::max(3, seg);
    capRings = std::max(1, capRings);
    // Each hemisphere takes capRings rows and the straight part takes one. The whole capsule spans
    // y = -1 to 1.
    const int rows = capRings * 2 + 1;
    Builder b;
    b.Grid(seg, rows, [&](float fu, float fv) {
        const int row = static_cast<int>(std::lround(fv * rows));
        // Lower hemisphere rows, one straight row, upper hemisphere rows.
        float theta, yOff;
        // Rows capRings and capRings + 1 both lie on the equator, at y = -0.5 and 0.5, and the
        // straight wall joins them. With capRings = 2, rows 0, 2, 3 and 5 have theta 0, 90, 90 and
        // 180 degrees.
        if (row <= capRings) {
            theta = (kPi / 2) * row / capRings;
            yOff = -0.5f;
        } else {
            theta = kPi / 2 + (kPi / 2) * (row - capRings - 1) / capRings;
            yOff = 0.5f;
        }
        const float phi = fu * 2 * kPi;
        const Vec3 n(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
        return Vertex{n * 0.5f + Vec3(0, yOff, 0), n, Vec2(fu, fv)};
    });
    return b.Build();
}

// A flat square of 10 by 10 units at y = 0, with its front side up; cells changes only how finely
// it is divided.
Mesh Plane(int cells) {
    cells = std::max(1, cells);
    Builder b;
    b.Grid(cells, cells, [](float fu, float fv) {
        return Vertex{Vec3(fu * 10 - 5, 0, fv * 10 - 5), Vec3(0, 1, 0), Vec2(fu, fv)};
    });
    return b.Build();
}

// A wedge in the unit cube whose slope climbs towards +z, from y = -0.5 at z = -0.5 to y = 0.5 at
// z = 0.5.
Mesh Ramp() {
    Builder b;
    const float h = 0.5f;
    const Vec3 slopeN = glm::normalize(Vec3(0, 1, -1));
    b.FlatQuad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, slopeN);
    b.FlatQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    b.FlatQuad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    b.FlatTri({h, -h, -h}, {h, -h, h}, {h, h, h}, {1, 0, 0});
    b.FlatTri({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-1, 0, 0});
    return b.Build();
}

Mesh QuarterPipe(int seg) {
    seg = std::max(2, seg);
    Builder b;
    const float h = 0.5f;
    // The arc's centre sits on the top back edge (y = +h, z = -h); the surface faces it.
    const Vec3 centre(0, h, -h);
    // The radius is 1, the cube's full side: f = 0 gives the low edge (y = -0.5, z = -0.5), f = 1
    // the high one (0.5, 0.5), and f = 0.5 about (-0.207, 0.207).
    auto arc = [&](float f) {
        const float a = f * kPi / 2;
        return centre + Vec3(0, -std::cos(a), std::sin(a));
    };
    b.Grid(1, seg, [&](float fu, float fv) {
        const Vec3 p = arc(fv);
        const Vec3 n = glm::normalize(Vec3(0, centre.y - p.y, centre.z - p.z));
        return Vertex{Vec3(fu * 2 * h - h, p.y, p.z), n, Vec2(fu, fv)};
    });
    b.FlatQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    b.FlatQuad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    for (float x : {-h, h}) {
        const Vec3 n(x > 0 ? 1.0f : -1.0f, 0, 0);
        // Each side wall is a fan from the bottom corner opposite the arc's centre, so it fills
        // just the solid part under the curve.
        const uint32_t corner = b.Add(Vec3(x, -h, h), n, {1, 0});
        for (int s = 0; s < seg; ++s) {
            const Vec3 p0 = arc(static_cast<float>(s) / seg), p1 = arc(static_cast<float>(s + 1) / seg);
            b.Tri(corner, b.Add(Vec3(x, p0.y, p0.z), n, {0, 0}), b.Add(Vec3(x, p1.y, p1.z), n, {0, 1}));
        }
    }
    return b.Build();
}

// The ring lies flat around the y axis: R reaches from the centre to the middle of the tube and r
// is the tube's own radius. With 0.5 and 0.15 the outer edge is at 0.65 and the hole's edge at
// 0.35.
Mesh Torus(float R, float r, int majorSeg, int minorSeg) {
    majorSeg = std::max(3, majorSeg);
    minorSeg = std::max(3, minorSeg);
    Builder b;
    b.Grid(majorSeg, minorSeg, [&](float fu, float fv) {
        const float a = fu * 2 * kPi, c = fv * 2 * kPi;
        const Vec3 ring(std::cos(a), 0, std::sin(a));
        const Vec3 n = ring * std::cos(c) + Vec3(0, std::sin(c), 0);
        return Vertex{ring * R + n * r, n, Vec2(fu, fv)};
    });
    return b.Build();
}

std::optional<Mesh> ByName(const std::string& name) {
    if (name == "box") return Box();
    if (name == "roundedBox") return RoundedBox();
    if (name == "sphere") return Sphere();
    if (name == "cylinder") return Cylinder();
    if (name == "capsule") return Capsule();
    if (name == "plane") return Plane();
    if (name == "ramp") return Ramp();
    if (name == "quarterPipe") return QuarterPipe();
    if (name == "torus") return Torus();
    return std::nullopt;
}

// A name without an entry here, such as "box" or "ramp", gives nullopt although ByName knows it,
// so callers must handle the lack of a coarse version.
std::optional<Mesh> CoarseByName(const std::string& name) {
    if (name == "roundedBox") return Box();
    if (name == "sphere") return Sphere(8, 5);
    if (name == "cylinder") return Cylinder(8);
    if (name == "capsule") return Capsule(8, 1);
    if (name == "torus") return Torus(0.5f, 0.15f, 12, 4);
    return std::nullopt;
}

// Sits between the other two in cost: this sphere has 10 x 7 cells, or 140 triangles, against 80
// for the coarse one.
std::optional<Mesh> LowDetailByName(const std::string& name) {
    if (name == "roundedBox") return RoundedBox(Vec3(1), 0.1f, 1);
    if (name == "sphere") return Sphere(10, 7);
    if (name == "cylinder") return Cylinder(10);
    if (name == "capsule") return Capsule(10, 2);
    if (name == "torus") return Torus(0.5f, 0.15f, 14, 6);
    return std::nullopt;
}

namespace {

// One corner of an OBJ face: "v", "v/t", "v//n" or "v/t/n", 1-based or negative from
// the end; 0 where a part is absent or unreadable.
struct FaceCorner {
    long v = 0, t = 0, n = 0;
};

FaceCorner ParseCorner(const std::string& tok) {
    FaceCorner c;
    long parts[3] = {0, 0, 0};
    size_t start = 0;
    // "7//3" is read as 7, an empty part left at 0, and 3. The <= lets a token that ends in a
    // slash yield one last empty part.
    for (int i = 0; i < 3 && start <= tok.size(); ++i) {
        const size_t slash = tok.find('/', start);
        const std::string part = tok.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            char* end = nullptr;
            const long value = std::strtol(part.c_str(), &end, 10);
            // A number counts only if the whole part was read, so "5x" stays 0.
            if (end && *end == '\0') parts[i] = value;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    c.v = parts[0];
    c.t = parts[1];
    c.n = parts[2];
    return c;
}

// On failure it returns false with the reason in error and leaves out untouched.
bool ParseObj(std::istream& in, Mesh& out, std::string& error) {
    std::vector<Vec3> pos, nrm;
    std::vector<Vec2> uvs;
    Builder b;
    std::string line;
    int lineNo = 0;
    // Turns a file index into a list position: with 8 entries, 1 gives 0 and -1 gives 7, while 0
    // gives -1. Negative indices count back from the entries read so far, so n must be the size at
    // the time of the face.
    auto index = [](long i, size_t n) -> long { return i < 0 ? static_cast<long>(n) + i : i - 1; };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string kind;
        // Blank lines, comments and other kinds of record match no branch below and are skipped.
        ls >> kind;
        if (kind == "v" || kind == "vn") {
            Vec3 p;
            if (!(ls >> p.x >> p.y >> p.z)) return (error = "bad vector on line " + std::to_string(lineNo), false);
            // Files are written right-handed; mirroring z brings them into the engine's space.
            p.z = -p.z;
            (kind == "v" ? pos : nrm).push_back(p);
        } else if (kind == "vt") {
            Vec2 t;
            if (!(ls >> t.x >> t.y)) return (error = "bad uv on line " + std::to_string(lineNo), false);
            uvs.push_back(t);
        } else if (kind == "f") {
            std::vector<uint32_t> face;
            std::string tok;
            while (ls >> tok) {
                const FaceCorner fc = ParseCorner(tok);
                const long p = index(fc.v, pos.size()), t = index(fc.t, uvs.size()), n = index(fc.n, nrm.size());
                // A position must exist before the face that names it, and a bad one fails the
                // whole file. A bad uv or normal index only leaves the defaults set below.
                if (fc.v == 0 || p < 0 || p >= static_cast<long>(pos.size())) {
                    return (error = "face index out of range on line " + std::to_string(lineNo), false);
                }
                Vertex v{pos[p], Vec3(0, 1, 0), Vec2(0)};
                if (fc.t != 0 && t >= 0 && t < static_cast<long>(uvs.size())) v.uv = uvs[t];
                if (fc.n != 0 && n >= 0 && n < static_cast<long>(nrm.size())) v.normal = nrm[n];
                face.push_back(b.Add(v.position, v.normal, v.uv));
            }
            if (face.size() < 3)
                return (error = "face with fewer than 3 corners on line " + std::to_string(lineNo), false);
            // Splits the face as a fan from its first corner, which suits convex faces: corners 0
            // to 3 give 0, 2, 1 and 0, 3, 2. Tri is bypassed because it relies on normals, which
            // the file may not supply.
            for (size_t k = 1; k + 1 < face.size(); ++k) {
                // Mirroring reversed the file's winding; the corners go in reverse to restore it.
                b.i.insert(b.i.end(), {face[0], face[k + 1], face[k]});
            }
        }
    }
    if (b.i.empty()) return (error = "no faces", false);
    out = b.Build();
    return true;
}

}  // namespace

std::shared_ptr<const Mesh> Shared(const std::string& name, Detail detail) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, Detail>, std::shared_ptr<const Mesh>> built;
    // Held while building too, so two threads asking for the same shape cannot both build it.
    std::lock_guard lock(mutex);
    auto [it, fresh] = built.try_emplace({name, detail});
    // A name with no mesh at this detail keeps its null entry, so later calls return null without
    // trying again.
    if (fresh) {
        auto mesh = detail == Detail::Full  ? ByName(name)
                    : detail == Detail::Low ? LowDetailByName(name)
                                            : CoarseByName(name);
        if (mesh) it->second = std::make_shared<const Mesh>(std::move(*mesh));
    }
    return it->second;
}

std::shared_ptr<const Mesh> LoadMeshFile(const std::filesystem::path& path, bool* ok) {
    // Pieces of one shape name the same file; each file is parsed once per process. The
    // placeholder is made afresh and not kept, so a file mended on disk shows at its next use.
    struct Parsed {
        std::shared_ptr<const Mesh> mesh;
        bool good = false;
    };
    static FileCache<Parsed> files;
    auto parsed = files.Get(
        path.string(), path,
        [&] {
            auto out = std::make_shared<Parsed>();
            std::ifstream in(path);
            // Stays as the reason when the stream did not open, because ParseObj is then not run;
            // otherwise ParseObj replaces it on failure.
            std::string error = "cannot open";
            Mesh mesh;
            out->good = in && ParseObj(in, mesh, error);
            if (out->good) {
                out->mesh = std::make_shared<const Mesh>(std::move(mesh));
            } else {
                Log::Line("render", "mesh ", path.string(), ": ", error, "; using a placeholder");
                out->mesh = std::make_shared<const Mesh>(Box());
            }
            return std::shared_ptr<const Parsed>(std::move(out));
        },
        [](const Parsed& p) { return p.good; });
    // The mesh is filled in on both paths above, so this flag is how a caller tells a real mesh
    // from the placeholder box.
    if (ok) *ok = parsed->good;
    return parsed->mesh;
}

}  // namespace engine::primitives
