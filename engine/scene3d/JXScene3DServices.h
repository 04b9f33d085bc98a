#pragma once
// Hands the UI screens, their widget factory and the UI screen stack (which sit below the 3D
// scene runtime) the root scene, the 3D game screen and the camera, sun and asset entities they
// make and drive, through JXScene3DAccess. The program calls install once at start-up, before any
// screen is made; every test and benchmark program does the same. Main thread only.
class JXScene3DServices {
public:
    // Installing again replaces what was installed with the same.
    static void install();
};
