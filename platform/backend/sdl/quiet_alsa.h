// alsa-lib reports a missing sound card on standard error by itself, eight
// lines at every start. Sound is optional for the saver (no device: no sound,
// nothing else changes), so those reports are turned off before SDL opens audio.
#pragma once

namespace plat::sdl {

void SilenceAlsaReports();

}  // namespace plat::sdl
