// Feeds arbitrary files to the OBJ mesh loader. Whatever it returns (a mesh or the
// placeholder) must index only vertices it has, in whole triangles.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "engine/render/Primitives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFile folder;
    bool ok = false;
    const auto mesh = engine::primitives::LoadMeshFile(folder.Write("mesh.obj", data, size), &ok);
    if (!mesh || mesh->indices().size() % 3 != 0) std::abort();
    for (const uint32_t i : mesh->indices())
        if (i >= mesh->vertices().size()) std::abort();
    return 0;
}
