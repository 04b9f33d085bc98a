#pragma once
// A joint between two placed objects (see JXBaseModelLinker), and the collection of the linkers
// that tie a group of objects together.
#include "JXBaseModelLinker.h"

#include <memory>
#include <vector>

class JXModelLinker : public JXBaseModelLinker {
    JX_MODEL_IDENTITY(JXModelLinker, JXBaseModelLinker)
    JX_MODEL_CLONE(JXModelLinker)

public:
    static std::shared_ptr<JXModelLinker> create() { return makeModel<JXModelLinker>(""); }

    // Not recursive: the linkers whose attributes refer to the model. Recursive: every linker of
    // the connected group of objects and linkers that holds the model, each once, however long
    // the chain and even when the links form a cycle. The order is unspecified.
    static std::vector<std::shared_ptr<JXModelLinker>> collectLinkers(const std::shared_ptr<JXModel>& model, bool recursive);

protected:
    explicit JXModelLinker(const std::string& name) : JXBaseModelLinker(name) {}
    JXModelLinker(const JXModelLinker& source) : JXBaseModelLinker(source) {}
};
