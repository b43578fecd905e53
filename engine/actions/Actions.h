#pragma once
// Every stock action in one include.
#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/ProgressActions.h"
