#pragma once
// Common interface of everything written to and read from the data files: models, attributes
// and keyframe curves. Packing happens in two passes: values first, then the links between
// models (restored only once every model of the game exists).

class JXMessagePackMap;

class JXMessagePackInterface {
public:
    // Adds the key names the object uses to the process-wide key-name set (kept for tools).
    virtual void collectKeys() const = 0;
    // Writes the object's values into the map.
    virtual void pack(JXMessagePackMap& map) const = 0;
    // Reads the object's values from the map.
    virtual void unpack(const JXMessagePackMap& map) = 0;
    // Writes the object's links (model ids and attribute names).
    virtual void packConnections(JXMessagePackMap& map) const = 0;
    // Reads the links and resolves them through the model store.
    virtual void unpackConnections(const JXMessagePackMap& map) = 0;

protected:
    JXMessagePackInterface() = default;
    JXMessagePackInterface(const JXMessagePackInterface&) = default;
    JXMessagePackInterface& operator=(const JXMessagePackInterface&) = default;
    virtual ~JXMessagePackInterface() = default;
};
