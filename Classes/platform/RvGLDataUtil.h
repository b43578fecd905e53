#pragma once
// Which rewarded video or share is pending, so the host's answer can be routed.
#include "engine/base/Ref.h"
#include "util/Singleton.h"

// Fixed to int: the host may answer with a number outside the table, which must stay readable.
enum RvVideoType : int { ForContinue = 0, ForCoins = 1, ForCharacter = 2, ForUnlockGame = 3 };
enum RvShareType { NoShare = 0, ForRole = 1, ForGame = 2 };
// Ad sources of the host's networks, chosen by weight lists.
enum RvADType { RvADType0 = 0, RvADType1 = 1, RvADType2 = 2 };
enum RvADTypeForVideo { RvADTypeForVideo0 = 0, RvADTypeForVideo1 = 1, RvADTypeForVideo2 = 2 };

class RvGLDataUtil : public eng::Ref, public Singleton<RvGLDataUtil> {
public:

    virtual RvVideoType getVideoType() const { return videoType; }
    virtual void setVideoType(RvVideoType type) { videoType = type; }
    virtual RvShareType getShareType() const { return shareType; }
    virtual void setShareType(RvShareType type) { shareType = type; }

private:
    RvGLDataUtil() = default;
    friend class Singleton<RvGLDataUtil>;
    RvVideoType videoType = ForContinue;
    RvShareType shareType = NoShare;
};
