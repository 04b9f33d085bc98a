#pragma once
// Generated half of the world and UI nodes of the screen-flow graph the 2D navigator walks: the
// node's place in the editor's graph view, its input port "Load" and its output ports, which are
// re-created on load from the links the data holds for them. A node stands for the screen model
// it holds as a child.
#include "JXModel.h"

#include <memory>
#include <string>

class JXAttributePoint;
class JXModelScreen;
template <class Model> class JXAttributeRow;

class JXBaseNode : public JXModel {
public:
    // Adds "attributesCount".
    void collectKeys() const override;
    // Adds "attributesCount": the number of attributes of the node.
    void packConnections(JXMessagePackMap& map) const override;
    // When the stored "attributesCount" differs from the node's, first makes an output port for
    // each stored name the node lacks that holds a single link to a model, and links it.
    void unpackConnections(const JXMessagePackMap& map) override;

    // True for every attribute that is not an output port.
    virtual bool isFixedPort(const JXBaseAttribute* attribute) const;
    // The first child that is a kind of JXModelScreen; empty when none.
    std::shared_ptr<JXModelScreen> getScreen() const;

    // Null in a copy whose source lost the attribute.
    JXAttributePoint* getPosition() const { return m_position; }
    JXBaseAttribute* getLoad() const { return m_load; }

protected:
    explicit JXBaseNode(const std::string& name);
    // "Position" is found again by name and class, "Load" by name alone.
    JXBaseNode(const JXBaseNode& source);

private:
    static const JXAttributeRow<JXBaseNode> kAttributes[];

    JXAttributePoint* m_position = nullptr;
    JXBaseAttribute* m_load = nullptr;
};
