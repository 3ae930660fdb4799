// A headless backend that saves a picture of its screen when the first input
// event comes out of it: the frame the saver showed just before it woke.
#pragma once

#include <string>

#include "platform/backend/forwarding_backend.h"
#include "platform/backend/headless/headless_backend.h"

namespace capture {

class CaptureBackend final : public plat::ForwardingBackend<plat::HeadlessBackend> {
public:
    CaptureBackend(int width, int height, std::string pngPath);

    // Scripted input for the saver, as on the headless backend.
    void pushInput(plat::InputEvent event, std::uint32_t atTime) { inner().pushInput(std::move(event), atTime); }
    enum class Shot { NotTaken, Written, Failed };
    Shot shot() const { return shot_; }

    std::optional<plat::InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override;

private:
    std::string pngPath_;
    Shot shot_ = Shot::NotTaken;
};

}  // namespace capture
