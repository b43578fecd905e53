/*
 * Other code reads the settings through the getters, which return members filled by
 * refreshGameInfos rather than asking the store each time. The remaining methods follow one rating
 * or share request from asking to return.
 */
#pragma once
// The advert configuration in force, and whether a requested rating or share
// happened, judged by the app leaving for the background and coming back.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "platform/RvGLDataUtil.h"
#include "util/Singleton.h"

class GameController : public eng::Ref, public Singleton<GameController> {
public:
    ~GameController() override;

    virtual int getAdShowTurn() const { return adShowTurn; }
    virtual bool getShowBannerForGame() const { return showBannerForGame; }

    // The three numbers and the three texts each share a type, so the compiler will not notice two
    // swapped arguments.
    void resetGameInfos(int fullpageTurn, int noFullpageTurn, int commentTurn, const std::string& bannerWeights,
                        const std::string& interstitialWeights, int bannerLaunchThreshold,
                        const std::string& videoWeights);
    // Needed after the store is changed directly; until then the getters return the older values.
    void refreshGameInfos();

    void shareSuccess();
    void commentSuccess();
    void readyForComment();
    void readyForShare(RvShareType type);
    void clearCountDatas();
    void gotoBackground();
    void backToForground();

    int getCommentTurn() const { return commentTurn; }
    const std::vector<int>& getBannerWeights() const { return bannerWeights; }
    const std::vector<int>& getInterstitialWeights() const { return interstitialWeights; }
    const std::vector<int>& getVideoWeights() const { return videoWeights; }
    int getCommentCount() const { return commentCount; }
    int getShareCount() const { return shareCount; }

private:
    GameController();
    friend class Singleton<GameController>;

    int commentTurn = 0;
    int adShowTurn = 0;
    bool showBannerForGame = false;
    std::vector<int> bannerWeights;
    std::vector<int> interstitialWeights;
    std::vector<int> videoWeights;
    // For both counters 0 means nothing was asked for, 1 that a request waits, and 2 or more
    // normally that the app has since left.
    int commentCount = 0;
    int shareCount = 0;
    // Clock count of the last move to the background, from which backToForground works out the
    // time away.
    int backgroundTime = 0;
};
