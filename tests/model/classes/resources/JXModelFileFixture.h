#pragma once
// Fixture of the screen, node, scene and SDK model tests: the packed-map fixture (fresh store,
// round trips through real bytes, captured log) with a key table holding every key the tests'
// models use, and the models' own maps read back as a data file delivers them.
#include "JXMessagePackMap.h"
#include "JXModel.h"
#include "model/fixtures/JXPackedMapTest.h"

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

class JXModelFileTest : public JXPackedMapTest {
protected:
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
        const std::vector<std::string> keys(collected.begin(), collected.end());
        collected.clear();
        installKeyTable(keys);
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
};
