#pragma once
// Generated half of the linker: joins two placed objects of a 2D game field with a speed, a torque
// and an optional button activation; the 2D game field builds a joint from it.
#include "JXModel.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeObject;
class JXModelObject;
template <class Model> class JXAttributeRow;

class JXBaseModelLinker : public JXModel {
public:
    // The objects of "Object A" and "Object B"; empty when none.
    std::shared_ptr<JXModelObject> getObjectA() const;
    std::shared_ptr<JXModelObject> getObjectB() const;
    float getSpeed() const;
    float getTorque() const;
    bool isButtonActivated() const;

    // Null in a copy whose source lost the attribute.
    JXAttributeObject* getObjectAAttribute() const { return m_objectA; }
    JXAttributeObject* getObjectBAttribute() const { return m_objectB; }

protected:
    explicit JXBaseModelLinker(const std::string& name);
    JXBaseModelLinker(const JXBaseModelLinker& source);

private:
    static const JXAttributeRow<JXBaseModelLinker> kAttributes[];

    JXAttributeObject* m_objectA = nullptr;
    JXAttributeObject* m_objectB = nullptr;
    JXAttributeFloat* m_speed = nullptr;
    JXAttributeFloat* m_torque = nullptr;
    JXAttributeBool* m_buttonActivated = nullptr;
};
