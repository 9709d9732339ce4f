#pragma once
// The cache of button back sprites by colour, filled once at start-up from ButtonsData.
#include <map>

#include "game/screens/ButtonsData.h"

class ButtonStates {
public:
    /// Caches every colour of ButtonsData (the first of duplicates), then raises DataUpdated.
    static void Init();
    static void Reset();
    /// The cached record of a colour; an empty one (Grey, no sprite) and an error line
    /// when the colour is not cached.
    static ButtonStatesData GetValue(BackButtonState state);
    static bool IsInit() { return _isInit; }

    static inline Event<> DataUpdated;

private:
    static inline std::map<BackButtonState, ButtonStatesData> _datas;
    static inline bool _isInit = false;
};
