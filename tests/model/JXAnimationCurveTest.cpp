/*
 * Checks animation curves from single points up to whole maps of curves keyed by state. Curves are
 * built point by point or unpacked from MessagePack pairs, then evaluated, copied, packed and read
 * back. The fixture must install the key table before a map is written, and its zone owns the
 * memory behind the message objects, so these are valid only within one test. Stored data keeps
 * its handles and order, while added or copied points get computed handles.
 */
#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <vector>

#include "JXAnimationCurve.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"

namespace {

class AnimationCurve : public ::testing::Test {
protected:
    void SetUp() override {
        // Gives each key name used by these maps its own number; the table is shared static state,
        // so TearDown empties it for the next test.
        JXKeyTable::replace({{"points", 0}, {"preset", 1}, {"state", 2}, {"animation", 3}, {"animations", 4}});
    }
    void TearDown() override { JXKeyTable::replace({}); }

    // A reading map holding "points" made of the given pairs, as a damaged or hand-made file.
    JXMessagePackMap pointsMap(const std::vector<std::vector<float>>& pairs) {
        // The memory comes from the zone because the finished array keeps a raw pointer to it
        // after this function returns.
        auto* elements = zone.allocate_no_align(sizeof(msgpack::object) * pairs.size());
        auto* objects = static_cast<msgpack::object*>(static_cast<void*>(elements));
        for (size_t i = 0; i < pairs.size(); ++i) {
            // A scratch map turns the floats into a message array. Copying the object out is
            // shallow, so the holder gets the same zone, which keeps the elements alive once the
            // holder is gone.
            JXMessagePackMap holder(zone);
            holder.putFloatArray("points", pairs[i].data(), pairs[i].size());
            objects[i] = *holder.findObject("points");
        }
        msgpack::object array;
        array.type = msgpack::type::ARRAY;
        array.via.array = {static_cast<uint32_t>(pairs.size()), objects};
        JXMessagePackMap map(zone);
        map.putObject("points", array);
        // Converting to an object and back turns the written map into one for reading, as a loaded
        // file would give.
        return JXMessagePackMap::fromObject(JXMessagePackMap::toObject(map, zone));
    }

    msgpack::zone zone;
};

// The arguments of addPoint are value first, then time: this curve runs from 0 at time 0 to 100 at
// time 10.
JXAnimationCurve twoPoints(int32_t mode) {
    JXAnimationCurve curve;
    curve.setMode(mode);
    curve.addPoint(0.0f, 0.0f, true);
    curve.addPoint(100.0f, 10.0f, true);
    return curve;
}

}  // namespace

