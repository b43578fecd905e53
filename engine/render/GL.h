#pragma once
// The one place GL is included from; only render/ and the GL views use it.
#include <epoxy/gl.h>
