#pragma once
// The one place GL is included from; only render/ makes GL calls (the views
// reach their framebuffers through ViewTarget.h).
#include <epoxy/gl.h>
