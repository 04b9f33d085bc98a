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

using JXComponentMaker = std::function<JXComponent*(const std::shared_ptr<JXModelComponent>& model)>;

// The maker of the kind whose exact model class has this type id, for kinds a layer above the
// components makes (the script layer makes script components by running their script); that
// layer sets it at start-up. Its null makes no component. An empty function removes it.
void setComponentMaker(std::uint32_t modelTypeId, JXComponentMaker maker);

// Asked, while set, for a model of a class without a runtime kind (tests stand in components they
// control); its null leaves the model without a component. An empty function removes it.
void setFallbackComponentMaker(JXComponentMaker maker);
