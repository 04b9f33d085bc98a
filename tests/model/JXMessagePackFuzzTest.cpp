/*
 * Feeds damaged and random MessagePack bytes to the readers and checks that no unexpected
 * exception gets out. Both tests pack valid data into a seed buffer, read that seed once
 * unchanged, then read copies with a few bytes overwritten. The first goes through readEverything,
 * which swallows msgpack's type and unpack errors; the second hands the bytes to unpackModelMaps
 * with no handler around the call. Decoded values are not compared: an exception that escapes is
 * what fails a test. The key table is shared state, filled before packing and emptied at the end.
 */
#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "JXAnimationCurve.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXMessagePackReader.h"
#include "model/fixtures/JXTestModels.h"
#include "model/fixtures/JXModelMapFuzz.h"
#include "model/fixtures/JXTestScalarModel.h"

namespace {

// Reads every object of the buffer the way an attribute reader does; bad data may only end in
// msgpack's own errors.
void readEverything(const std::vector<char>& bytes) {
    msgpack::zone zone;
    JXMessagePackReader reader(bytes.data(), bytes.size(), zone);
    try {
        while (!reader.atEnd()) {
            const msgpack::object object = reader.next();
            // A type error ends the reads of this object but not the loop, so the objects behind
            // it are still tried. An unpack error from next() is caught outside the loop and ends
            // the whole buffer.
            try {
                const JXMessagePackMap map = JXMessagePackMap::fromObject(object);
                JXAnimationMap curves;
                map.getAnimations("animations", curves);
                for (const auto& entry : curves) {
                    entry.second->getValueAt(0.5f);
                }
                float vector[3];
                map.getFloatArray("value", vector, 3);
                std::string text;
                map.getString("text", text);
                JXMessagePackMap nested;
                map.getMap("nested", nested);
                JXAnimationCurve curve;
                curve.unpack(nested);
            } catch (const msgpack::type_error&) {
            }
        }
    } catch (const msgpack::unpack_error&) {
    }
}

}  // namespace

TEST(MessagePackFuzz, DamagedAndRandomBytesOnlyRaiseMsgpackErrors) {
    JXKeyTable::replace({{"animations", 0}, {"state", 1}, {"animation", 2}, {"points", 3}, {"preset", 4},
                         {"value", 5}, {"text", 6}, {"nested", 7}});
    msgpack::zone zone;
    JXAnimationMap curves;
    for (int32_t key = 0; key < 3; ++key) {
        curves[key] = JXAnimationCurve::createEmpty();
        // With key 0 the first argument is 0.5 for all four points, so that curve gets repeated
        // values; with key 2 it runs 0.5, 2.5, 4.5, 6.5.
        for (int i = 0; i < 4; ++i) {
            curves[key]->addPoint(static_cast<float>(i * key) + 0.5f, static_cast<float>(i) + 0.25f, true);
        }
    }
    const float vector[3] = {1.5f, 2.5f, 3.5f};
    JXMessagePackMap nested(zone);
    curves[1]->pack(nested);
    JXMessagePackMap map(zone);
    map.putAnimations("animations", curves);
    map.putFloatArray("value", vector, 3);
    map.putString("text", "some text");
    map.putMap("nested", nested);
    msgpack::sbuffer buffer;
    // Three copies back to back let damage in one object be followed by reads of the next.
    for (int copies = 0; copies < 3; ++copies) {
        msgpack::pack(buffer, JXMessagePackMap::toObject(map, zone));
    }
    const std::vector<char> seed(buffer.data(), buffer.data() + buffer.size());
    readEverything(seed);

    // The fixed seed gives the same bytes in each run, so a failing iteration can be repeated.
    std::mt19937 random(12345);
    for (int iteration = 0; iteration < 3000; ++iteration) {
        std::vector<char> bytes = seed;
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int c = 0; c < changes; ++c) {
            bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
        }
        if (iteration % 5 == 0) {
            // The new length is 0 to size - 1, so one pass in five reads a buffer that is cut
            // short, possibly to nothing.
            bytes.resize(random() % bytes.size());
        }
        readEverything(bytes);
    }
    for (int iteration = 0; iteration < 1000; ++iteration) {
        std::vector<char> bytes(1 + random() % 256);
        for (char& byte : bytes) {
            byte = static_cast<char>(random() & 0xFF);
        }
        readEverything(bytes);
    }
    JXKeyTable::replace({});
}


TEST(MessagePackFuzz, DamagedModelMapsOnlyRaiseTheDocumentedErrors) {
    installModelMapKeys();
    auto* controller = JXModelController::getInstance();
    controller->clear();
    auto source = JXTestScalarModel::create();
    auto target = JXTestScalarModel::create();
    controller->addModel(source);
    controller->addModel(target);
    source->setName("Source");
    source->speed->setValue(2.5f, true);
    source->count->setValue(-3, true);
    auto* curve = new JXAnimationCurve();
    curve->addPoint(1.0f, 0.0f, true);
    curve->addPoint(2.0f, 1.0f, true);
    source->speed->setAnimations({curve}, 1);
    source->out->connect(target->in, true);
    source->addChild(target, true);

    msgpack::zone zone;
    JXMessagePackMap attributes(zone);
    JXMessagePackMap connections(zone);
    source->pack(attributes);
    source->packConnections(connections);
    msgpack::sbuffer buffer;
    msgpack::pack(buffer, JXMessagePackMap::toObject(attributes, zone));
    msgpack::pack(buffer, JXMessagePackMap::toObject(connections, zone));
    const std::vector<char> seed(buffer.data(), buffer.data() + buffer.size());
    // seed has its own copy of the packed bytes, so the models can go; unpacking then starts
    // without the originals in the controller.
    controller->clear();
    source.reset();
    target.reset();

    unpackModelMaps(seed.data(), seed.size());
    std::mt19937 random(777);
    for (int iteration = 0; iteration < 2000; ++iteration) {
        std::vector<char> bytes = seed;
        const int changes = 1 + static_cast<int>(random() % 6);
        for (int c = 0; c < changes; ++c) {
            bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
        }
        unpackModelMaps(bytes.data(), bytes.size());
    }
    JXKeyTable::replace({});
}
