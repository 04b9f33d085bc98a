#pragma once
// Fixture of the screen, node, scene and SDK model tests: a fresh store, a key table holding every
// key the tests' models use, and MessagePack round trips through real bytes, as a data file
// delivers the maps. Log lines are captured.
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXMessagePackReader.h"
#include "JXMessagePackWriter.h"
#include "JXModel.h"
#include "JXModelController.h"

#include "os/DebugOutput.h"

#include <gtest/gtest.h>

#include <msgpack.hpp>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

class JXModelFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        JXModelController::getInstance()->clear();
        fw::setDebugOutputSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override
    {
        fw::setDebugOutputSink(nullptr);
        JXKeyTable::replace({});
        JXModelController::getInstance()->clear();
    }

    // A key table of the keys every model and attribute may write, the key names the models
    // collect, and the extra names.
    void installKeys(std::initializer_list<const JXModel*> models, std::initializer_list<const char*> extra = {})
    {
        std::set<std::string>& collected = JXMessagePackMap::keyNameSet();
        collected.clear();
        for (const JXModel* model : models) {
            model->collectKeys();
        }
        for (const char* key :
             {"id", "Class Name", "children", "Name", "value", "overridden", "silentOverride", "variableValue",
              "isEmpty", "isXEmpty", "isYEmpty", "isZEmpty", "animations", "animationsX", "animationsY", "animationsZ",
              "enum", "connectedModelId", "attributeName", "connectedModels", "connectedAttributes", "navAttrs",
              "attributesCount", "outputNames"}) {
            collected.insert(key);
        }
        for (const char* key : extra) {
            collected.insert(key);
        }
        JXKeyTable::NameTable table;
        for (const std::string& key : collected) {
            table.emplace(key, static_cast<std::int32_t>(table.size()));
        }
        collected.clear();
        JXKeyTable::replace(table);
    }

    JXMessagePackMap packing() { return JXMessagePackMap(zone); }

    // The map as a reader gets it back from bytes.
    JXMessagePackMap roundTrip(const JXMessagePackMap& map)
    {
        msgpack::sbuffer buffer;
        JXMessagePackWriter(buffer).write(JXMessagePackMap::toObject(map, zone));
        std::vector<char>& bytes = buffers.emplace_back(buffer.data(), buffer.data() + buffer.size());
        JXMessagePackReader reader(bytes.data(), bytes.size(), readZone);
        return JXMessagePackMap::fromObject(reader.next());
    }

    // The model's attribute map, or its connection map, read back from bytes.
    JXMessagePackMap packed(const JXModel& model, bool connections = false)
    {
        JXMessagePackMap map = packing();
        if (connections) {
            model.packConnections(map);
        } else {
            model.pack(map);
        }
        return roundTrip(map);
    }

    // A connection map of the model (as the loader's second pass reads it) in which the attribute
    // refers to the model with that id.
    JXMessagePackMap referenceMap(const JXModel& model, const std::string& attribute, std::uint32_t id)
    {
        JXMessagePackMap map = packing();
        map.putUInt("id", static_cast<std::uint32_t>(model.getId()));
        JXMessagePackMap reference = packing();
        reference.putUInt("value", id);
        map.putMap(attribute, reference);
        return roundTrip(map);
    }

    bool logged(const std::string& part) const
    {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    msgpack::zone zone;
    msgpack::zone readZone;
    std::deque<std::vector<char>> buffers;
    std::vector<std::string> logLines;
};
