/*
 * Stores the opener as given; a later install replaces the earlier one.
 */
#include "JXScreenOpener.h"

namespace {
JXScreenOpener* installedOpener = nullptr;
}  // namespace

void JXScreenOpener::install(JXScreenOpener* opener) { installedOpener = opener; }

JXScreenOpener* JXScreenOpener::getInstalled() { return installedOpener; }
