#pragma once
// Every stock action in one include.
#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "actions/ProgressActions.h"
