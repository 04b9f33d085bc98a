#pragma once
// Base of every component model: pure data that a runtime component reads when it is made and,
// for a few kinds, while it runs. It owns one attribute besides "Name": "Self", a value-less
// output port through which input ports of other models refer to this component. It has no class
// identity of its own (it answers as JXModel) and no clone, so it is never made by itself.
//
// How a component model class is written (JXModelComponentHealth is the complete example):
// - Class chain: leaf -> its generated half, when it has one (JXBaseModelComponentMove, no
//   identity) -> JXModelComponent -> JXBaseModelComponent -> JXModel. The leaf carries
//   JX_MODEL_IDENTITY(Leaf, DirectBase), JX_MODEL_CLONE(Leaf), a static create() giving the
//   default name, and behaviour; the generated half, or the leaf when there is none, declares the
//   attributes.
// - Attributes: one row per attribute in a static JXAttributeRow table (JXAttributeTable.h), in
//   the order of the class's attribute table, with the default, the range of scalars, .input()
//   or .output() for ports and .variance() for kind 1. "Self" always comes first; it is created
//   here. The named constructor calls createAttributes(*this, kAttributes) and then anything the
//   table cannot say; the copying constructor calls bindAttributes(*this, kAttributes), which
//   finds each member again by name and exact class (null when missing or of another class).
// - Enumerated choices are texts beginning with "k" in JXAttributeStringList attributes; new
//   models leave them empty unless the class gives a default; readers compare texts exactly and
//   take an empty or unknown text as the default case. Older texts are rewritten after
//   JXModel::unpack with migrateText and a JXTextMigration table.
// - Getters read the members through attributeValue (a null member reads as the value type's
//   default); floats read as integers go through truncateTowardZero.
// - References to animation models resolve as a kind of JXModelAnimation (JXAttributeAnimation).
// - Ports: a link joins attributes of different non-zero connection types, and only the output
//   end writes it in the connections pass.
#include "JXModel.h"

#include <string>

template <class Model> class JXAttributeRow;

class JXBaseModelComponent : public JXModel {
public:
    // "Self"; null in a copy whose source lost it.
    JXBaseAttribute* getSelfPort() const { return m_self; }

protected:
    explicit JXBaseModelComponent(const std::string& name);
    // "Self" is found again by name alone, whatever its class.
    JXBaseModelComponent(const JXBaseModelComponent& source);

private:
    static const JXAttributeRow<JXBaseModelComponent> kAttributes[];

    JXBaseAttribute* m_self = nullptr;
};
