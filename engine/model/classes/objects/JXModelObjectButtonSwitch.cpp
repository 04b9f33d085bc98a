/*
 * Differs from the plain button only in its starting action.
 */
#include "JXModelObjectButtonSwitch.h"

#include "JXAttributeStringList.h"

JXModelObjectButtonSwitch::JXModelObjectButtonSwitch(const std::string& name)
    : JXModelObjectButton(name)
{
    getActionAttribute()->setValue("kInputControllerActionButton", true);
}
