/*
 * Keeps one checkpoint per world name in a static map and converts the map to text and back.
 * toText and fromText must keep the same order of numbers, because the text carries no labels. The
 * current world comes from a callback, and until one is set getCurrent returns null.
 */
#include "JXPCheckpointTable.h"

#include "JXPSaveText.h"

namespace {

JXPCheckpointTable::CurrentWorldSource& currentWorldSource() {
    static JXPCheckpointTable::CurrentWorldSource source;
    return source;
}

}  // namespace

JXPCheckpointTable::Checkpoints& JXPCheckpointTable::checkpoints() {
    static Checkpoints table;
    return table;
}

JXPCheckpoint* JXPCheckpointTable::getCurrent() {
    std::string world = currentWorldSource() ? currentWorldSource()() : std::string();
    if (world.empty()) return nullptr;
    return &getCheckpoint(world);
}

JXPCheckpoint& JXPCheckpointTable::getCheckpoint(const std::string& worldName) {
    return checkpoints()[worldName];
}

void JXPCheckpointTable::clear() { checkpoints().clear(); }

const JXPCheckpointTable::Checkpoints& JXPCheckpointTable::getCheckpoints() { return checkpoints(); }

void JXPCheckpointTable::setCurrentWorldSource(CurrentWorldSource source) {
    currentWorldSource() = std::move(source);
}

std::string JXPCheckpointTable::toText() {
    std::string out;
    bool first = true;
    for (const auto& [name, checkpoint] : checkpoints()) {
        if (!first) out += ';';
        first = false;
        out += name;
        out += ':';
        // A cleared checkpoint of world w1 becomes "w1:0 0 0 0 0 -1"; the space after the fifth
        // float also separates it from the section id.
        for (float number : {checkpoint.positionX, checkpoint.positionY, checkpoint.secondPointX,
                             checkpoint.secondPointY, checkpoint.sectionOffset}) {
            JXPSaveText::appendFloat(out, number);
            out += ' ';
        }
        JXPSaveText::appendInt(out, checkpoint.sectionId);
    }
    return out;
}

void JXPCheckpointTable::fromText(const std::string& text) {
    checkpoints().clear();
    for (std::string_view entry : JXPSaveText::splitEntries(text)) {
        JXPSaveText::Entry parts = JXPSaveText::splitEntry(entry);
        if (parts.name.empty()) continue;
        JXPCheckpoint checkpoint;
        JXPSaveText::NumberReader reader(parts.numbers);
        // The reader gives up at the first number it cannot parse, so that field and those after
        // it keep their defaults.
        reader.read(checkpoint.positionX);
        reader.read(checkpoint.positionY);
        reader.read(checkpoint.secondPointX);
        reader.read(checkpoint.secondPointY);
        reader.read(checkpoint.sectionOffset);
        reader.read(checkpoint.sectionId);
        // When a name occurs twice in the text, emplace keeps the first entry.
        checkpoints().emplace(std::string(parts.name), checkpoint);
    }
}
