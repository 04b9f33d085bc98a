#pragma once
// Generated half of the world and UI nodes of the screen-flow graph the 2D navigator walks: the
// node's place in the editor's graph view, its input port "Load" and its output ports, which are
// re-created on load from the links the data holds for them. A node stands for the screen model
// it holds as a child.
//
// The ports a node adds beyond its class's own (the ones a pause button, a screen jump or the end
// of a level leads through, named after them or "End", "Pause") are re-created on load only from
// the single-link form of their links: the node writes that form for them beside the list form.
#include "JXModel.h"

#include <memory>
#include <string>
#include <vector>

class JXAttributePoint;
class JXModelScreen;
template <class Model> class JXAttributeRow;

class JXBaseNode : public JXModel {
public:
    // Adds "attributesCount".
    void collectKeys() const override;
    // Adds "attributesCount": the number of attributes of the node. An added port's links also
    // name their first target in the single-link form ("connectedModelId", "attributeName").
    void packConnections(JXMessagePackMap& map) const override;
    // When the stored "attributesCount" differs from the node's, first makes an output port for
    // each stored name the node lacks that holds a single link to a model, and links it.
    void unpackConnections(const JXMessagePackMap& map) override;

    // A new output port of that name (a plain attribute, several links allowed), as the load
    // re-creates it; the caller makes sure the node has no attribute of that name.
    JXBaseAttribute* addOutputPort(const std::string& name);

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

    void packAddedPortLinks(const std::string& name, JXMessagePackMap& map) const;

    JXAttributePoint* m_position = nullptr;
    JXBaseAttribute* m_load = nullptr;
    // The names of the ports addOutputPort made, in the order it made them.
    std::vector<std::string> m_addedPorts;
};
