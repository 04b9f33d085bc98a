#pragma once
// Colour gradient: colour stops (red, green, blue, alpha as fractions 0..1) keyed by position.
// A position of -0.0 is the same stop as 0.0. Packed as "gradients", an array of {"pos",
// "color"} maps in no particular order (readers key the stops by position).
#include "JXAttribute.h"

#include "base/Color.h"

#include <unordered_map>

class JXAttributeGradient : public JXAttribute {
    JX_ATTRIBUTE_IDENTITY(JXAttributeGradient)

public:
    using Stops = std::unordered_map<float, fw::Color4F>;

    JXAttributeGradient(std::string_view name, JXModel* owner, int kind = 0);
    JXAttributeGradient(std::string_view name, JXModel* owner, const JXAttributeGradient& source);

    void collectKeys() const override;
    // Without stops only the base keys, not even "gradients".
    void pack(JXMessagePackMap& map) const override;
    // Each listed stop is created (transparent black) when missing, then takes "color" when
    // present; stops not listed stay. Nothing is reported.
    void unpack(const JXMessagePackMap& map) override;

    const Stops& getStops() const { return m_stops; }
    // Null when there is no stop at the position.
    const fw::Color4F* getStop(float position) const;
    // Creates the stop when missing and stores the colour; reports unless silent.
    void setStop(float position, const fw::Color4F& colour, bool silent = false);
    // Replaces all stops by a copy of the given ones; reports unless silent.
    void setStops(const Stops& stops, bool silent = false);

private:
    Stops m_stops;
};
