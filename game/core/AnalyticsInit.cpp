/*
 * Activates the app on an already initialised sink; otherwise initialises the sink first and
 * activates from its completion callback.
 */
#include "game/core/AnalyticsInit.h"

#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"

void AnalyticsInit::Init() {
    eng::IAnalyticsSink& sink = eng::Analytics::Sink();
    if (sink.IsInitialized()) {
        sink.ActivateApp();
        return;
    }
    eng::Log::Info("FB INIT AWAKE");
    sink.Initialize([] { eng::Analytics::Sink().ActivateApp(); });
}
