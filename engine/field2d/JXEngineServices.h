#pragma once
// Connects the seams (engine/seams/) that are installed at start-up to the classes that implement
// them: the 2D field's, the 3D scene runtime's, the 3D physics' and the script layer's. It sits in
// the top folder of the build order, the only one that sees them all. The program calls install
// once at start-up, before any screen is made; every test and benchmark program does the same.
// Main thread only.
class JXEngineServices {
public:
    // Installing again replaces what was installed with the same.
    static void install();
};
