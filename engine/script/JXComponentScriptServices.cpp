#include "JXComponentScriptServices.h"

#include "JXComponentFactory.h"
#include "JXComponentScript.h"
#include "JXModelComponentScript.h"
#include "JXScriptContext.h"

namespace {

// Through the application's script context; none without one.
JXComponent* makeScriptComponent(const std::shared_ptr<JXModelComponent>& model)
{
    auto* context = dynamic_cast<JXScriptContext*>(JXBaseScriptContext::getApplicationContext());
    return context ? context->createComponentScript(std::static_pointer_cast<JXModelComponentScript>(model)) : nullptr;
}

} // namespace

void JXComponentScriptServices::install()
{
    setComponentMaker(JXModelComponentScript::staticTypeId(), &makeScriptComponent);
}
