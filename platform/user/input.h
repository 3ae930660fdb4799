// Turning the backend's input events into messages.
#pragma once

#include "platform/backend/backend.h"

namespace plat::user {

void HandleInput(const InputEvent& event);

void HandleKey(const InputEvent& event);
void HandleText(const InputEvent& event);
void HandleMouse(const InputEvent& event);
void ResetMouse();

// One byte per CP932 byte of UTF-8 text; nothing for text CP932 cannot hold.
std::string CharBytes(const std::string& utf8);

}  // namespace plat::user
