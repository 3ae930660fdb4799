// State that the layer's own windows (dialogs, controls, the help window)
// keep beside the window table: made when the window is created, dropped
// when it gets WM_DESTROY.
#pragma once

#include <map>
#include <memory>

#include "platform/types.h"

namespace plat::dialogs {

template <class State>
class ControlStore {
public:
    State* find(HWND window) const {
        auto it = states_.find(window.value);
        return it == states_.end() ? nullptr : it->second.get();
    }
    State& make(HWND window) {
        auto& slot = states_[window.value];
        slot = std::make_unique<State>();
        return *slot;
    }
    void drop(HWND window) { states_.erase(window.value); }

private:
    std::map<WORD, std::unique_ptr<State>> states_;
};

}  // namespace plat::dialogs
