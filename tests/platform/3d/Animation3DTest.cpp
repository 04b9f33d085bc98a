// 3D animation curves and the animation cache: interpolation, clamping, keys in the data's order,
// and refusal of non-finite data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "3d/Animation3D.h"
#include "3d/Animation3DCache.h"
#include "base/AutoreleasePool.h"
#include "os/DebugOutput.h"

using namespace fw;
using CurveKey = Animation3DData::Vec3Key;

namespace {

constexpr float kCurveHalfPi = 1.5707964f;

// One row of the table; the expected value applies to translation and scale alike, since both get
// the same keys.
struct CurveCase {
    const char* what;
    std::vector<CurveKey> keys;
    float time;
    Vec3 expected;
};

class Animation3DTest : public ::testing::Test {
protected:
    // The animations are autoreleased, so clearing the pool drops the references the tests leave
    // behind.
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

TEST_F(Animation3DTest, TranslationAndScaleKeysAsATable) {
    const std::vector<CurveKey> twoKeys = {CurveKey(1, Vec3(1, 0, 0)), CurveKey(3, Vec3(5, 2, -4))};
    // Out of time order: the file's order is kept, and the first pair of consecutive keys
    // enclosing the time gives the value.
    const std::vector<CurveKey> unordered = {CurveKey(0, Vec3(0, 0, 0)), CurveKey(2, Vec3(10, 0, 0)), CurveKey(1, Vec3(4, 0, 0))};
    // At 2.0 the time is (2 - 1) / (3 - 1) = 0.5 of the way, so x is 1 + 0.5 * 4 = 3. The last row
    // shows that the ends are tested before the pairs: 1.5 is past the last stored key's time of
    // 1, so the result is that key's 4, although the first pair also encloses 1.5 and would give
    // 7.5.
    const CurveCase cases[] = {
        {"halfway between two keys", twoKeys, 2.0f, Vec3(3, 1, -2)},
        {"a quarter of the way", twoKeys, 1.5f, Vec3(2, 0.5f, -1)},
        {"before the first key", twoKeys, 0.0f, Vec3(1, 0, 0)},
        {"after the last key", twoKeys, 9.0f, Vec3(5, 2, -4)},
        {"one key, before it", {CurveKey(0.5f, Vec3(7, 7, 7))}, 0.0f, Vec3(7, 7, 7)},
        {"one key, after it", {CurveKey(0.5f, Vec3(7, 7, 7))}, 4.0f, Vec3(7, 7, 7)},
        {"unordered, inside the first pair", unordered, 0.5f, Vec3(2.5f, 0, 0)},
        {"unordered, after the file's last key", unordered, 1.5f, Vec3(4, 0, 0)},
    };
    for (const CurveCase& c : cases) {
        Animation3DData data;
        data._totalTime = 3.0f;
        data._translationKeys["bone"] = c.keys;
        data._scaleKeys["bone"] = c.keys;
        Animation3D* animation = Animation3D::create(data);
        ASSERT_NE(animation, nullptr) << c.what;
        const Animation3D::Curve* curve = animation->getBoneCurveByName("bone");
        ASSERT_NE(curve, nullptr) << c.what;
        for (const Vec3& v : {curve->evaluateTranslation(c.time), curve->evaluateScale(c.time)}) {
            EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.what;
            EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.what;
            EXPECT_NEAR(v.z, c.expected.z, 1e-5f) << c.what;
        }
        // Stops the test on a size mismatch, because the loop below indexes both lists. Comparing
        // times in sequence shows that the keys were not sorted.
        ASSERT_EQ(curve->translateKeys.size(), c.keys.size());
        for (size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ(curve->translateKeys[i]._time, c.keys[i]._time);
        EXPECT_FALSE(curve->hasRotation());
    }
}

TEST_F(Animation3DTest, RotationIsTheSlerpBetweenKeysAndHoldsOutsideThem) {
    const Quaternion from(Vec3::UNIT_Y, 0.0f);
    const Quaternion to(Vec3::UNIT_Y, kCurveHalfPi);
    Animation3DData data;
    data._totalTime = 2.0f;
    data._rotationKeys["joint"] = {Animation3DData::QuatKey(0, from), Animation3DData::QuatKey(2, to)};
    Animation3D* animation = Animation3D::create(data);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getDuration(), 2.0f);
    const Animation3D::Curve* curve = animation->getBoneCurveByName("joint");
    ASSERT_NE(curve, nullptr);
    EXPECT_FALSE(curve->hasTranslation());
    EXPECT_EQ(animation->getBoneCurveByName("other"), nullptr);

    Quaternion slerp;
    Quaternion::slerp(from, to, 0.5f, &slerp);
    // Worked out from the angle alone, 45 degrees about y, so the check doesn't rest only on the
    // library's own slerp.
    const Quaternion quarter(Vec3::UNIT_Y, kCurveHalfPi / 2);
    const Quaternion mid = curve->evaluateRotation(1.0f);
    for (const Quaternion& expected : {slerp, quarter}) {
        EXPECT_NEAR(mid.x, expected.x, 1e-5f);
        EXPECT_NEAR(mid.y, expected.y, 1e-5f);
        EXPECT_NEAR(mid.z, expected.z, 1e-5f);
        EXPECT_NEAR(mid.w, expected.w, 1e-5f);
    }
    // Before the first key the stored rotation comes back exactly, so this can compare for
    // equality.
    EXPECT_EQ(curve->evaluateRotation(-1.0f), from);
    EXPECT_NEAR(curve->evaluateRotation(5.0f).y, to.y, 1e-6f);
}

TEST_F(Animation3DTest, NonFiniteKeysOrTotalTimeAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each entry has its non-finite number in a different place: a key's value, a key's time, a
    // quaternion component, the total time, and a second key behind a good first one, which a
    // check of the first key alone would let through.
    std::vector<Animation3DData> bad(5);
    bad[0]._translationKeys["b"] = {CurveKey(0, Vec3(nan, 0, 0))};
    bad[1]._scaleKeys["b"] = {CurveKey(inf, Vec3(1, 1, 1))};
    bad[2]._rotationKeys["b"] = {Animation3DData::QuatKey(0, Quaternion(0, 0, inf, 1))};
    bad[3]._totalTime = nan;
    bad[4]._translationKeys["b"] = {CurveKey(0, Vec3()), CurveKey(1, Vec3(0, -inf, 0))};
    std::vector<std::string> lines;
    // The sink refers to the local list, so it has to be removed before the function ends. The
    // checks in between are EXPECTs, which don't return early and skip that.
    setDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(Animation3D::create(bad[i]), nullptr) << i;
    setDebugOutputSink(nullptr);
    // One line per refusal, neither silent nor repeated.
    EXPECT_EQ(lines.size(), bad.size());
}

TEST_F(Animation3DTest, CacheKeepsTheFirstAnimationOfAKeyUntilCleared) {
    Animation3DCache* cache = Animation3DCache::getInstance();
    // The cache is shared by the whole process, so entries from elsewhere are cleared out first.
    cache->removeAllAnimations();
    EXPECT_EQ(cache->getAnimation("walk.pack_animation#Walk"), nullptr);
    // Data without keys is accepted; only non-finite numbers lead to null.
    Animation3D* first = Animation3D::create(Animation3DData());
    Animation3D* second = Animation3D::create(Animation3DData());
    cache->addAnimation("walk.pack_animation#Walk", first);
    // Doesn't replace the entry, so the cache takes no hold on this animation and it must not be
    // used once the pool is cleared.
    cache->addAnimation("walk.pack_animation#Walk", second);
    AutoreleasePool::getInstance().clear();  // only the cache holds the first one now
    EXPECT_EQ(cache->getAnimation("walk.pack_animation#Walk"), first);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    // Drops the last reference to the first animation, so its pointer is not used after this.
    cache->removeAllAnimations();
    EXPECT_EQ(cache->getAnimation("walk.pack_animation#Walk"), nullptr);
}

}  // namespace
