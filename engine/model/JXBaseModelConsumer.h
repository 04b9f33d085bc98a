/*
 * Ties an observer to one model for its whole life. The constructor registers it and the
 * destructor unregisters it; in between, the general callbacks drop their model argument and
 * forward to shorter overloads that subclasses override.
 */
#pragma once
// Consumer of exactly one model of class T, which it keeps alive: registered at construction,
// unregistered at destruction. Turns the general notifications into per-model ones.
#include "JXModel.h"
#include "JXModelConsumer.h"

#include <memory>
#include <utility>

template <class T>
class JXBaseModelConsumer : public JXModelConsumer {
public:
    explicit JXBaseModelConsumer(std::shared_ptr<T> model)
        : m_model(std::move(model))
    {
        // A null model is accepted: nothing is registered, and the destructor then skips the
        // removal.
        if (m_model) {
            m_model->addConsumer(this);
        }
    }

    ~JXBaseModelConsumer() override
    {
        // Unregister before the pointer is released, since this may be the last owner of the
        // model.
        if (m_model) {
            m_model->removeConsumer(this);
        }
        m_model.reset();
    }

    // The model is handed this object's address, so a copy would unregister itself without ever
    // having been registered.
    JXBaseModelConsumer(const JXBaseModelConsumer&) = delete;
    JXBaseModelConsumer& operator=(const JXBaseModelConsumer&) = delete;

    const std::shared_ptr<T>& getModel() const { return m_model; }

    void modelChanged(const std::shared_ptr<JXModel>& model) override
    {
        (void)model;
        modelChanged();
    }
    void childAdded(const std::shared_ptr<JXModel>& model, const std::shared_ptr<JXModel>& child) override
    {
        (void)model;
        childAdded(child);
    }
    void childRemoved(const std::shared_ptr<JXModel>& model, const std::shared_ptr<JXModel>& child) override
    {
        (void)model;
        childRemoved(child);
    }
    void childrenCleared(const std::shared_ptr<JXModel>& model, int value) override
    {
        (void)model;
        childrenCleared(value);
    }

    // Declaring one of these in a subclass hides the base overloads of the same name for direct
    // calls; virtual dispatch still reaches them.
    virtual void modelChanged() {}
    virtual void childAdded(const std::shared_ptr<JXModel>& child) { (void)child; }
    virtual void childRemoved(const std::shared_ptr<JXModel>& child) { (void)child; }
    virtual void childrenCleared(int value) { (void)value; }

protected:
    std::shared_ptr<T> m_model;
};
