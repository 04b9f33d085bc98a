/*
 * Keeps a list of matched input and output ports in step with the model's own attribute list,
 * which holds the same ports. addState makes whole pairs, and unpack calls it for the stored
 * names; attributeChanged picks up ports that come or go by another road. Only the input names are
 * stored, so a load gives the outputs fresh names from their place in the list.
 */
#include "JXModelComponentState.h"

#include "JXAttributeBool.h"
#include "JXDebugLog.h"
#include "JXMessagePackMap.h"

JXModelComponentState::JXModelComponentState(const std::string& name)
    : JXModelComponent(name)
{
}

JXModelComponentState::JXModelComponentState(const JXModelComponentState& source)
    : JXModelComponent(source)
{
    // The source's pointers lead to the source's own ports, so the copy looks up its ports by
    // name. This needs the base copy to have run first. A pair with one empty slot is not carried
    // over, though its port may be on the copy.
    for (const Pair& pair : source.m_states) {
        if (!pair.input || !pair.output) {
            continue;
        }
        Pair copy{getAttribute<JXAttributeBool>(pair.input->getName()),
                  getAttribute<JXAttributeBool>(pair.output->getName())};
        if (copy.input && copy.output) {
            m_states.push_back(copy);
        }
    }
}

void JXModelComponentState::collectKeys() const
{
    JXModelComponent::collectKeys();
    JXMessagePackMap::collectKey("states");
}

void JXModelComponentState::pack(JXMessagePackMap& map) const
{
    JXModelComponent::pack(map);
    std::vector<std::string> names;
    for (const Pair& pair : m_states) {
        if (pair.input) {
            names.push_back(pair.input->getName());
        }
    }
    map.putStringArray("states", names);
}

void JXModelComponentState::unpack(const JXMessagePackMap& map)
{
    // The base pass runs before any state is made, so the pairs are added to a model that already
    // has its other attributes, and addState can see a name clash with them.
    JXModelComponent::unpack(map);
    std::vector<std::string> names;
    if (map.getStringList("states", names)) {
        for (const std::string& name : names) {
            addState(name);
        }
    }
}

JXModelComponentState::Pair JXModelComponentState::addState(const std::string& name)
{
    // The number follows the current pair count: with two pairs listed, an empty name gives State3
    // and O3. A skipped state leaves the count alone, so the next one tries the same number again.
    const std::string number = std::to_string(m_states.size() + 1);
    const std::string inputName = name.empty() ? "State" + number : name;
    const std::string outputName = "O" + number;
    // Both names are checked before anything is made: the author may have named a state like the
    // output this or a later pair needs, and adding that output would throw and stop the whole load.
    if (inputName == outputName || hasAttribute(inputName) || hasAttribute(outputName)) {
        debugLog("[JXModelComponentState] state \"%s\" skipped: \"%s\" or \"%s\" is already an attribute",
                 inputName.c_str(), inputName.c_str(), outputName.c_str());
        return {};
    }
    auto* input = new JXAttributeBool(inputName, nullptr);
    input->setConnectionType(JXBaseAttribute::kConnectionInput, true);
    auto* output = new JXAttributeBool(outputName, nullptr);
    output->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
    // The pair is listed first, so that the reports of the two additions find it complete.
    const Pair pair{input, output};
    m_states.push_back(pair);
    addAttribute(input);
    addAttribute(output);
    return pair;
}

void JXModelComponentState::attributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    JXModelComponent::attributeChanged(attribute, changeKind);
    if (changeKind == JXBaseAttribute::kChangeDetaching) {
        for (auto it = m_states.begin(); it != m_states.end(); ++it) {
            if (it->input == attribute || it->output == attribute) {
                // Erasing invalidates the iterator, so the loop must end here.
                m_states.erase(it);
                return;
            }
        }
        return;
    }
    if (changeKind != JXBaseAttribute::kChangeAttached || attribute->typeId() != JXAttributeBool::staticTypeId() ||
        attribute->getConnectionType() == JXBaseAttribute::kConnectionNone) {
        return;
    }
    auto* port = static_cast<JXAttributeBool*>(attribute);
    const bool isInput = port->getConnectionType() == JXBaseAttribute::kConnectionInput;
    // Positions compare as unsigned numbers: a slot whose port is not on the model (-1) never
    // stands before the new one.
    const auto position = static_cast<unsigned>(indexOfAttribute(port));
    std::size_t place = 0;
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        Pair& pair = m_states[i];
        // A port made by addState is already listed when its addition is reported, and stops here
        // instead of getting a second pair.
        if (pair.input == port || pair.output == port) {
            return;
        }
        JXAttributeBool*& slot = isInput ? pair.input : pair.output;
        if (!slot) {
            slot = port;
            return;
        }
        // With inputs at attribute positions 2 and 5, a new input at position 4 leaves place at 1
        // and its pair goes between the two.
        if (static_cast<unsigned>(indexOfAttribute(slot)) < position) {
            place = i + 1;
        }
    }
    m_states.insert(m_states.begin() + static_cast<std::ptrdiff_t>(place),
                    isInput ? Pair{port, nullptr} : Pair{nullptr, port});
}
