// The headless backend for a long run: the same virtual screen and clock,
// but sounds are only counted. The headless backend logs every sound, and
// over a million ticks that log alone would look like a leak.
#pragma once

#include <cstdint>

#include "platform/backend/forwarding_backend.h"
#include "platform/backend/headless/headless_backend.h"

namespace soak {

class SoakBackend final : public plat::ForwardingBackend<plat::HeadlessBackend> {
public:
    SoakBackend(int width, int height) : ForwardingBackend(width, height) {}

    void pushInput(plat::InputEvent event, std::uint32_t atTime) { inner().pushInput(std::move(event), atTime); }
    int presentCount() const { return inner().presentCount(); }
    std::uint64_t soundsPlayed() const { return soundsPlayed_; }

    bool playSound(const plat::PcmSound&) override {
        ++soundsPlayed_;
        return true;
    }
    void stopSound() override {}

private:
    std::uint64_t soundsPlayed_ = 0;
};

}  // namespace soak
