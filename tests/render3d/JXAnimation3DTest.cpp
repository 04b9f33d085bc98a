// The 3D animation reader: the keys each layout stores, the files it refuses with nothing cached,
// the cache keys that make every creation read the file again, and mutated files.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "JXAnimation3D.h"
#include "3d/Animation3DCache.h"
#include "base/AutoreleasePool.h"
#include "fs/FileUtils.h"
#include "os/DebugOutput.h"
#include "platform/fixtures/GLTestSupport.h"
#include "render3d/fixtures/JXAnimationFiles.h"

using namespace animationfile;

namespace {

// Feeds byte strings built in memory to JXAnimation3D::create and checks what comes back. A test
// builds a Value tree, packs it and passes it to createFrom, which writes it where a new model
// looks for its file and runs the reader; keysOf then flattens one bone's curve for comparison
// with literal lists. The search path, the animation cache and the autorelease pool are
// process-wide, so SetUp points the path at a temporary directory before a creation and TearDown
// empties the rest. Debug output is collected in `log`, which tells a silent refusal from a logged
// one.
class Animation3DReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary directory is the sole search path, so the model's path resolves to the
        // file that createFrom writes there.
        fw::FileUtils::getInstance()->setSearchPaths({dir.file("")});
        // The sink captures this fixture and may not outlive it; TearDown takes it away.
        fw::setDebugOutputSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override
    {
        // Goes first: the fixture that the sink writes to is about to be destroyed, and the
        // clean-up below could still log.
        fw::setDebugOutputSink(nullptr);
        fw::AutoreleasePool::getInstance().clear();
        // The tests here share the id 3 and the name "Walk", so an animation left in the cache
        // would be found under the same key by the next test.
        fw::Animation3DCache::destroyInstance();
        fw::FileUtils::destroyInstance();
    }

    // The model "Walk" (id 3) whose file holds the bytes, created with that skeletal argument.
    fw::Animation3D* createFrom(const std::string& bytes, bool skeletal = false, float duration = 2.0f)
    {
        // A new model replaces the former one in the member, so a test that needs the same model
        // twice must call create itself. The file has to be written before create runs, as that is
        // when it is read.
        animation = model(3, "Walk", duration);
        write(dir.file(""), *animation, bytes);
        return JXAnimation3D::create(animation, skeletal);
    }
    // Looks under the key a new animation is stored with: the model's own path, a # and the name.
    // Null means there is no entry, which is how the tests show that a refused file left nothing
    // behind.
    static fw::Animation3D* cachedUnderPath(const JXModelKeyframeAnimation& model)
    {
        return fw::Animation3DCache::getInstance()->getAnimation(model.getPath() + "#" + model.getName());
    }

    fwtest::TempDir dir;
    // Lines caught by the sink, in order; a test that checks several files clears it between them.
    std::vector<std::string> log;
    // The model of the latest createFrom, null before the first call. Tests take the cache key
    // from it or create from it again.
    std::shared_ptr<JXModelKeyframeAnimation> animation;
};

// One bone's keys without their times, split by channel, so that each channel can be compared with
// a literal list.
struct Keys {
    std::vector<fw::Vec3> positions;
    std::vector<fw::Quaternion> rotations;
    std::vector<fw::Vec3> scales;
};

// A bone without a curve gives three empty lists, so an empty expectation does not tell a missing
// curve from a curve without keys.
Keys keysOf(const fw::Animation3D& animation, const std::string& name)
{
    Keys keys;
    const fw::Animation3D::Curve* curve = animation.getBoneCurveByName(name);
    if (!curve) return keys;
    for (const auto& key : curve->translateKeys) keys.positions.push_back(key._key);
    for (const auto& key : curve->rotationKeys) keys.rotations.push_back(key._key);
    for (const auto& key : curve->scaleKeys) keys.scales.push_back(key._key);
    return keys;
}

// The size check must come before the loop, which indexes both lists by the length of the first.
// Its failure leaves this helper but not the calling test.
void expectVec3s(const std::vector<fw::Vec3>& actual, const std::vector<fw::Vec3>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-5f) << i;
    }
}

