#include "JXModelAssetActor.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"

JXModelAssetActor::JXModelAssetActor(const std::string& name)
    : JXModelAsset(name)
{
    (new JXAttributeBool("Can Be Selected", this))->setValue(true, true);
    new JXAttributeStringList("Purchase Method", this);
    new JXAttributeString("Web Link", this);
    new JXAttributeFloat("Price", this);
    new JXAttributeString("Store Identifier", this);
}
