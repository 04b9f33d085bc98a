// Unpacking 10,000 models of 20 attributes each from one buffer, as the loader reads an attribute
// file (one zone, emptied before each map): raw msgpack-cxx, then the
// reader with JXMessagePackMap reads alone, then full model unpacks into models made beforehand
// (model creation is measured by the store's own benchmark). ModelAgainstRaw reports the ratio
// of model unpack to raw parse, measured in turn.
#include <benchmark/benchmark.h>
#include <msgpack.hpp>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXMessagePackReader.h"
#include "JXModel.h"
#include "JXModelController.h"

namespace {

constexpr int kModels = 10000;
constexpr int kAttributes = 20;
// The loader's zone chunk size.
constexpr size_t kZoneChunkSize = 8192;

// Used by the model's constructor, the packed buffer and the map reads alike, so that all three
// agree on the names.
std::vector<std::string> attributeNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kAttributes; ++i) {
        names.push_back("Attribute " + std::to_string(i));
    }
    return names;
}

// Float, int and bool attributes in turn, like a typical object model.
class JXBenchModel : public JXModel {
    JX_MODEL_IDENTITY(JXBenchModel, JXModel)
    JX_MODEL_CLONE(JXBenchModel)

public:
    // The constructor is protected, which std::make_shared could not reach, so the model is
    // allocated here and handed to the pointer.
    static std::shared_ptr<JXBenchModel> create() { return std::shared_ptr<JXBenchModel>(new JXBenchModel()); }

protected:
    JXBenchModel() : JXModel("")
    {
        const std::vector<std::string> names = attributeNames();
        for (int a = 0; a < kAttributes; ++a) {
            // Gives 7 float, 7 int and 6 bool attributes. The switch in buffer() must follow the
            // same a % 3 pattern, or an attribute would be sent a value of another type.
            switch (a % 3) {
            case 0: new JXAttributeFloat(names[a], this); break;
            case 1: new JXAttributeInt(names[a], this); break;
            default: new JXAttributeBool(names[a], this); break;
            }
        }
    }
    JXBenchModel(const JXBenchModel& source) : JXModel(source) {}
};

// Built once, on the first call, which also installs the key table; the benchmarks therefore fetch
// it before their timed loops. The table is not put back afterwards.
const std::vector<char>& buffer() {
    static const std::vector<char> bytes = [] {
        JXKeyTable::NameTable table{{"id", 0}, {"Class Name", 1}, {"value", 2}, {"variableValue", 3},
                                    {"isEmpty", 4}, {"overridden", 5}, {"silentOverride", 6},
                                    {"animations", 7}};
        for (const std::string& name : attributeNames()) {
            // The size is taken before the insertion, so the attributes follow the eight fixed
            // names: "Attribute 0" gets 8 and "Attribute 19" gets 27.
            table.emplace(name, static_cast<int32_t>(table.size()));
        }
        JXKeyTable::replace(table);
        msgpack::sbuffer out;
        const std::vector<std::string> names = attributeNames();
        for (int m = 0; m < kModels; ++m) {
            // Owns the objects of one model and must live until pack has written them to out.
            msgpack::zone zone;
            JXMessagePackMap model(zone);
            model.putUInt("id", static_cast<uint32_t>(m));
            model.putString("Class Name", "JXModelBenchmark");
            for (int a = 0; a < kAttributes; ++a) {
                JXMessagePackMap attribute(zone);
                attribute.putBool("overridden", false);
                attribute.putBool("silentOverride", false);
                switch (a % 3) {
                case 0:
                    // Model 10, attribute 3 gives 10 + 1.5 + 0.25 = 11.75; the fraction is .25 or
                    // .75, never zero.
                    attribute.putFloat("value", static_cast<float>(m) + 0.5f * static_cast<float>(a) + 0.25f);
                    attribute.putFloat("variableValue", 0.125f);
                    break;
                case 1:
                    // Negative for the first models, so both signs occur: model 0, attribute 1
                    // gives -1, and model 9999, attribute 1 gives 9998.
                    attribute.putInt("value", m - a);
                    attribute.putInt("variableValue", 0);
                    break;
                default:
                    // Flips from one model to the next: attribute 2 is true in model 0 and false
                    // in model 1.
                    attribute.putBool("value", (m + a) % 2 == 0);
                    attribute.putBool("variableValue", false);
                    break;
                }
                attribute.putBool("isEmpty", false);
                model.putMap(names[a], attribute);
            }
            msgpack::pack(out, JXMessagePackMap::toObject(model, zone));
        }
        // Copied because the sbuffer releases its memory on return.
        return std::vector<char>(out.data(), out.data() + out.size());
    }();
    return bytes;
}

// Calls read(object) for each object of the buffer, each unpacked into one zone that is emptied
// before the next one, as the loader reads a data file.
template <class Read>
void forEachObject(const std::vector<char>& bytes, Read&& read) {
    size_t offset = 0;
    msgpack::zone zone(kZoneChunkSize);
    while (offset < bytes.size()) {
        // Ends the life of the previous object, so read must not keep the object or anything that
        // points into the zone. msgpack's zone holds on to one chunk when cleared, which saves an
        // allocation per object.
        zone.clear();
        JXMessagePackReader reader(bytes.data() + offset, bytes.size() - offset, zone);
        read(reader.next());
        // Each reader starts at the current object and counts from there, so its offset is added,
        // not assigned: objects of 900 and 910 bytes would take offset from 0 to 900 and then to
        // 1810.
        offset += reader.getOffset();
    }
}

