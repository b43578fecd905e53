#pragma once
// The game's one door to the host application: adverts with their pacing,
// rating prompts, sharing, leaderboards, analytics and quitting, and the
// host's answers.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "platform/Host.h"
#include "platform/RvGLDataUtil.h"
#include "util/Singleton.h"

class PlatformUtil : public eng::Ref, public Singleton<PlatformUtil> {
public:

    // The services behind the bridge; the default is the JNI host on
    // Android and the desktop host elsewhere.
    void setHost(std::unique_ptr<Host> host);
    Host* getHost() const { return host.get(); }

    virtual bool getShowingBanner() const { return showingBanner; }
    virtual void setShowingBanner(bool showing) { showingBanner = showing; }

    // Remote configuration: at most three requests a day, once per launch.
    void readyGetSeverData();
    void getSeverData();
    bool isServerDataRequested() const { return serverDataRequested; }

    void readyShowBanner();
    bool showBanner(RvADType type);
    void readyRemoveBanner();
    bool removeBanner();
    void checkRecoverBanner();
    int getBannerAdIndex() const { return bannerAdIndex; }

    bool checkFullpageAD();
    bool readyShowInterstitial();
    bool showInterstitial(int type);
    void onInterstitialFinished();

    void readyShowVideoAD(RvVideoType type);
    bool showVideoAD();
    void videoADFinished();
    void videoADSkipped();
    void videoADFailed();

    // Counts a rating check and asks on every seventh; true when it asked.
    bool checkEvaluate();
    // The same for a check already counted (stored with a run's result): asks when `count` is due.
    bool askForEvaluateIfDue(int count);
    bool askForEvaluate();
    bool evaluate();
    bool onHomeReady();
    bool quitGame();
    bool gotoAlbum();
    bool showLeaderBoard(int n);

    bool eventNew(const std::string& name);
    bool reportScore(long long score);
    bool reportScore(const std::string& boardId, long long value);
    bool showapp(const std::string& app);

    bool share(const std::string& text, const std::string& imagePath, bool flag, int target);
    // The running scene as "capture.jpg" in the writable folder; its full path ("" on failure).
    std::string captrueRunningScene();
    void shareWithFilepath(const std::string& text, const std::string& file);

    // A house promotion offered by the host; shown from the second launch on.
    void showadLayer(const std::string& imageUrl, const std::string& imageName, const std::string& app,
                     bool tapToOpen);
    using PromotionRequester = std::function<void(const std::string& imageUrl, const std::string& imageName,
                                                  const std::string& app, bool tapToOpen)>;
    // The house promotion's picture request (connected by the promotion component).
    static void setPromotionRequester(PromotionRequester requester);

    static bool isValidPercentStr(const std::string& text);
    // Ad sources 0..2; a weight text holds at most one weight for each.
    static constexpr int kAdSources = 3;
    static constexpr int kMaxAdWeightTotal = 100;
    // Empty when the weight text can be stored: digits and commas, at most
    // kAdSources weights, none left empty, adding up to kMaxAdWeightTotal at
    // most (the empty text is no weight at all: source 0). Otherwise why not.
    static std::string adWeightsProblem(const std::string& text);
    // Draws an ad source 0..2 from a weight list, in one step; weights past
    // the third are not sources.
    static int drawAdSource(const std::vector<int>& weights);

    // Nothing to do on this platform.
    void takePhoto() {}
    void shakePhone() {}
    void event(int) {}
    void event(const std::string&) {}
    void showToast(const std::string&) {}
    void showNativeDialog(const std::string&, const std::string&) {}
    bool isIOS() const { return false; }
    bool isIphone() const { return false; }
    bool isIpad() const { return false; }
    bool checkHideBannerForFullpageAD() { return false; }

private:
    PlatformUtil();
    friend class Singleton<PlatformUtil>;

    bool serverDataRequested = false;
    int bannerAdIndex = -1;
    bool showingBanner = false;
    bool bannerToRecover = false;
    std::unique_ptr<Host> host;
};
