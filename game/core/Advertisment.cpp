#include "game/core/Advertisment.h"

#include <map>
#include <string>

#include "engine/analytics/Analytics.h"
#include "game/core/AnalyticsEvents.h"

namespace {

// One app event: its name and exactly one parameter, the level number.
void Report(const char* name, int levelIndex) {
    eng::Analytics::Sink().LogEvent(name, {{Advertisment::ParamLevelIndex, levelIndex}});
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
