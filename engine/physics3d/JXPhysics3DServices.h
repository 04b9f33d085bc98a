#pragma once
// Hands the behaviour components and the 3D scene runtime (which sit below the 3D physics) the
// parts of the physics they use: the factory's makers of the 3D physics and collision
// components, and the 3D screen's access to its world, its joint entities and the components
// it hands the world. The program calls install once at start-up, before any 3D screen is
// made; every test and benchmark program does the same. Main thread only.
class JXPhysics3DServices {
public:
    // Installing again replaces what was installed with the same.
    static void install();
};
