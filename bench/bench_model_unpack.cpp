// Unpacking 10,000 models of 20 attributes each from one buffer, as the loader reads an attribute
// file: raw msgpack-cxx, then the reader with JXMessagePackMap reads alone, then full model unpacks
// into models made beforehand (model creation is measured by the store's own benchmark).
#include <benchmark/benchmark.h>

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
    static std::shared_ptr<JXBenchModel> create() { return std::shared_ptr<JXBenchModel>(new JXBenchModel()); }

protected:
    JXBenchModel() : JXModel("")
    {
        const std::vector<std::string> names = attributeNames();
        for (int a = 0; a < kAttributes; ++a) {
            switch (a % 3) {
            case 0: new JXAttributeFloat(names[a], this); break;
            case 1: new JXAttributeInt(names[a], this); break;
            default: new JXAttributeBool(names[a], this); break;
            }
        }
    }
    JXBenchModel(const JXBenchModel& source) : JXModel(source) {}
};

const std::vector<char>& buffer() {
    static const std::vector<char> bytes = [] {
        JXKeyTable::NameTable table{{"id", 0}, {"Class Name", 1}, {"value", 2}, {"variableValue", 3},
                                    {"isEmpty", 4}, {"overridden", 5}, {"silentOverride", 6},
                                    {"animations", 7}};
        for (const std::string& name : attributeNames()) {
            table.emplace(name, static_cast<int32_t>(table.size()));
        }
        JXKeyTable::replace(table);
        msgpack::sbuffer out;
        const std::vector<std::string> names = attributeNames();
        for (int m = 0; m < kModels; ++m) {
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
                    attribute.putFloat("value", static_cast<float>(m) + 0.5f * static_cast<float>(a) + 0.25f);
                    attribute.putFloat("variableValue", 0.125f);
                    break;
                case 1:
                    attribute.putInt("value", m - a);
                    attribute.putInt("variableValue", 0);
                    break;
                default:
                    attribute.putBool("value", (m + a) % 2 == 0);
                    attribute.putBool("variableValue", false);
                    break;
                }
                attribute.putBool("isEmpty", false);
                model.putMap(names[a], attribute);
            }
            msgpack::pack(out, JXMessagePackMap::toObject(model, zone));
        }
        return std::vector<char>(out.data(), out.data() + out.size());
    }();
    return bytes;
}

void RawUnpack(benchmark::State& state) {
    const std::vector<char>& bytes = buffer();
    for (auto _ : state) {
        msgpack::zone zone;
        size_t offset = 0;
        int count = 0;
        while (offset < bytes.size()) {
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
                    double value = 0.0;
                    double variance = 0.0;
                    bool empty = false;
                    bool overridden = false;
                    bool silent = false;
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
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void ModelUnpack(benchmark::State& state) {
    const std::vector<char>& bytes = buffer();
    std::vector<std::shared_ptr<JXBenchModel>> models;
    for (int m = 0; m < kModels; ++m) {
        models.push_back(JXBenchModel::create());
    }
    for (auto _ : state) {
        msgpack::zone zone;
        JXMessagePackReader reader(bytes.data(), bytes.size(), zone);
        size_t index = 0;
        while (!reader.atEnd()) {
            models[index++ % models.size()]->unpack(JXMessagePackMap::fromObject(reader.next()));
        }
        benchmark::DoNotOptimize(index);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

}  // namespace

BENCHMARK(RawUnpack)->Unit(benchmark::kMillisecond);
BENCHMARK(MapUnpack)->Unit(benchmark::kMillisecond);
BENCHMARK(ModelUnpack)->Unit(benchmark::kMillisecond);
