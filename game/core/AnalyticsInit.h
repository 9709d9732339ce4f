#pragma once
// Starts the analytics sink: the first step of the game scene's start-up.
class AnalyticsInit {
public:
    /// An initialised sink is told the app was activated; otherwise it is initialised
    /// and told so when its initialisation completes.
    static void Init();
};