TEST_F(AnimationCurve, TwoPointsWithDefaultHandlesEvaluateLinearlyInBothModes) {
    for (int32_t mode : {JXAnimationCurve::Linear, JXAnimationCurve::Bezier}) {
        SCOPED_TRACE(mode);
        const JXAnimationCurve curve = twoPoints(mode);
        // Halfway, the Bezier weights 1/8, 3/8, 3/8 and 1/8 of 0, 0, 100 and 100 also give 50, so
        // this time alone can't tell the modes apart.
        EXPECT_FLOAT_EQ(curve.getValueAt(5.0f), 50.0f);
        // Weights at u = 0.25: 27/64, 27/64, 9/64 and 1/64 of 0, 0, 100 and 100.
        EXPECT_FLOAT_EQ(curve.getValueAt(2.5f), mode == JXAnimationCurve::Linear ? 25.0f : 15.625f);
        // Times outside the curve hold the nearest end value; nothing is extrapolated.
        EXPECT_FLOAT_EQ(curve.getValueAt(-1.0f), 0.0f);
        EXPECT_FLOAT_EQ(curve.getValueAt(11.0f), 100.0f);
        // NaN compares false with every time, so it passes ordinary range checks and needs a
        // defined result.
        EXPECT_FLOAT_EQ(curve.getValueAt(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
    // A mode that is neither Linear nor Bezier is stored but evaluates to 0, where both real modes
    // would give 50.
    EXPECT_EQ(twoPoints(7).getValueAt(5.0f), 0.0f);
}

TEST_F(AnimationCurve, EmptyAndSinglePointCurves) {
    JXAnimationCurve curve;
    EXPECT_EQ(curve.getValueAt(3.0f), 0.0f);
    curve.addPoint(4.0f, 1.0f, true);
    // With a single point there is no segment to interpolate, so its value holds on both sides of
    // its time.
    EXPECT_EQ(curve.getValueAt(-100.0f), 4.0f);
    EXPECT_EQ(curve.getValueAt(100.0f), 4.0f);
}

TEST_F(AnimationCurve, AutomaticHandlesOfInteriorPoints) {
    struct Case {
        float middle, last, in, out;
    };
    // In the first case 10 lies above both neighbours, and flat handles keep it the peak. In the
    // second, 10 lies between 0 and 20, and the handles 5 and 15 sit halfway towards the
    // neighbouring values.
    for (const Case& c : {Case{10, 0, 10, 10}, Case{10, 20, 5, 15}}) {
        JXAnimationCurve curve;
        // Added out of order: points are kept sorted by time.
        curve.addPoint(c.last, 20.0f, true);
        curve.addPoint(0.0f, 0.0f, true);
        curve.addPoint(c.middle, 10.0f, true);
        const auto& points = curve.getPoints();
        ASSERT_EQ(points.size(), 3u);
        EXPECT_EQ(points[0].time, 0.0f);
        EXPECT_EQ(points[2].time, 20.0f);
        EXPECT_EQ(points[1].inHandle, c.in);
        EXPECT_EQ(points[1].outHandle, c.out);
        // The outer handles of the end points have no neighbour and take the point's own value.
        EXPECT_EQ(points[0].inHandle, 0.0f);
        EXPECT_EQ(points[2].outHandle, c.last);
        EXPECT_FLOAT_EQ(curve.getValueAt(10.0f), c.middle);
    }
}

TEST_F(AnimationCurve, PointAtAnExistingTimeIsOverwrittenAlone) {
    JXAnimationCurve curve;
    curve.addPoint(0.0f, 0.0f, true);
    curve.addPoint(10.0f, 10.0f, true);
    curve.addPoint(20.0f, 20.0f, true);
    curve.addPoint(30.0f, 30.0f, true);
    // Time 10 is taken, so the point is replaced and the count stays 4. The next point keeps
    // handles 15 and 25, made from the old values 10, 20 and 30; computed anew between 50 and 30,
    // it would be a low point with flat handles of 20.
    curve.addPoint(50.0f, 10.0f, true);
    const auto& points = curve.getPoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1].inHandle, 50.0f);
    EXPECT_EQ(points[1].value, 50.0f);
    EXPECT_EQ(points[1].outHandle, 50.0f);
    // Not recomputed from the new value 50.
    EXPECT_EQ(points[2].inHandle, 15.0f);
    EXPECT_EQ(points[2].outHandle, 25.0f);
}

TEST_F(AnimationCurve, PackUnpackRoundTrip) {
    JXAnimationCurve source;
    // Two pairs make one point: time and value, then incoming and outgoing handle. The first point
    // is thus value 1 at time 0 with handles -2 and 3, the second value 5 at time 10 with handles
    // 6 and 7.
    source.unpack(pointsMap({{0, 1}, {-2, 3}, {10, 5}, {6, 7}}));
    source.setPreset(-3);

    JXMessagePackMap map(zone);
    source.pack(map);
    const msgpack::object* points = map.findObject("points");
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->via.array.size, 4u);
    // Numbers must stay 32-bit floats in the file, not widen to doubles.
    EXPECT_EQ(points->via.array.ptr[0].via.array.ptr[0].type, msgpack::type::FLOAT32);

    JXAnimationCurve read;
    read.unpack(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(map, zone)));
    ASSERT_EQ(read.getPoints().size(), 2u);
    EXPECT_EQ(read.getPreset(), -3);
    for (size_t i = 0; i < 2; ++i) {
        const auto& a = source.getPoints()[i];
        const auto& b = read.getPoints()[i];
        EXPECT_EQ(std::vector<float>({a.inHandle, a.time, a.value, a.outHandle}),
                  std::vector<float>({b.inHandle, b.time, b.value, b.outHandle}));
    }
    EXPECT_EQ(read.getPoints()[1].inHandle, 6.0f);
    EXPECT_EQ(read.getPoints()[0].outHandle, 3.0f);

    JXMessagePackMap empty(zone);
    JXAnimationCurve().pack(empty);
    // An empty curve still writes its "points" key, as an array of no elements, along with the
    // default preset 4.
    EXPECT_EQ(empty.findObject("points")->via.array.size, 0u);
    int32_t preset = 0;
    EXPECT_TRUE(empty.getInt("preset", preset));
    EXPECT_EQ(preset, 4);
}