// Compares component by component, so q and -q count as different although they describe the same
// rotation: an expected value needs the right sign as well.
void expectQuaternions(const std::vector<fw::Quaternion>& actual, const std::vector<fw::Quaternion>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-5f) << i;
        EXPECT_NEAR(actual[i].w, expected[i].w, 1e-5f) << i;
    }
}

// Serves for scales too, since both are three numbers in the file.
Value position(double x, double y, double z) { return numbers({x, y, z}); }

// Quarter turns about z and about x, as (x, y, z, w).
const double kHalf = std::sqrt(0.5);
// A quarter turn has a half angle of 45 degrees, whose sine and cosine are both sqrt(0.5), about
// 0.7071. The sine goes to the axis component and the cosine to w.
const fw::Quaternion kTurnZ(0, 0, static_cast<float>(kHalf), static_cast<float>(kHalf));
const fw::Quaternion kTurnX(static_cast<float>(kHalf), 0, 0, static_cast<float>(kHalf));
Value quaternion(const fw::Quaternion& q) { return numbers({q.x, q.y, q.z, q.w}); }

}  // namespace

// The stored keys per layout and skeletal argument.
TEST_F(Animation3DReader, StoredKeysPerLayout)
{
    // The first keys are not neutral (position not zero, scale not one, rotation not the
    // identity), so keys made relative to the first frame differ from keys passed on as stored.
    const Array movingNode = {frame(0, {{"position", position(1, 0, 0)}, {"scale", position(2, 2, 2)},
                                        {"rotation", quaternion(kTurnZ)}}),
                              frame(1, {{"position", position(3, 0, 0)}, {"scale", position(4, 1, 2)},
                                        {"rotation", quaternion(kTurnX)}})};
    // Node positions are multiplied by 50, skeletal ones are not. Versioned: x = 1 and 3 become 50
    // and 150. Older: the first key is subtracted before that, so they become 0 and (3 - 1) * 50 =
    // 100, and scales are divided by the first, (4, 1, 2) / (2, 2, 2) = (2, 0.5, 1). The second
    // older rotation is expected as kTurnZ * kTurnX, with the first stored turn on the left; the
    // order matters, as the two turns do not commute.
    const struct {
        const char* name;
        Value file;
        bool skeletal;
        Keys expected;
    } cases[] = {
        {"older, node: relative to the first keys", file({node("hip", movingNode)}), false,
         {{{0, 0, 0}, {100, 0, 0}}, {fw::Quaternion::identity(), kTurnZ * kTurnX}, {{1, 1, 1}, {2, 0.5f, 1}}}},
        {"an empty version is the older layout", file({node("hip", movingNode)}, ""), false,
         {{{0, 0, 0}, {100, 0, 0}}, {fw::Quaternion::identity(), kTurnZ * kTurnX}, {{1, 1, 1}, {2, 0.5f, 1}}}},
        {"older, skeletal: as stored", file({node("hip", movingNode)}), true,
         {{{1, 0, 0}, {3, 0, 0}}, {kTurnZ, kTurnX}, {{2, 2, 2}, {4, 1, 2}}}},
        {"versioned, node: positions in scene points", file({node("hip", movingNode)}, "2"), false,
         {{{50, 0, 0}, {150, 0, 0}}, {kTurnZ, kTurnX}, {{2, 2, 2}, {4, 1, 2}}}},
        {"versioned, skeletal: as stored", file({node("hip", movingNode)}, "2"), true,
         {{{1, 0, 0}, {3, 0, 0}}, {kTurnZ, kTurnX}, {{2, 2, 2}, {4, 1, 2}}}},
        {"versioned, node, (1, 2, 3)", file({node("hip", {frame(0, {{"position", position(1, 2, 3)}})})}, "1.0"),
         false, {{{50, 100, 150}}, {}, {}}},
        {"versioned, skeletal, (1, 2, 3)", file({node("hip", {frame(0, {{"position", position(1, 2, 3)}})})}, "1.0"),
         true, {{{1, 2, 3}}, {}, {}}},
        {"a frame with only a time adds no key",
         file({node("hip", {frame(0), frame(0.5, {{"scale", position(1, 1, 1)}}), frame(1)})}, "2"), false,
         {{}, {}, {{1, 1, 1}}}},
        {"channels are independent",
         file({node("hip", {frame(0, {{"position", position(1, 0, 0)}}),
                            frame(0.5, {{"position", position(2, 0, 0)}, {"rotation", quaternion(kTurnX)}}),
                            frame(1, {{"position", position(3, 0, 0)}})})},
              "2"),
         true, {{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {kTurnX}, {}}},
        // The second entry's first keys are its own.
        {"two entries of one name, older layout",
         file({node("hip", {frame(0, {{"position", position(1, 0, 0)}}), frame(1, {{"position", position(2, 0, 0)}})}),
               node("hip", {frame(2, {{"position", position(5, 0, 0)}}), frame(3, {{"position", position(7, 0, 0)}})})}),
         false, {{{0, 0, 0}, {50, 0, 0}, {0, 0, 0}, {100, 0, 0}}, {}, {}}},
        {"two entries of one name, versioned",
         file({node("hip", {frame(0, {{"position", position(1, 0, 0)}})}),
               node("hip", {frame(1, {{"position", position(2, 0, 0)}})})},
              "2"),
         true, {{{1, 0, 0}, {2, 0, 0}}, {}, {}}},
    };
    // The rows write to the same path one after another. The keys are copied out before the cache
    // is dropped, and the next row starts with an empty one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fw::Animation3D* read = createFrom(meshfile::packed(c.file), c.skeletal);
        ASSERT_NE(read, nullptr);
        const Keys keys = keysOf(*read, "hip");
        expectVec3s(keys.positions, c.expected.positions);
        expectQuaternions(keys.rotations, c.expected.rotations);
        expectVec3s(keys.scales, c.expected.scales);
        EXPECT_TRUE(log.empty());
        fw::Animation3DCache::destroyInstance();
    }
}

