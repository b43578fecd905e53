// Singleton<T>: instances enter one list as they are made, and one reset drops
// them newest first and leaves none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/DataFixture.h"
#include "boot/GameState.h"
#include "engine/base/Ref.h"
#include "scene/games/GameData.h"
#include "util/Singleton.h"

namespace {

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}
// Every instance gets a new number, so "a new object" does not rest on addresses.
int nextSerial() {
    static int serial = 0;
    return ++serial;
}

struct Logged {
    explicit Logged(std::string n) : name(std::move(n)), serial(nextSerial()) { journal().push_back("+" + name); }
    ~Logged() { journal().push_back("-" + name); }
    std::string name;
    int serial;
};

class Store : public Singleton<Store>, public Logged {
    Store() : Logged("store") {}
    friend class Singleton<Store>;
};

class Settings : public Singleton<Settings>, public Logged {
    Settings() : Logged("settings") {}
    friend class Singleton<Settings>;
};

class Language : public Singleton<Language>, public Logged {
    Language() : Logged("language") {}
    friend class Singleton<Language>;
};

// Made on the first use of Screens, which reaches it while being built.
class Screens : public Singleton<Screens>, public Logged {
    Screens() : Logged("screens") { Language::getInstance(); }
    friend class Singleton<Screens>;
};

// Reaches a singleton made after it from its destructor.
class Sound : public Singleton<Sound>, public Logged {
    Sound() : Logged("sound") {}
    ~Sound() { Settings::getInstance(); }
    friend class Singleton<Sound>;
};

// Ref-counted: a scene may still hold it after the reset.
class Bridge : public eng::Ref, public Singleton<Bridge>, public Logged {
    Bridge() : Logged("bridge") {}
    friend class Singleton<Bridge>;
};

class Backend : public Singleton<Backend, SingletonLife::Process>, public Logged {
    Backend() : Logged("backend") {}
    friend class Singleton<Backend, SingletonLife::Process>;
};

// Its first-use step already finds the instance.
class Upgraded : public Singleton<Upgraded>, public Logged {
    Upgraded() : Logged("upgraded") {}
    void onCreated() { foundItself = getInstance() == this; }
    friend class Singleton<Upgraded>;

public:
    bool foundItself = false;
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        singletons::resetAll();
        journal().clear();
    }
    void TearDown() override { singletons::resetAll(); }
};

TEST_F(SingletonTest, ResetAllDropsNewestFirstAndLeavesNone) {
    Store::getInstance();
    Settings::getInstance();
    Screens::getInstance();
    ASSERT_EQ(singletons::liveCount(), 4u);
    const int storeSerial = Store::getInstance()->serial;
    journal().clear();

    singletons::resetAll();
    // Screens was built around the language, so it goes first.
    EXPECT_EQ(journal(), (std::vector<std::string>{"-screens", "-language", "-settings", "-store"}));
    EXPECT_EQ(singletons::liveCount(), 0u);

    journal().clear();
    EXPECT_NE(Store::getInstance()->serial, storeSerial);
    EXPECT_EQ(journal(), std::vector<std::string>{"+store"});
    EXPECT_EQ(singletons::liveCount(), 1u);
}

TEST_F(SingletonTest, OneADestructorMakesAgainIsDroppedToo) {
    Sound::getInstance();
    Settings::getInstance();
    journal().clear();

    singletons::resetAll();
    // Sound's destructor makes the settings again before its own members go.
    EXPECT_EQ(journal(), (std::vector<std::string>{"-settings", "+settings", "-sound", "-settings"}));
    EXPECT_EQ(singletons::liveCount(), 0u);
}

TEST_F(SingletonTest, DroppedOnItsOwnItLeavesTheList) {
    Store::getInstance();
    Settings::getInstance();
    Settings::destroyInstance();
    Settings::destroyInstance();
    EXPECT_EQ(singletons::liveCount(), 1u);
    journal().clear();

    singletons::resetAll();
    EXPECT_EQ(journal(), std::vector<std::string>{"-store"});
}

TEST_F(SingletonTest, AHeldRefCountedInstanceLivesUntilItsHolderLetsGo) {
    eng::RefPtr<Bridge> held(Bridge::getInstance());
    const int heldSerial = held->serial;
    journal().clear();

    singletons::resetAll();
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(singletons::liveCount(), 0u);
    EXPECT_NE(Bridge::getInstance()->serial, heldSerial);
    journal().clear();

    held.reset();
    EXPECT_EQ(journal(), std::vector<std::string>{"-bridge"});
}

TEST_F(SingletonTest, AProcessLongInstanceOutlivesTheReset) {
    const int serial = Backend::getInstance()->serial;
    EXPECT_EQ(singletons::liveCount(), 0u);
    singletons::resetAll();
    EXPECT_EQ(Backend::getInstance()->serial, serial);
}

TEST_F(SingletonTest, FirstUseStepFindsThePublishedInstance) {
    EXPECT_TRUE(Upgraded::getInstance()->foundItself);
    EXPECT_EQ(singletons::liveCount(), 1u);
}

}  // namespace

// The game's reset reaches a singleton that no list names, and the game's own.
using datatest::DataTest;

TEST_F(DataTest, ResetGameStateDropsEverySingleton) {
    Store::getInstance();
    const int storeSerial = Store::getInstance()->serial;
    GameData::getInstance()->score = 5;
    journal().clear();

    resetGameState();
    EXPECT_EQ(journal(), std::vector<std::string>{"-store"});
    EXPECT_EQ(singletons::liveCount(), 0u);
    EXPECT_NE(Store::getInstance()->serial, storeSerial);
    EXPECT_EQ(GameData::getInstance()->score, 1800);
    Store::destroyInstance();
}
