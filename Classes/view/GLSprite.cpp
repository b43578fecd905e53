#include "view/GLSprite.h"

using namespace eng;

GLSPrite* GLSPrite::create(const std::string& fileName) {
    // A missing picture gives an empty sprite (the engine logs it), as for plain sprites.
    return eng::createAutoreleased<GLSPrite>([&](GLSPrite* s) { return s->initWithFile(fileName) || s->init(); });
}

Size GLSPrite::getFactSize() const {
    const Size& c = getContentSize();
    return Size(getScaleX() * scaleFactorX * c.width, getScaleY() * scaleFactorY * c.height);
}

Vec2 GLSPrite::getWorldPosition() const {
    Node* parent = getParent();
    return parent ? parent->convertToWorldSpace(getPosition()) : getPosition();
}