// Times pass unchanged in file order, integers or floats; the duration is the model's; text keys
// may be str or bin; bytes after the object are ignored.
TEST_F(Animation3DReader, TimesDurationAndKeyForms)
{
    // The times run backwards, 2 and then 0.25, so a reader that sorted its keys would fail here.
    Value withBinKeys = Map{{Value(meshfile::Bin{"nodes"}),
                             Array{Map{{Value(meshfile::Bin{"name"}), "arm"},
                                       {"frames", Array{frame(2, {{"scale", position(1, 1, 1)}}),
                                                        frame(0.25, {{"scale", position(1, 1, 1)}})}}}}}};
    // The duration of 1.5 is shorter than the first key's time of 2, which shows that it is not
    // worked out from the keys.
    fw::Animation3D* read = createFrom(meshfile::packed(withBinKeys) + "trailing bytes", true, 1.5f);
    ASSERT_NE(read, nullptr);
    EXPECT_FLOAT_EQ(read->getDuration(), 1.5f);
    const fw::Animation3D::Curve* curve = read->getBoneCurveByName("arm");
    ASSERT_NE(curve, nullptr);
    // Fatal, because the lines below index two keys.
    ASSERT_EQ(curve->scaleKeys.size(), 2u);
    EXPECT_FLOAT_EQ(curve->scaleKeys[0]._time, 2.0f);
    EXPECT_FLOAT_EQ(curve->scaleKeys[1]._time, 0.25f);
    // No frame has a position, and the curve must report that channel as absent.
    EXPECT_FALSE(curve->hasTranslation());
}

