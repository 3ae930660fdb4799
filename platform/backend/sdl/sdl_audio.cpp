#include "platform/backend/sdl/sdl_audio.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "platform/backend/sdl/quiet_alsa.h"

namespace plat::sdl {

std::optional<std::vector<std::uint8_t>> ConvertForDevice(const PcmSound& sound, const SDL_AudioSpec& device) {
    if (sound.bitsPerSample != 8 && sound.bitsPerSample != 16) return std::nullopt;
    SDL_AudioCVT cvt;
    const SDL_AudioFormat from = sound.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, from, Uint8(sound.channels), sound.sampleRate, device.format, device.channels,
                          device.freq) < 0)
        return std::nullopt;
    // SDL converts in place, so the buffer needs room for the largest stage: 1000 bytes with a
    // len_mult of 4 take 4000, cut to len_cvt at the end.
    std::vector<std::uint8_t> buffer(sound.samples.size() * std::size_t(cvt.len_mult));
    std::memcpy(buffer.data(), sound.samples.data(), sound.samples.size());
    if (!cvt.needed) return buffer;
    cvt.buf = buffer.data();
    cvt.len = int(sound.samples.size());
    if (SDL_ConvertAudio(&cvt) < 0) return std::nullopt;
    buffer.resize(std::size_t(cvt.len_cvt));
    return buffer;
}

SdlAudio::~SdlAudio() {
    close();
    finishClosing();
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open() {
    if (device_) return true;
    if (failed_) return false;
    // SDL's devices are not to be opened and closed at once. A close takes
    // two buffers; a sound server slow to let go costs this sound, not the
    // program a tick.
    if (!closedWithin(kCloseWait)) return false;
    failed_ = true;
    if (!initialised_) {
        SilenceAlsaReports();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
        initialised_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // A sound server wakes for every buffer while a sound plays: at 256
    // frames that cost it more than the crab battle costs us. At 512 (12 ms
    // at 44.1 kHz) a sound that cuts off another starts at most that late,
    // and an end on SIGTERM, which waits for two of them to drain, stays quick.
    want.samples = 512;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device_) return false;
    if (got.format != spec_.format || got.channels != spec_.channels || got.freq != spec_.freq) converted_.clear();
    spec_ = got;
    failed_ = false;
    SDL_PauseAudioDevice(device_, 0);  // SDL opens it paused
    return true;
}

void SdlAudio::close() {
    if (!device_) return;
    SDL_ClearQueuedAudio(device_);
    SDL_PauseAudioDevice(device_, 1);
    finishClosing();
    try {
        closing_ = std::async(std::launch::async, [device = device_] { SDL_CloseAudioDevice(device); });
    } catch (const std::system_error&) {
        SDL_CloseAudioDevice(device_);  // no thread to spare: wait here
    }
    device_ = 0;
}

void SdlAudio::finishClosing() {
    if (closing_.valid()) closing_.get();
}

bool SdlAudio::closedWithin(std::chrono::milliseconds wait) {
    if (closing_.valid() && closing_.wait_for(wait) != std::future_status::ready) return false;
    finishClosing();
    return true;
}

bool SdlAudio::closing() const {
    return closing_.valid() && closing_.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready;
}

const std::vector<std::uint8_t>* SdlAudio::convertedFor(const PcmSound& sound) {
    const auto same = [&](const Converted& c) {
        return c.channels == sound.channels && c.bitsPerSample == sound.bitsPerSample &&
               c.sampleRate == sound.sampleRate &&
               std::equal(c.source.begin(), c.source.end(), sound.samples.begin(), sound.samples.end());
    };
    if (const auto kept = std::find_if(converted_.begin(), converted_.end(), same); kept != converted_.end()) {
        std::rotate(converted_.begin(), kept, kept + 1);
        return &converted_.front().samples;
    }
    auto samples = ConvertForDevice(sound, spec_);
    if (!samples) return nullptr;
    ++conversions_;
    if (converted_.size() == kKeptSounds) converted_.pop_back();
    converted_.insert(converted_.begin(), Converted{sound.channels,
                                                    sound.bitsPerSample,
                                                    sound.sampleRate,
                                                    {sound.samples.begin(), sound.samples.end()},
                                                    std::move(*samples)});
    return &converted_.front().samples;
}

bool SdlAudio::play(const PcmSound& sound) {
    if (!open()) return false;
    const std::vector<std::uint8_t>* samples = convertedFor(sound);
    if (!samples) return false;
    SDL_ClearQueuedAudio(device_);
    return SDL_QueueAudio(device_, samples->data(), Uint32(samples->size())) == 0;
}

void SdlAudio::stop() {
    if (device_) SDL_ClearQueuedAudio(device_);
}

void SdlAudio::settle() {
    if (device_ && SDL_GetQueuedAudioSize(device_) == 0) close();
}

SdlAudio::State SdlAudio::state() const { return device_ ? State::Playing : State::Closed; }

std::uint32_t SdlAudio::queuedBytes() const { return device_ ? SDL_GetQueuedAudioSize(device_) : 0; }

}  // namespace plat::sdl
