#pragma once
// Observer of one or more models. Models hold consumers without owning them: a consumer must
// unregister (JXModel::removeConsumer) before it dies.
#include <memory>

class JXModel;
class JXBaseAttribute;

class JXModelConsumer {
public:
    virtual ~JXModelConsumer() = default;
    virtual void modelChanged(const std::shared_ptr<JXModel>& model) { (void)model; }
    virtual void attributeChanged(JXBaseAttribute* attribute, int changeKind)
    {
        (void)attribute;
        (void)changeKind;
    }
    virtual void childAdded(const std::shared_ptr<JXModel>& model, const std::shared_ptr<JXModel>& child)
    {
        (void)model;
        (void)child;
    }
    virtual void childRemoved(const std::shared_ptr<JXModel>& model, const std::shared_ptr<JXModel>& child)
    {
        (void)model;
        (void)child;
    }
    virtual void childrenCleared(const std::shared_ptr<JXModel>& model, int value)
    {
        (void)model;
        (void)value;
    }
};