// Each damaged file: null from create, nothing cached, no log line of the reader's own.
TEST_F(Animation3DReader, DamagedFilesGiveNothingAndCacheNothing)
{
    // The valid file that the rows below damage in one place at a time, so that a refusal can be
    // traced to that one change.
    const Value good = file({node("hip", {frame(0, {{"position", position(1, 2, 3)}})})}, "2");
    // Works on a copy, so a change made for one row does not carry over into the next.
    const auto changed = [&](const std::function<void(Value&)>& change) {
        Value copy = good;
        change(copy);
        return meshfile::packed(copy);
    };
    // The reference return type is needed: without it the lambda would return a copy of the frame
    // and the change would be lost.
    const auto frameOf = [](Value& f) -> Value& { return f["nodes"][0]["frames"][0]; };
    // Optional and required parts both count: a channel may be left out of a frame, but one that
    // is present must have the right shape. The version may be absent or text, yet the number 2 is
    // refused where the text "2" is accepted.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"truncated object", meshfile::packed(good).substr(0, 12)},
        {"broken byte", "\xc1"},
        {"root is an array", meshfile::packed(Array{1, 2})},
        {"root key is not text", meshfile::packed(Map{{Value(1), Array{}}})},
        {"root map is empty", meshfile::packed(Map{})},
        {"version is not text", changed([](Value& f) { f["version"] = 2; })},
        {"nodes missing", changed([](Value& f) { f.erase("nodes"); })},
        {"nodes not an array", changed([](Value& f) { f["nodes"] = Map{}; })},
        {"node not a map", changed([](Value& f) { f["nodes"][0] = "hip"; })},
        {"node without name", changed([](Value& f) { f["nodes"][0].erase("name"); })},
        {"name not text", changed([](Value& f) { f["nodes"][0]["name"] = 7; })},
        {"node without frames", changed([](Value& f) { f["nodes"][0].erase("frames"); })},
        {"frames not an array", changed([](Value& f) { f["nodes"][0]["frames"] = 1; })},
        {"frame without time", changed([&](Value& f) { frameOf(f).erase("time"); })},
        {"time not a number", changed([&](Value& f) { frameOf(f)["time"] = "0"; })},
        {"position of two numbers", changed([&](Value& f) { frameOf(f)["position"] = numbers({1, 2}); })},
        {"position holding text", changed([&](Value& f) { frameOf(f)["position"] = Array{1, "2", 3}; })},
        {"scale of four numbers", changed([&](Value& f) { frameOf(f)["scale"] = numbers({1, 1, 1, 1}); })},
        {"scale not an array", changed([&](Value& f) { frameOf(f)["scale"] = 1; })},
        {"rotation of three numbers", changed([&](Value& f) { frameOf(f)["rotation"] = numbers({0, 0, 1}); })},
    };
    // The rows share one path and the cache is not emptied between them, so an entry stored for a
    // refused file would show up in its own row and could make later ones fail too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        EXPECT_EQ(createFrom(c.bytes), nullptr);
        EXPECT_EQ(cachedUnderPath(*animation), nullptr);
        EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
    }

    // A missing file, and no model at all.
    auto missing = model(99);
    // Nothing was written for id 99, so this creation finds no file.
    EXPECT_EQ(JXAnimation3D::create(missing, false), nullptr);
    EXPECT_EQ(cachedUnderPath(*missing), nullptr);
    EXPECT_EQ(JXAnimation3D::create(nullptr, false), nullptr);
    EXPECT_TRUE(log.empty());
}

// An older node animation whose first scale has a zero component divides by zero: the framework
// refuses the keys (with its own line), so no NaN reaches a bone.
TEST_F(Animation3DReader, ZeroFirstScaleIsRefusedByTheFramework)
{
    // The second key's x would be 2 / 0, which is infinite, while y and z divide normally as 1 /
    // 1: one bad component is enough to lose the whole animation.
    const Value zeroScale = file({node("hip", {frame(0, {{"scale", position(0, 1, 1)}}),
                                               frame(1, {{"scale", position(2, 1, 1)}})})});
    EXPECT_EQ(createFrom(meshfile::packed(zeroScale)), nullptr);
    EXPECT_EQ(cachedUnderPath(*animation), nullptr);
    // Exactly one line: the framework's own, with none added by the reader.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("[Animation3D]"), std::string::npos) << log[0];
    // Skeletal keys are not divided: the same file reads.
    EXPECT_NE(createFrom(meshfile::packed(zeroScale), true), nullptr);
}

