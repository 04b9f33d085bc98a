#pragma once
// The one place where the class of a component model decides the class of its running
// component.
#include <cstdint>
#include <functional>
#include <memory>

class JXComponent;
class JXModelComponent;

// A new component for the model's exact class (a subclass of a listed model class does not
// match), with initWithModel already called; the caller owns it. Null, without a log line, for
// a model class without a runtime kind and for a script component whose script gave no
// component (the script context reports why).
JXComponent* createRuntimeComponent(const std::shared_ptr<JXModelComponent>& model);

// Asked, while set, for a model of a class without a runtime kind (tests stand in components they
// control); its null leaves the model without a component. An empty function removes it.
using JXComponentMaker = std::function<JXComponent*(const std::shared_ptr<JXModelComponent>& model)>;
void setFallbackComponentMaker(JXComponentMaker maker);

// Registers the maker of the kind whose model class has that exact identity: the 3D physics
// subsystem registers its physics and collision components this way when the program starts.
// A later registration for the same class replaces the earlier one; an empty function removes it.
void registerComponentMaker(std::uint32_t modelTypeId, JXComponentMaker maker);
