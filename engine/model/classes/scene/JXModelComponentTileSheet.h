/*
 * Gives the shared tile sheet base a concrete class with its own model identity and clone support,
 * adding no data or behaviour, so that it can be created and also derived from.
 */
#pragma once
// The tile sheet (see JXBaseModelComponentTileSheet).
#include "JXBaseModelComponentTileSheet.h"

#include <memory>
#include <string>

class JXModelComponentTileSheet : public JXBaseModelComponentTileSheet {
    JX_MODEL_IDENTITY(JXModelComponentTileSheet, JXBaseModelComponentTileSheet)
    JX_MODEL_CLONE(JXModelComponentTileSheet)

public:
    // The name starts out empty.
    static std::shared_ptr<JXModelComponentTileSheet> create()
    {
        return makeModel<JXModelComponentTileSheet>("");
    }

protected:
    explicit JXModelComponentTileSheet(const std::string& name) : JXBaseModelComponentTileSheet(name) {}
    JXModelComponentTileSheet(const JXModelComponentTileSheet& source) : JXBaseModelComponentTileSheet(source) {}
};
