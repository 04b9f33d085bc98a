#pragma once
// Generated half of the brain event: a named event without attributes of its own.
#include "JXModel.h"

#include <string>

class JXBaseModelBrainEvent : public JXModel {
protected:
    explicit JXBaseModelBrainEvent(const std::string& name) : JXModel(name) {}
    JXBaseModelBrainEvent(const JXBaseModelBrainEvent& source) : JXModel(source) {}
};
