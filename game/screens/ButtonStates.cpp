/*
 * Caches the button looks by back colour and hands out copies of them. Init has to run before
 * GetValue can find an entry; Reset empties the cache and also drops the DataUpdated listeners,
 * which must then subscribe again.
 */
#include "game/screens/ButtonStates.h"

#include <cmath>

void ButtonStates::Init() {
    for (const ButtonStatesData& data : ButtonsData::ButtonStatesDatas()) {
        // The first entry for a colour wins; later duplicates are logged and skipped.
        if (_datas.contains(data.ButtonStates)) {
            Log::Error(std::string("Ключ уже есть в дате ") + ToString(data.ButtonStates));
            continue;
        }
        ButtonStatesData cached = data;
        const Color c = cached.Tint;
        if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) ||
            !std::isfinite(c.a)) {
            Log::Error(std::string("ButtonsData: colour of ") + ToString(data.ButtonStates) +
                       " is not a number, white used");
            cached.Tint = Color(1, 1, 1, 1);
        }
        cached.Resolve();
        _datas.emplace(cached.ButtonStates, std::move(cached));
    }
    DataUpdated.Raise();
    _isInit = true;
}

void ButtonStates::Reset() {
    _datas.clear();
    _isInit = false;
    DataUpdated.Clear();
}

ButtonStatesData ButtonStates::GetValue(BackButtonState state) {
    auto it = _datas.find(state);
    if (it == _datas.end()) {
        Log::Error(std::string("Ключа нету в кеше ") + ToString(state));
        // An unknown colour yields default data after the error line.
        return {};
    }
    return it->second;
}
