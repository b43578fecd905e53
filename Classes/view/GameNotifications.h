#pragma once
// The application-wide notification names, posted through the engine's
// notification centre. The texts are what observers subscribe to.
namespace GameNotification {

// The application went to the background (after the frame loop stopped) /
// came back (after it restarted). The game controller observes both.
inline constexpr const char* EnterBackground = "EVENT_ENTERBACKGROUND";
inline constexpr const char* EnterForeground = "EVENT_ENTERFOREGROUND";
// A share of type ForRole / ForGame succeeded.
inline constexpr const char* SharedForRoleSuccess = "EVENT_SHARED_FORROLE_SUCCESS";
inline constexpr const char* SharedForGameSuccess = "EVENT_SHARED_FORGAME_SUCCESS";
// A requested rating was judged done on the return to the foreground.
inline constexpr const char* CommentSuccess = "EVENT_COMMENT_SUCCESS";
// A rewarded video of the named type was watched, or failed.
inline constexpr const char* VideoCompletedForCoins = "EVENT_VIDEO_COMPLETED_FORCOINS";
inline constexpr const char* VideoCompletedForContinue = "EVENT_VIDEO_COMPLETED_FORCONTINUE";
inline constexpr const char* VideoCompletedForCharacter = "EVENT_VIDEO_COMPLETED_FORCHARACTER";
inline constexpr const char* VideoCompletedForUnlockGame = "EVENT_VIDEO_COMPLETED_FORUNLOCKGAME";
inline constexpr const char* VideoFailedGlobal = "EVENT_VIDEO_FAILED_GLOBAL";
// The grey waiting overlay is shown / goes.
inline constexpr const char* PauseMusic = "EVENT_PAUSE_MUSIC";
inline constexpr const char* ResumeMusic = "EVENT_RESUME_MUSIC";

}  // namespace GameNotification
