// Unpacking 10,000 maps of 20 attribute sub-maps each from one buffer: raw msgpack-cxx against
// the reader and JXMessagePackMap with key-table lookups, as the loader reads attribute files.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXMessagePackReader.h"

namespace {

constexpr int kModels = 10000;
constexpr int kAttributes = 20;

std::vector<std::string> attributeNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kAttributes; ++i) {
        names.push_back("Attribute " + std::to_string(i));
    }
    return names;
}

// The bytes are made once, on the first call, and stay valid until the program ends. That first
// call also installs the key table, so both benchmarks call this before their timed loop: neither
// the build nor the table is part of the measured time.
const std::vector<char>& buffer() {
    static const std::vector<char> bytes = [] {
        JXKeyTable::NameTable table{{"id", 0}, {"Class Name", 1}, {"value", 2}, {"variableValue", 3},
                                    {"isEmpty", 4}, {"overridden", 5}};
        for (const std::string& name : attributeNames()) {
            // The size is read before the insertion, so the ids go on from the six fixed names
            // without a gap: "Attribute 0" gets 6 and "Attribute 19" gets 25.
            table.emplace(name, static_cast<int32_t>(table.size()));
        }
        JXKeyTable::replace(table);
        msgpack::sbuffer out;
        const std::vector<std::string> names = attributeNames();
        for (int m = 0; m < kModels; ++m) {
            // Holds the objects of one model until they are packed, so it has to outlive the pack
            // call below. A zone per model keeps the build's memory from growing over all 10,000.
            msgpack::zone zone;
            JXMessagePackMap model(zone);
            model.putUInt("id", static_cast<uint32_t>(m));
            model.putString("Class Name", "JXModelBenchmark");
            for (int a = 0; a < kAttributes; ++a) {
                JXMessagePackMap attribute(zone);
                // The fraction is .25 or .75, so no value is a whole number: model 2, attribute 3
                // gives 2 + 1.5 + 0.25 = 3.75.
                attribute.putFloat("value", static_cast<float>(m) + 0.5f * static_cast<float>(a) + 0.25f);
                attribute.putFloat("variableValue", 0.125f);
                attribute.putBool("isEmpty", false);
                attribute.putBool("overridden", false);
                model.putMap(names[a], attribute);
            }
            msgpack::pack(out, JXMessagePackMap::toObject(model, zone));
        }
        // The sbuffer frees its memory when this lambda returns, hence the copy.
        return std::vector<char>(out.data(), out.data() + out.size());
    }();
    return bytes;
}

void RawUnpack(benchmark::State& state) {
    const std::vector<char>& bytes = buffer();
    for (auto _ : state) {
        // One zone collects the objects of all maps and is freed at the end of the iteration,
        // inside the timing. MapUnpack does the same, so the two stay comparable.
        msgpack::zone zone;
        size_t offset = 0;
        int count = 0;
        while (offset < bytes.size()) {
            // unpack moves offset past the object it has read, which is what ends the loop.
            benchmark::DoNotOptimize(msgpack::unpack(zone, bytes.data(), bytes.size(), offset));
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void MapUnpack(benchmark::State& state) {
    const std::vector<char>& bytes = buffer();
    const std::vector<std::string> names = attributeNames();
    for (auto _ : state) {
        msgpack::zone zone;
        JXMessagePackReader reader(bytes.data(), bytes.size(), zone);
        float sum = 0.0f;
        while (!reader.atEnd()) {
            const JXMessagePackMap model = JXMessagePackMap::fromObject(reader.next());
            uint32_t id = 0;
            model.getUInt("id", id);
            for (const std::string& name : names) {
                JXMessagePackMap attribute;
                if (model.getMap(name, attribute)) {
                    float value = 0.0f;
                    float variance = 0.0f;
                    bool empty = false;
                    bool overridden = false;
                    attribute.getFloat("value", value);
                    attribute.getFloat("variableValue", variance);
                    attribute.getBool("isEmpty", empty);
                    attribute.getBool("overridden", overridden);
                    // Feeds the values read into a result that is kept, so the reads count as
                    // used. Model 0, attribute 0 adds 0.25 + 0.125 = 0.375.
                    sum += value + variance;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

}  // namespace

BENCHMARK(RawUnpack)->Unit(benchmark::kMillisecond);
BENCHMARK(MapUnpack)->Unit(benchmark::kMillisecond);
