#pragma once
// The product's version, as the log header and the run log give it; a build may set it.
#ifndef VEYRANT_VERSION
#define VEYRANT_VERSION "0.1.0"
#endif
