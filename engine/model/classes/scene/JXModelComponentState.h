#pragma once
// A logic-graph node with any number of states, each an input port paired with an output port
// (both JXAttributeBool). The pairs are stored only as the list of their input names ("states")
// and made again on load; the ports' values and links travel as ordinary attributes. The runtime
// state component reads the pairs.
#include "JXModelComponent.h"

#include <memory>
#include <string>
#include <vector>

class JXAttributeBool;

class JXModelComponentState : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentState, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentState)

public:
    // Input (connection type 1) and output (connection type 2). A pair made by addState holds
    // both; one made when a port arrives by another road (an attribute added to the model) may
    // hold only one, the other slot being null.
    struct Pair {
        JXAttributeBool* input = nullptr;
        JXAttributeBool* output = nullptr;
        bool operator==(const Pair&) const = default;
    };

    static std::shared_ptr<JXModelComponentState> create()
    {
        return makeModel<JXModelComponentState>("State");
    }

    // "states" besides the model's own keys.
    void collectKeys() const override;
    // "states": the input names of the pairs in pair order (a pair without an input is left out).
    void pack(JXMessagePackMap& map) const override;
    // The value pass first, then one addState per name of "states" (strings or bin values, else
    // msgpack::type_error). The ports do not exist during the value pass, so each starts as
    // addState makes it (false); their links come back in the connections pass.
    void unpack(const JXMessagePackMap& map) override;
    // Keeps the pairs in step with the attribute list: a bool port added to the model (kind 4)
    // fills an empty slot or gets a pair of its own, placed after the last pair whose port of its
    // side stands before it; a port about to leave (kind 5) takes its pair out of the list, the
    // pair's other port staying on the model.
    void attributeChanged(JXBaseAttribute* attribute, int changeKind) override;

    // Adds a state named name ("State" + (n + 1) when empty) with the output "O" + (n + 1), n being
    // the number of pairs. When the model already has an attribute of either name nothing is
    // added, one line naming the state is logged, and an empty pair is returned.
    Pair addState(const std::string& name);
    const std::vector<Pair>& getStates() const { return m_states; }

protected:
    explicit JXModelComponentState(const std::string& name);
    // Re-pairs the copied ports by the names of each complete pair of the source.
    JXModelComponentState(const JXModelComponentState& source);

private:
    std::vector<Pair> m_states;
};
