#pragma once
// The resource folders of a style and a language.
#include <string>
#include <vector>

// The folders names are looked up in: the style first, the language last.
std::vector<std::string> gameSearchPaths(bool night, bool chinese);

// Looks names up in those folders from now on; cached lookups and pictures
// from the old order are dropped, or they would keep the old style's pictures.
void applySearchPaths(bool night, bool chinese);
