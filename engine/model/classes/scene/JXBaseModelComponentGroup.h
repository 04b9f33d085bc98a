#pragma once
// Generated half of the group component model (no class identity of its own): a group has no
// attributes of its own; its children are the grouped component models, which the runtime adds
// to the group's owner. It carries the deep copy that keeps the wiring among the children.
#include "JXModelComponent.h"

#include <string>

class JXBaseModelComponentGroup : public JXModelComponent {
public:
    // Shallow: the children are shared. Deep: every child is cloned, and links between the
    // children are rebuilt between their copies, so the copies signal one another as the sources
    // did. Links from a child's output to a component outside the group stay on the copy, to the
    // same outside component; the links a copied input inherited from the source children's
    // outputs are dropped, so the source group's signals never reach the copy.
    void copyChildren(const JXModel& source, bool deep, bool registerCopy, bool silent) override;

protected:
    explicit JXBaseModelComponentGroup(const std::string& name) : JXModelComponent(name) {}
    JXBaseModelComponentGroup(const JXBaseModelComponentGroup& source) : JXModelComponent(source) {}
};
