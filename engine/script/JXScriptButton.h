#pragma once
// The script class "Button": the script view of a button widget on a UI screen (JXPObjectButton,
// every button kind), which makes its wrapper when it is made. Scripts press it, move, turn,
// scale, fade and hide it, and give it a click handler ("onClick", write-only). Positions are in
// model units (node points / 50), rotations in degrees, opacity an integer 0..255, scale unscaled.
// Several functions answer quietly once the widget is gone (listed per function).
#include "JXScriptClass.h"

#include <js/TypeDecls.h>

JXScriptClass& ButtonScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installButtonClass(JSContext* cx, JS::Handle<JSObject*> global);

// "setVisible" of "Button" and "Image": the widget's visible flag. An argument count other than
// 1 stops the script silently; not a boolean: "expecting boolean argument"; nothing once the
// widget is gone.
bool scriptWidgetSetVisible(JSContext* cx, unsigned argc, JS::Value* vp);
inline constexpr JXScriptFunctionDescription kScriptWidgetSetVisibleDescription{
    "setVisible", "visible", "visible: boolean (another number of arguments ends the running script)", ""};
