#pragma once
// What the iso-jump component needs of a 2D player character when a jump ends: telling it that
// it stands on the ground again.
//
// Implemented by the 2D field's player character (JXPObjectAssetCharacter, field2d); nothing is
// installed: the component finds it by casting its owner.
class JXCharacterGroundAccess {
public:
    virtual ~JXCharacterGroundAccess() = default;
    // false clears the ground-contact flag; true, when the flag is clear and the character is not
    // dead, plays the ground-collision sound and marks the character as on the ground.
    virtual void setGrounded(bool onGround) = 0;
};
