/*
 * Gives the actor asset its selection and purchase attributes on top of those of a plain asset.
 * They are declared in one table and created by the named constructor.
 */
#include "JXModelAssetActor.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using JXModelAssetActorRow = JXAttributeRow<JXModelAssetActor>;

// These rows name a class instead of a member, so the copying constructor has no pointers to bind.
constinit const JXModelAssetActorRow JXModelAssetActor::kAttributes[] = {
    JXModelAssetActorRow::named<JXAttributeBool>("Can Be Selected", true),
    JXModelAssetActorRow::named<JXAttributeStringList>("Purchase Method"),
    JXModelAssetActorRow::named<JXAttributeString>("Web Link"),
    JXModelAssetActorRow::named<JXAttributeFloat>("Price"),
    JXModelAssetActorRow::named<JXAttributeString>("Store Identifier"),
};

JXModelAssetActor::JXModelAssetActor(const std::string& name)
    : JXModelAsset(name)
{
    createAttributes(*this, kAttributes);
}
