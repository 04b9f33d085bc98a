#pragma once
// The script class "TileSheetModel": a plain wrapper of a tile-sheet component model
// (JXModelComponentTileSheet: "Padding" and the numbered pairs "Tile Sheet N" / "Tile Size N",
// N = 1, 2, ...) with the functions texture, tileSize (index) and padding.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& tileSheetModelScriptClass();
// Installs the class on global (its realm entered); false when the engine failed.
bool installTileSheetModelClass(JSContext* cx, JS::Handle<JSObject*> global);
