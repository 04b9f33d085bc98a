/*
 * Turns a class-name text into a new attribute by means of a fixed table that pairs each name with
 * a function creating that class. createAttributeByType walks the table and calls the function of
 * the matching row. A class can be made from data only if it has a row here: JXAttributeKey and
 * JXAttributeFrameEdgeState, for example, have none, so their names give null.
 */
#include "JXAttributeFactory.h"

#include "JXAttribute.h"
#include "JXAttributeAnimation.h"
#include "JXAttributeAsset.h"
#include "JXAttributeAvailableComponents.h"
#include "JXAttributeBool.h"
#include "JXAttributeBrainEvent.h"
#include "JXAttributeColor.h"
#include "JXAttributeComponent.h"
#include "JXAttributeConnectedComponents.h"
#include "JXAttributeDouble.h"
#include "JXAttributeEntity.h"
#include "JXAttributeEntityAsset.h"
#include "JXAttributeFloat.h"
#include "JXAttributeFont.h"
#include "JXAttributeGradient.h"
#include "JXAttributeInt.h"
#include "JXAttributeMesh.h"
#include "JXAttributeObject.h"
#include "JXAttributeObjectAsset.h"
#include "JXAttributePoint.h"
#include "JXAttributeRect.h"
#include "JXAttributeRichText.h"
#include "JXAttributeShape.h"
#include "JXAttributeSize.h"
#include "JXAttributeSound.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeUInt.h"
#include "JXAttributeVector3D.h"

#include <array>
#include <string_view>

namespace {

using AttributeFactoryMaker = JXBaseAttribute* (*)(const std::string& name, JXModel* owner);

// Each instantiation wraps one class's constructor in the same plain function signature, which
// lets all of them sit in one table. A class whose constructor has a kind parameter takes its
// default here, so a new class needs a constructor callable with just name and owner.
template <class Attribute>
JXBaseAttribute* make(const std::string& name, JXModel* owner)
{
    // Every constructor from a name starts with kind 0.
    return new Attribute(name, owner);
}

struct Row {
    // Views a string literal, which lasts as long as the program, so the table copies no text.
    std::string_view typeName;
    // Null while the class does not exist yet: the name then makes nothing, like an unknown one.
    AttributeFactoryMaker maker;
};

// Searched in this order; the first equal name wins.
const std::array<Row, 30> kRows{{
    {"JXAttributeAnimation", &make<JXAttributeAnimation>},
    {"JXAttributeAsset", &make<JXAttributeAsset>},
    {"JXAttributeAvailableComponents", &make<JXAttributeAvailableComponents>},
    {"JXAttributeColor", &make<JXAttributeColor>},
    {"JXAttributeConnectedComponents", &make<JXAttributeConnectedComponents>},
    {"JXAttributeEntity", &make<JXAttributeEntity>},
    {"JXAttributeEntityAsset", &make<JXAttributeEntityAsset>},
    {"JXAttributeInt", &make<JXAttributeInt>},
    {"JXAttributeUInt", &make<JXAttributeUInt>},
    {"JXAttributeBool", &make<JXAttributeBool>},
    {"JXAttributeFloat", &make<JXAttributeFloat>},
    {"JXAttributeDouble", &make<JXAttributeDouble>},
    {"JXAttributeFont", &make<JXAttributeFont>},
    {"JXAttributeGradient", &make<JXAttributeGradient>},
    {"JXAttributeMesh", &make<JXAttributeMesh>},
    {"JXAttributeObject", &make<JXAttributeObject>},
    {"JXAttributeObjectAsset", &make<JXAttributeObjectAsset>},
    {"JXAttributePoint", &make<JXAttributePoint>},
    {"JXAttributeRect", &make<JXAttributeRect>},
    {"JXAttributeRichText", &make<JXAttributeRichText>},
    {"JXAttributeShape", &make<JXAttributeShape>},
    {"JXAttributeSize", &make<JXAttributeSize>},
    {"JXAttributeSound", &make<JXAttributeSound>},
    {"JXAttributeSprite", &make<JXAttributeSprite>},
    {"JXAttributeString", &make<JXAttributeString>},
    {"JXAttributeStringList", &make<JXAttributeStringList>},
    {"JXAttributeVector3D", &make<JXAttributeVector3D>},
    {"JXAttributeComponent", &make<JXAttributeComponent>},
    {"JXAttribute", &make<JXAttribute>},
    {"JXAttributeBrainEvent", &make<JXAttributeBrainEvent>},
}};

}  // namespace

JXBaseAttribute* createAttributeByType(const std::string& typeName, const std::string& name, JXModel* owner)
{
    // No row has an empty name, so the loop would also end in null; this only spares the search.
    if (typeName.empty()) {
        return nullptr;
    }
    for (const Row& row : kRows) {
        // Compares the whole text, so "JXAttribute" passes over the longer names that begin with
        // it and matches its own row, the 29th, while "JXAttributeInt" matches the 8th.
        if (row.typeName == typeName) {
            // Ends the search even when the maker is null; a later row with the same name is not
            // tried.
            return row.maker ? row.maker(name, owner) : nullptr;
        }
    }
    return nullptr;
}
