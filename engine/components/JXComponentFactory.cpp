/*
 * Maps a component model's type id to a function that makes the running component. Four sources
 * are tried in a fixed order: the built-in table, the makers installed by other layers, the
 * physics kinds, which only produce a log line, and the fallback. The first that knows the id
 * decides, even if its maker returns null. Whatever was made is then initialised with the model in
 * one place.
 */
#include "JXComponentFactory.h"

#include "JXAllModelClasses.h"
#include "JXComponent.h"
#include "JXComponentKinds.h"
#include "JXDebugLog.h"

#include <cstdint>
#include <unordered_map>

namespace {

using Maker = JXComponent* (*)(const std::shared_ptr<JXModelComponent>& model);

// Gives every component class the same function signature, so that plain function pointers can
// fill the table; the model is not needed until initWithModel.
template <class Component>
JXComponent* makeComponent(const std::shared_ptr<JXModelComponent>&)
{
    return new Component();
}

// Exact model class -> the maker of its runtime kind.
const std::unordered_map<std::uint32_t, Maker>& makers()
{
    // Built once, on the first call, and constant afterwards.
    static const std::unordered_map<std::uint32_t, Maker> table = [] {
        std::unordered_map<std::uint32_t, Maker> entries;
#define JX_COMPONENT_MAKER(Model, Runtime) \
    entries.emplace(JXModelComponent##Model::staticTypeId(), &makeComponent<JXComponent##Runtime>);
        JX_CONSTRUCTED_COMPONENT_KINDS(JX_COMPONENT_MAKER)
#undef JX_COMPONENT_MAKER
        return entries;
    }();
    return table;
}

// Exact model class -> the maker a layer above installed.
std::unordered_map<std::uint32_t, JXComponentMaker>& installedMakers()
{
    // Local to the function so that it is constructed on first use; a setter may then run during
    // static initialisation of another source file.
    static std::unordered_map<std::uint32_t, JXComponentMaker> table;
    return table;
}

JXComponentMaker& fallbackMaker()
{
    static JXComponentMaker maker;
    return maker;
}

// The name of a kind whose maker the 3D physics installs, or null for any other model class.
const char* physicsKindName(std::uint32_t modelTypeId)
{
// Expands to one comparison per listed kind, each returning the class name as text for the log.
#define JX_PHYSICS_KIND_NAME(Model) \
    if (modelTypeId == JXModelComponent##Model::staticTypeId()) return "JXModelComponent" #Model;
    JX_PHYSICS_COMPONENT_KINDS(JX_PHYSICS_KIND_NAME)
#undef JX_PHYSICS_KIND_NAME
    return nullptr;
}

} // namespace

void setComponentMaker(std::uint32_t modelTypeId, JXComponentMaker maker)
{
    if (maker) {
        // Replaces an earlier maker for the same id. An id that is also in the built-in table
        // never gets here in a lookup, since that table is searched first.
        installedMakers()[modelTypeId] = std::move(maker);
    } else {
        installedMakers().erase(modelTypeId);
    }
}

void setFallbackComponentMaker(JXComponentMaker maker) { fallbackMaker() = std::move(maker); }

JXComponent* createRuntimeComponent(const std::shared_ptr<JXModelComponent>& model)
{
    if (!model) {
        return nullptr;
    }
    auto maker = makers().find(model->typeId());
    JXComponent* component = nullptr;
    if (maker != makers().end()) {
        component = maker->second(model);
    } else if (auto installed = installedMakers().find(model->typeId()); installed != installedMakers().end()) {
        component = installed->second(model);
    } else if (const char* kindName = physicsKindName(model->typeId())) {
        // A physics kind without an installed maker stops here and yields null; the fallback is
        // not asked.
        debugLog("[JXComponentFactory] no maker installed for %s", kindName);
    } else if (const JXComponentMaker& fallback = fallbackMaker()) {
        component = fallback(model);
    }
    if (component) {
        component->initWithModel(model);
    }
    return component;
}