TEST_F(AnimationCurve, UnpackKeepsStoredOrderAndRejectsBadPairs) {
    JXAnimationCurve unsorted;
    // Unsorted, repeated times and an odd last element, as only a damaged file has them.
    unsorted.unpack(pointsMap({{10, 1}, {1, 1}, {0, 2}, {2, 2}, {10, 3}, {3, 3}, {5, 9}}));
    // Seven pairs give three points at times 10, 0 and 10; the leftover pair {5, 9} is dropped.
    ASSERT_EQ(unsorted.getPoints().size(), 3u);
    EXPECT_EQ(unsorted.getPoints()[0].time, 10.0f);
    // Evaluation only has to return here, the values are not checked. Steps of 0.5 are exact in
    // binary, so the stored times 0 and 10 are hit precisely.
    for (float t = -5.0f; t < 15.0f; t += 0.5f) {
        unsorted.getValueAt(t);
    }

    JXAnimationCurve curve;
    EXPECT_THROW(curve.unpack(pointsMap({{0, 1}, {0, 1, 2}})), msgpack::type_error);
    // The length of the unpaired last element is checked too. The first two pairs form a complete
    // point, yet the curve stays empty, so a failed unpack leaves no partial result.
    EXPECT_THROW(curve.unpack(pointsMap({{0, 1}, {0, 1}, {0}})), msgpack::type_error);
    EXPECT_TRUE(curve.getPoints().empty());
}

TEST_F(AnimationCurve, CopyRecomputesHandlesAndResetsPreset) {
    JXAnimationCurve source;
    source.unpack(pointsMap({{0, 0}, {7, 7}, {10, 10}, {7, 7}, {20, 20}, {7, 7}}));
    source.setPreset(9);
    source.setMode(JXAnimationCurve::Linear);
    // Only times and values survive a copy: the stored handles of 7 give way to computed ones,
    // preset 9 to 4 and Linear to Bezier.
    const auto copy = source.copy();
    EXPECT_EQ(copy->getPreset(), 4);
    EXPECT_EQ(copy->getMode(), JXAnimationCurve::Bezier);
    ASSERT_EQ(copy->getPoints().size(), 3u);
    EXPECT_EQ(copy->getPoints()[0].outHandle, 0.0f);
    EXPECT_EQ(copy->getPoints()[1].inHandle, 5.0f);
    EXPECT_EQ(copy->getPoints()[1].outHandle, 15.0f);
    EXPECT_EQ(copy->getPoints()[2].inHandle, 20.0f);

    JXAnimationMap curves;
    curves[1] = source.copy();
    // A null entry is left out of the copied map, and the other curve is duplicated, not shared.
    curves[2] = nullptr;
    const JXAnimationMap copies = copyAnimationMap(curves);
    EXPECT_EQ(copies.size(), 1u);
    EXPECT_NE(copies.at(1).get(), curves.at(1).get());
}

