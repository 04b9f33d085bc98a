/*
 * Installs the services of the 2D field, 3D physics, 3D scene and component scripts in one call.
 */
#include "JXEngineServices.h"

#include "JXComponentScriptServices.h"
#include "JXPGameFieldServices.h"
#include "JXPhysics3DServices.h"
#include "JXScene3DServices.h"

void JXEngineServices::install()
{
    JXPGameFieldServices::install();
    JXPhysics3DServices::install();
    JXScene3DServices::install();
    JXComponentScriptServices::install();
}
