#include "game/core/Advertisment.h"

#include <map>
#include <string>

#include "engine/analytics/Analytics.h"
#include "game/core/AnalyticsEvents.h"

namespace {

// One app event: its name and exactly one parameter, the level number.
// One map for every report, made at start-up, so a death's report builds none mid-race.
std::map<std::string, int> gParameters{{Advertisment::ParamLevelIndex, 0}};

void Report(const char* name, int levelIndex) {
    gParameters.begin()->second = levelIndex;
    eng::Analytics::Sink().LogEvent(name, gParameters);
}

}  // namespace

void Advertisment::LevelStarted(int) {}

void Advertisment::LevelFailed(int number) {
    Report(EventLevelFailed, number);
    AnalyticsEvents::ClearDeadsLevelFailed();
}

void Advertisment::LevelComplete(int number) {
    Report(EventLevelComplete, number);
    AnalyticsEvents::ClearDeadsLevelFailed();
    AnalyticsEvents::ClearDeadsLevelComplete();
}

void Advertisment::PlayerDeadEvent(int levelNumber) {
    Report(EventPlayerDead, levelNumber);
    AnalyticsEvents::PlayerDead();
}

void Advertisment::ReviveSkip(int) {}

void Advertisment::ShowRateUs() {}

void Advertisment::ShowBanner() {}