// Empty maps share nothing that one of them could fill: an entry lands in its own map only, and
// a map emptied again finds nothing.
TEST_F(AnimationCurve, EmptyMapsStayApartWhenOneIsFilled) {
    JXAnimationMap first;
    const JXAnimationMap second;
    EXPECT_TRUE(first.find(4) == first.end());
    EXPECT_THROW(second.at(4), std::out_of_range);
    // Indexing inserts a missing key, unlike find and at, which leave the map as it was.
    first[4] = JXAnimationCurve::createEmpty();
    ASSERT_NE(first.find(4), first.end());
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(second.find(4), second.end());
    EXPECT_EQ(std::distance(second.begin(), second.end()), 0);
    first.erase(first.find(4));
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(first.find(4) == first.end());
}

TEST_F(AnimationCurve, AnimationsArrayRoundTrip) {
    JXAnimationMap curves;
    curves[3] = std::make_unique<JXAnimationCurve>(twoPoints(JXAnimationCurve::Bezier));
    curves[-2] = JXAnimationCurve::createEmpty();
    curves[-2]->setPreset(1);
    curves[5] = nullptr;

    JXMessagePackMap map(zone);
    map.putAnimations("animations", curves);
    const msgpack::object* array = map.findObject("animations");
    ASSERT_NE(array, nullptr);
    // The null curve under 5 is not written. The rest come in ascending state order, so -2
    // precedes 3 although it was added later.
    ASSERT_EQ(array->via.array.size, 2u);
    int32_t firstState = 0;
    EXPECT_TRUE(JXMessagePackMap::fromObject(array->via.array.ptr[0]).getInt("state", firstState));
    EXPECT_EQ(firstState, -2);

    JXAnimationMap read;
    // Reading merges into the target: -2 is replaced by the stored curve, 3 is added and 7, absent
    // from the data, stays.
    read[-2] = JXAnimationCurve::createEmpty();
    read[7] = JXAnimationCurve::createEmpty();
    ASSERT_TRUE(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(map, zone)).getAnimations("animations", read));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read.at(-2)->getPreset(), 1);
    ASSERT_EQ(read.at(3)->getPoints().size(), 2u);
    EXPECT_FLOAT_EQ(read.at(3)->getValueAt(5.0f), 50.0f);
    EXPECT_TRUE(read.at(7)->getPoints().empty());

    JXAnimationMap none;
    none[1] = nullptr;
    // A map with nothing but null curves is written as nil, not as an empty array.
    EXPECT_EQ(writeAnimations(none, zone).type, msgpack::type::NIL);
}

TEST_F(AnimationCurve, AnimationsElementsWithoutStateAreSkipped) {
    auto element = [this](int32_t state, bool withState, int32_t preset) {
        JXAnimationCurve curve;
        curve.setPreset(preset);
        JXMessagePackMap animation(zone);
        curve.pack(animation);
        JXMessagePackMap map(zone);
        if (withState) {
            map.putInt("state", state);
        }
        map.putMap("animation", animation);
        return JXMessagePackMap::toObject(map, zone);
    };
    // State -1 is skipped just like a missing state, though -2 is accepted in the round trip
    // above. For the repeated state 3 the later element wins, leaving preset 4.
    msgpack::object elements[4] = {element(-1, true, 1), element(0, false, 2), element(3, true, 3),
                                   element(3, true, 4)};
    msgpack::object array;
    array.type = msgpack::type::ARRAY;
    array.via.array = {4, elements};
    JXAnimationMap curves;
    readAnimations(array, curves);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves.at(3)->getPreset(), 4);

    // Only an array of maps with integer keys is accepted.
    msgpack::object notAMap[1] = {msgpack::object(1)};
    array.via.array = {1, notAMap};
    EXPECT_THROW(readAnimations(array, curves), msgpack::type_error);
    EXPECT_THROW(readAnimations(msgpack::object(), curves), msgpack::type_error);
}