// The floor: msgpack-cxx's parse alone.
size_t rawUnpack(const std::vector<char>& bytes) {
    size_t count = 0;
    size_t offset = 0;
    // Same chunk size and same clearing as in forEachObject, so that what the other benchmarks
    // take beyond this comes from the reader, the maps and the models rather than from a different
    // use of memory.
    msgpack::zone zone(kZoneChunkSize);
    while (offset < bytes.size()) {
        zone.clear();
        // Here offset counts from the start of the buffer, and unpack itself moves it past the
        // object.
        benchmark::DoNotOptimize(msgpack::unpack(zone, bytes.data(), bytes.size(), offset));
        ++count;
    }
    return count;
}

float mapUnpack(const std::vector<char>& bytes, const std::vector<std::string>& names) {
    float sum = 0.0f;
    forEachObject(bytes, [&](const msgpack::object& object) {
        const JXMessagePackMap model = JXMessagePackMap::fromObject(object);
        uint32_t id = 0;
        model.getUInt("id", id);
        for (const std::string& name : names) {
            JXMessagePackMap attribute;
            if (model.getMap(name, attribute)) {
                // Read as double so that one call serves both the float and the int attributes.
                double value = 0.0;
                double variance = 0.0;
                bool empty = false;
                bool overridden = false;
                bool silent = false;
                // Bool attributes skip the numeric reads and add 0 to the sum. The result of
                // findObject is used directly, which relies on buffer() writing a "value" into
                // every attribute. For model 10, attribute 3 adds 11.75 + 0.125, attribute 4 adds
                // 6 and attribute 5 adds nothing.
                if (attribute.findObject("value")->type != msgpack::type::BOOLEAN) {
                    attribute.getDouble("value", value);
                    attribute.getDouble("variableValue", variance);
                }
                attribute.getBool("isEmpty", empty);
                attribute.getBool("overridden", overridden);
                attribute.getBool("silentOverride", silent);
                sum += static_cast<float>(value + variance);
            }
        }
    });
    return sum;
}

size_t modelUnpack(const std::vector<char>& bytes, const std::vector<std::shared_ptr<JXBenchModel>>& models) {
    size_t index = 0;
    forEachObject(bytes, [&](const msgpack::object& object) {
        // The index starts at 0 on every run and there are as many models as objects, so object i
        // goes to model i each time; the modulo only matters if fewer models are passed. The list
        // must not be empty.
        models[index++ % models.size()]->unpack(JXMessagePackMap::fromObject(object));
    });
    return index;
}

std::vector<std::shared_ptr<JXBenchModel>> makeModels() {
    std::vector<std::shared_ptr<JXBenchModel>> models;
    for (int m = 0; m < kModels; ++m) {
        models.push_back(JXBenchModel::create());
    }
    return models;
}

void RawUnpack(benchmark::State& state) {
    const std::vector<char>& bytes = buffer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(rawUnpack(bytes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void MapUnpack(benchmark::State& state) {
    const std::vector<char>& bytes = buffer();
    const std::vector<std::string> names = attributeNames();
    for (auto _ : state) {
        benchmark::DoNotOptimize(mapUnpack(bytes, names));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void ModelUnpack(benchmark::State& state) {
    const std::vector<char>& bytes = buffer();
    // Made once before the loop, so creation is not timed. Every iteration unpacks into the same
    // models, and from the second on they already hold the values being read.
    const std::vector<std::shared_ptr<JXBenchModel>> models = makeModels();
    for (auto _ : state) {
        benchmark::DoNotOptimize(modelUnpack(bytes, models));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

// The raw parse and the model unpack in turn; the ratio of their medians is the figure to watch
// on a shared machine. Each is run once untimed first, and the one that goes first alternates per
// iteration, so that neither always finds the caches and the heap as the other left them.
void ModelAgainstRaw(benchmark::State& state) {
    const std::vector<char>& bytes = buffer();
    const std::vector<std::shared_ptr<JXBenchModel>> models = makeModels();
    std::vector<double> raw;
    std::vector<double> model;
    // Runs the callable once and returns the milliseconds it took; its result goes through
    // DoNotOptimize so that the work cannot be dropped.
    const auto time = [](auto&& run) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(run());
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    benchmark::DoNotOptimize(rawUnpack(bytes));
    benchmark::DoNotOptimize(modelUnpack(bytes, models));
    bool rawFirst = true;
    for (auto _ : state) {
        if (rawFirst) {
            raw.push_back(time([&] { return rawUnpack(bytes); }));
            model.push_back(time([&] { return modelUnpack(bytes, models); }));
        } else {
            model.push_back(time([&] { return modelUnpack(bytes, models); }));
            raw.push_back(time([&] { return rawUnpack(bytes); }));
        }
        rawFirst = !rawFirst;
        // Manual time is in seconds and covers the pair: 20 ms raw and 60 ms model count as 0.08
        // s. This sum is also what adds up towards the MinTime given at registration.
        state.SetIterationTime((raw.back() + model.back()) / 1000.0);
    }
    // Takes a copy, so sorting leaves the measurements in their order. With an even count it picks
    // the upper of the two middle values: 1, 2, 3, 9 gives 3. An empty list gives 0, which the
    // ratio below guards against dividing by.
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["raw_ms"] = median(raw);
    state.counters["model_ms"] = median(model);
    state.counters["model_over_raw"] = median(raw) > 0 ? median(model) / median(raw) : 0.0;
}

}  // namespace

BENCHMARK(RawUnpack)->Unit(benchmark::kMillisecond);
BENCHMARK(MapUnpack)->Unit(benchmark::kMillisecond);
BENCHMARK(ModelUnpack)->Unit(benchmark::kMillisecond);
// UseManualTime goes with the SetIterationTime call in the loop; without it the library would use
// its own clock for the iterations.
BENCHMARK(ModelAgainstRaw)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
