#pragma once
// The services of the application around the game: one operation per Java
// method of the Android side. Each returns false when the call could not be made.
#include <string>

class Host {
public:
    virtual ~Host() = default;
    virtual bool handlerMsg(int code) = 0;
    virtual bool evaluate() = 0;
    virtual bool onHomeReady() = 0;
    virtual bool event(const std::string& name) = 0;
    virtual bool share(const std::string& text, const std::string& imagePath, int flag, int target) = 0;
    virtual bool reportScore(int score) = 0;
    virtual bool reportScore(const std::string& boardId, int value) = 0;
    virtual bool showappInStore(const std::string& app) = 0;
};
