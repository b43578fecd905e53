#pragma once
// Key and default of one stored user entry.
#include <string>

struct DataModel {
    std::string key;
    int defaultValue = 0;

    DataModel() = default;
    DataModel(std::string k, int def) : key(std::move(k)), defaultValue(def) {}
};
