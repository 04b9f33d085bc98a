#pragma once
// The process-wide last checkpoint of every 2D world, keyed by world name. Saved by the
// settings controller as one text; names are written unescaped.
#include <functional>
#include <map>
#include <string>

#include "JXPCheckpoint.h"

class JXPCheckpointTable {
public:
    using Checkpoints = std::map<std::string, JXPCheckpoint>;

    // The checkpoint of the navigator's current world (created cleared when missing), or null
    // when no world is current. The pointer stays valid until the entry is removed.
    static JXPCheckpoint* getCurrent();
    // The checkpoint of a world, created cleared when missing.
    static JXPCheckpoint& getCheckpoint(const std::string& worldName);
    static void clear();
    static const Checkpoints& getCheckpoints();

    static std::string toText();
    // Replaces the table by the text's checkpoints; missing numbers leave the cleared values.
    static void fromText(const std::string& text);

    // The UI layer tells the table the navigator's current world name (empty when none).
    using CurrentWorldSource = std::function<std::string()>;
    static void setCurrentWorldSource(CurrentWorldSource source);

private:
    static Checkpoints& checkpoints();
};
