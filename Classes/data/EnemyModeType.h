#pragma once
// The thirteen drills and modes, then the sensitivity finder. The numbers are part of the stored per-mode keys, so they never change.
enum EnemyModeType : int {
    JiChu = 0,
    Fangshoufanji = 1,
    Yali = 2,
    Yidong = 3,
    Duilie = 4,
    Ganrao = 5,
    Zhangaiwu = 6,
    Saoche = 7,
    ZenMode = 8,
    Boss = 9,
    Sensivity = 10,
    SpeedBall = 11,
    Main = 12,
    // Short blocks at sensitivities around the current one, proposing the best (not a drill: no rank, no best).
    SensitivityFinder = 13,
};
