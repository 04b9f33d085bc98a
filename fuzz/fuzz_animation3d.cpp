// Arbitrary bytes read as a packed 3D animation file through the reader's whole path (the file
// read through FileUtils, unpacking, conversion, the framework's init). It must refuse what is not
// a valid animation without crashing, and whatever it accepts must hold only finite keys.
// Started on an empty corpus folder, it first writes the tests' animation files there as seeds:
//   mkdir corpus && build-fuzz/fuzz/fuzz_animation3d corpus -runs=100000
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "3d/Animation3DCache.h"
#include "JXAnimation3D.h"
#include "base/AutoreleasePool.h"
#include "fs/FileUtils.h"
#include "os/DebugOutput.h"
#include "render3d/fixtures/JXAnimationFiles.h"

namespace {

using namespace animationfile;

void writeSeeds(const std::filesystem::path& folder)
{
    const Value turn = numbers({0, 0, 0.7071, 0.7071});
    const Value older = file({node("hip", {frame(0, {{"position", numbers({1, 0, 0})}, {"scale", numbers({2, 2, 2})},
                                                     {"rotation", turn}}),
                                           frame(1, {{"position", numbers({3, 0, 0})}, {"scale", numbers({4, 1, 2})}})}),
                              node("hip", {frame(2)})});
    const Value versioned =
        file({node("a", {frame(0.5, {{"position", numbers({1, 2, 3})}})}), node("b", {frame(1, {{"rotation", turn}})})},
             "2");
    int number = 0;
    for (const Value& seed : {older, versioned}) {
        std::ofstream(folder / ("seed" + std::to_string(number++) + ".pack_animation"), std::ios::binary)
            << meshfile::packed(seed);
    }
}

bool finite(const fw::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::filesystem::path g_root;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i) {
        const std::filesystem::path folder((*argv)[i]);
        std::error_code error;
        if ((*argv)[i][0] != '-' && std::filesystem::is_directory(folder, error) &&
            std::filesystem::is_empty(folder, error)) {
            writeSeeds(folder);
        }
    }
    g_root = std::filesystem::temp_directory_path() / ("fuzz_animation3d_" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_root);
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(g_root, error);
    });
    fw::FileUtils::getInstance()->setSearchPaths({g_root.string() + "/"});
    fw::setDebugOutputSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto model = animationfile::model(1, "fuzz");
    write(g_root.string(), *model, std::string(reinterpret_cast<const char*>(data), size));
    fw::Animation3D* animation = JXAnimation3D::create(model, (size & 1) != 0);
    if (animation) {
        for (const auto& [name, curve] : animation->getBoneCurves()) {
            for (const auto& key : curve.translateKeys) {
                if (!finite(key._key)) std::abort();
            }
            for (const auto& key : curve.scaleKeys) {
                if (!finite(key._key)) std::abort();
            }
        }
    }
    fw::Animation3DCache::destroyInstance();
    fw::AutoreleasePool::getInstance().clear();
    return 0;
}
