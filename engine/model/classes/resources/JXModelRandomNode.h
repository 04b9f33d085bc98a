#pragma once
// Pass-through node of the screen-flow graph: following it continues through one of its linked
// outputs, drawn at random. Three outputs "Out 1" to "Out 3" exist from the start; the data may
// name further ones under "outputNames". Every output keeps a single link.
#include "JXModelNode.h"

#include <memory>
#include <string>

template <class Model> class JXAttributeRow;

class JXModelRandomNode : public JXModelNode {
    JX_MODEL_IDENTITY(JXModelRandomNode, JXModelNode)
    JX_MODEL_CLONE(JXModelRandomNode)

public:
    // Longest chain of random nodes one resolution passes through: beyond it the outputs are
    // taken to lead around in a loop.
    static constexpr int kMaxChainLength = 64;

    static std::shared_ptr<JXModelRandomNode> create() { return makeModel<JXModelRandomNode>("Random"); }

    // Adds "outputNames" (read, never written: packing writes the model map of every model).
    void collectKeys() const override;
    // Makes an output for each name of "outputNames" the node lacks, then reads the attributes.
    void unpack(const JXMessagePackMap& map) override;

    // Draws one of the outputs whose first link is set (uniformly, from the framework's shared
    // random engine; none is drawn for a single one) and hands the model it leads to to the
    // installed screen opener, returning its answer (the target itself without an opener).
    // Empty without a linked output, and empty with a log line when the chain of random nodes
    // being resolved grows beyond kMaxChainLength.
    std::shared_ptr<JXModel> getNextModel() override;

protected:
    explicit JXModelRandomNode(const std::string& name);
    JXModelRandomNode(const JXModelRandomNode& source) : JXModelNode(source) {}

private:
    static const JXAttributeRow<JXModelRandomNode> kAttributes[];

    // An output named in the data beyond the table's: an output port keeping a single link, as
    // the table's are.
    void addOutput(const std::string& name);
};
