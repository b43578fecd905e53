#pragma once
// Key and defaults of one stored helper entry; made with either an int or a text default.
#include <string>

struct GameModel {
    std::string key;
    int defaultInt = 0;
    std::string defaultString;

    GameModel() = default;
    GameModel(std::string k, int def) : key(std::move(k)), defaultInt(def) {}
    GameModel(std::string k, std::string def) : key(std::move(k)), defaultString(std::move(def)) {}
};