// A new animation goes into the cache under the model's path, but creation looks it up under the
// file's full path: a second creation reads the file again (its changed content shows it), with
// its own skeletal argument. An animation under the full-path key is taken from the cache.
TEST_F(Animation3DReader, EveryCreationReadsTheFileAgain)
{
    // A versioned file with one position key, whose x tells which content was read.
    const auto at = [](double x) { return file({node("hip", {frame(0, {{"position", position(x, 0, 0)}})})}, "2"); };
    fw::Animation3D* first = createFrom(meshfile::packed(at(1)), false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cachedUnderPath(*animation), first);

    // Overwrites the file directly instead of calling createFrom, which would replace the model;
    // both creations must use the same one.
    write(dir.file(""), *animation, meshfile::packed(at(4)));
    fw::Animation3D* second = JXAnimation3D::create(animation, true);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The skeletal second reading keeps 4 as stored, while the first animation still holds 1 * 50
    // = 50: neither the file's change nor the second creation touched it.
    expectVec3s(keysOf(*second, "hip").positions, {{4, 0, 0}});
    expectVec3s(keysOf(*first, "hip").positions, {{50, 0, 0}});
    EXPECT_EQ(cachedUnderPath(*animation), first);  // the first stays under the path

    const std::string fullKey =
        fw::FileUtils::getInstance()->fullPathForFilename(animation->getPath()) + "#" + animation->getName();
    // If the two keys were equal, the lookup below would prove nothing about the full path.
    ASSERT_NE(fullKey, animation->getPath() + "#Walk");
    fw::Animation3DCache::getInstance()->addAnimation(fullKey, second);
    // The animation returned was read as skeletal although false is passed here: on a cache hit
    // the argument has no effect, as the key does not contain it.
    EXPECT_EQ(JXAnimation3D::create(animation, false), second);
}

// Every truncation and single-byte change of two valid files: creation never crashes, and what
// it accepts holds only finite keys.
TEST_F(Animation3DReader, MutatedFilesNeverBreakTheReader)
{
    // The two seeds take different paths through the reader: the older one subtracts and divides
    // by first keys, the versioned one does not.
    const Value older = file({node("hip", {frame(0, {{"position", position(1, 0, 0)}, {"scale", position(2, 2, 2)}}),
                                           frame(1, {{"rotation", quaternion(kTurnZ)}})})});
    const Value versioned = file({node("a", {frame(0.5, {{"position", position(1, 2, 3)}})}), node("b", {frame(1)})}, "2");
    // One NaN or infinite component makes the sum non-finite, infinities of opposite sign
    // included, since they add up to NaN.
    const auto finite = [](const fw::Vec3& v) { return std::isfinite(v.x + v.y + v.z); };
    for (const std::string& seed : {meshfile::packed(older), meshfile::packed(versioned)}) {
        for (size_t i = 0; i < seed.size(); ++i) {
            // Cuts the file to its first i bytes; i = 0 gives an empty file.
            std::vector<std::string> mutants = {seed.substr(0, i)};
            // A value may equal the byte already there. The mutant is then the valid seed, which
            // does no harm, as acceptance is allowed.
            for (unsigned char value : {0x00, 0xff, 0x7f, 0xc1, 0xdd, 0x93}) {
                std::string mutant = seed;
                mutant[i] = static_cast<char>(value);
                mutants.push_back(mutant);
            }
            for (const std::string& mutant : mutants) {
                fw::Animation3D* read = createFrom(mutant);
                // Done before the keys are read: the animation is still held by the autorelease
                // pool, so the pool may be cleared only after the loop over the mutants.
                fw::Animation3DCache::destroyInstance();
                if (!read) continue;
                for (const auto& [name, curve] : read->getBoneCurves()) {
                    for (const auto& key : curve.translateKeys) ASSERT_TRUE(finite(key._key)) << name;
                    for (const auto& key : curve.scaleKeys) ASSERT_TRUE(finite(key._key)) << name;
                }
            }
            // Clearing once per byte position keeps the animations of the whole run from piling
            // up.
            fw::AutoreleasePool::getInstance().clear();
        }
    }
}
