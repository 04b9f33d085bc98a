/*
 * Registers a script class whose objects only carry a mesh model from one native to another. The
 * function table passed to install is null, and the record owns its objects' contents, so it is
 * given the wrapper's finalizer.
 */
#include "JXScriptMeshModel.h"

#include "JXScriptClass.h"
#include "JXScriptModelWrapper.h"

namespace {

constexpr JXScriptClassDescription kMeshModelDescription{
    "A mesh's model, to hand to `setMesh` of 3D models, physics and collision components. From their `mesh()` "
    "and `component.attribute(name)` of a mesh attribute; `new Mesh Model()` makes none.",
    {}};

}  // namespace

JXScriptClass& meshModelScriptClass()
{
    static JXScriptClass record("Mesh Model", JXScriptClass::Kind::kOwning, JXModelWrapper::finalize);
    return record;
}

bool installMeshModelClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return meshModelScriptClass().install(cx, global, scriptNoConstructor, nullptr, nullptr, nullptr,
                                          kMeshModelDescription);
}
