/*
 * Holds one raw pointer with no default behind it, so callers of getInstalled must handle null.
 */
#include "JXLoadingFinisher.h"

namespace {
JXLoadingFinisher* installedFinisher = nullptr;
}  // namespace

void JXLoadingFinisher::install(JXLoadingFinisher* finisher) { installedFinisher = finisher; }

JXLoadingFinisher* JXLoadingFinisher::getInstalled() { return installedFinisher; }
