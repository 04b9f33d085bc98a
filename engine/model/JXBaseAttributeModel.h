#pragma once
// Reference from an attribute to a model of class T (or a subclass), held by a shared pointer.
// The reference is not part of the first pass: it is saved as the target's model id under
// "value" in the connection pass and restored there once every model exists. An id naming no
// model, or a model that is not a kind of T, gives an empty reference without any message.
//
// Invariant: while there is a target, this attribute stands exactly once in the target's list
// of referencing attributes (JXModel::getReferencingAttributes), on every path: setValue, copy,
// unpackConnections and destruction.
#include "JXAttribute.h"
#include "JXKeyNames.h"
#include "JXMessagePackMap.h"
#include "JXModel.h"
#include "JXModelController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

template <class T>
class JXBaseAttributeModel : public JXAttribute {
public:
    JXBaseAttributeModel(std::string_view name, JXModel* owner, int kind = 0)
        : JXAttribute(name, owner, kind)
    {
    }
    // Shares the source's target. Members whose copies own their target call cloneTarget.
    JXBaseAttributeModel(std::string_view name, JXModel* owner, const JXBaseAttributeModel& source)
        : JXAttribute(name, owner, source)
    {
        retarget(source.m_target);
    }
    ~JXBaseAttributeModel() override { retarget(nullptr); }

    const std::shared_ptr<T>& getValue() const { return m_target; }
    // Moves the reference (leaving the old target's referencing list, joining the new one's) and
    // reports unless silent; the same model again changes nothing.
    virtual void setValue(std::shared_ptr<T> model, bool silent = false)
    {
        if (model == m_target) {
            return;
        }
        retarget(std::move(model));
        if (!silent) {
            valueChanged(kChangeValue);
        }
    }

    void collectKeys() const override
    {
        JXAttribute::collectKeys();
        if (m_target) {
            JXMessagePackMap::collectKey("value");
        }
    }
    void packConnections(JXMessagePackMap& map) const override
    {
        JXAttribute::packConnections(map);
        if (m_target) {
            map.putUInt("value", static_cast<std::uint32_t>(m_target->getId()));
        }
    }
    // "value" must be a positive integer below 2^32 (else msgpack::type_error); absent reads as
    // id 0. Nothing is reported.
    void unpackConnections(const JXMessagePackMap& map) override
    {
        JXAttribute::unpackConnections(map);
        std::uint32_t id = 0;
        map.getUInt(jxkeys::kValue, id);
        retarget(JXModelController::getInstance()->getModelKindOf<T>(static_cast<std::int32_t>(id)));
    }

protected:
    // Leaves the old target's referencing list and joins the new target's; reports nothing.
    void retarget(std::shared_ptr<T> model)
    {
        if (model == m_target) {
            return;
        }
        if (m_target) {
            m_target->removeReferencingAttribute(this);
        }
        m_target = std::move(model);
        if (m_target) {
            m_target->addReferencingAttribute(this);
        }
    }
    // For copies that own their target: refer to a deep clone of the target instead, registered
    // in the store when the target is.
    void cloneTarget()
    {
        if (m_target) {
            retarget(modelCast<T>(m_target->clone(true, true)));
        }
    }

private:
    std::shared_ptr<T> m_target;
};
