/*
 * Supplies default UI node names: with "New UI 1" taken, "New UI 2".
 */
#include "JXNodeUI.h"

std::string JXNodeUI::makeDefaultName() { return makeNumberedName(staticTypeId(), "New UI "); }
