#pragma once
// The key names every model and attribute reads, each with its cached key id (JXKey): the
// readers of the data files use these instead of the bare texts.
#include "JXKey.h"

namespace jxkeys {

// Model maps.
inline constinit const JXKey kId{"id"};
inline constinit const JXKey kClassName{"Class Name"};
inline constinit const JXKey kChildren{"children"};
// Attribute maps.
inline constinit const JXKey kOverridden{"overridden"};
inline constinit const JXKey kSilentOverride{"silentOverride"};
inline constinit const JXKey kValue{"value"};
inline constinit const JXKey kVariableValue{"variableValue"};
inline constinit const JXKey kIsEmpty{"isEmpty"};
inline constinit const JXKey kAnimations{"animations"};
inline constinit const JXKey kEnum{"enum"};
// Connection maps of attributes.
inline constinit const JXKey kConnectedModelId{"connectedModelId"};
inline constinit const JXKey kAttributeName{"attributeName"};
inline constinit const JXKey kConnectedModels{"connectedModels"};
inline constinit const JXKey kConnectedAttributes{"connectedAttributes"};

}  // namespace jxkeys
