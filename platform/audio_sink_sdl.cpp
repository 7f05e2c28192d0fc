// The SDL outputs: the audio sink on an SDL audio device of the system's default output, and the
// two wave outputs on sinks of their own.
#include "platform/audio_rate.h"
#include "platform/audio_sink.h"
#include "platform/clock.h"
#include "platform/platform_sdl.h"
#include "platform/pulled_wave_out.h"

#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>

namespace quarnex {

namespace {

// Frames per SDL audio device buffer (46 ms at 44100 Hz): at least two periods of the sound
// servers' default quantum (PipeWire: 1024 frames at 48 kHz), so a late wake-up of our thread
// or the server's does not run the device dry and crackle.
constexpr int kSdlDeviceBufferFrames = 2048;

// An SDL audio device on the system's default output; SDL's audio subsystem is started by
// open and stopped by close. Converts to whatever the device takes.
class SdlAudioSink final : public AudioSink {
public:
    ~SdlAudioSink() override;
    bool open(int channels, Fill fill, std::string& error) override;
    void pause(bool paused) override;
    bool lost() override;
    void close() override;

private:
    static void callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    Fill fill_;
};

// SDL's audio subsystem is started, stopped and its devices opened and closed from the main
// thread and from the outputs' own threads (when a device is lost): one at a time.
std::mutex& sdlAudioMutex()
{
    static std::mutex mutex;
    return mutex;
}

// "the default output device "NAME" (DRIVER)", as far as SDL can tell.
std::string defaultDeviceName()
{
    std::string text = "the default output device";
    char* name = nullptr;
    SDL_AudioSpec spec;
    if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0 && name != nullptr) {
        text += " \"";
        text += name;
        text += '"';
        SDL_free(name);
    }
    if (const char* driver = SDL_GetCurrentAudioDriver())
        text += std::string(" (") + driver + ")";
    return text;
}

}  // namespace

SdlAudioSink::~SdlAudioSink()
{
    close();
}

bool SdlAudioSink::open(int channels, Fill fill, std::string& error)
{
    std::lock_guard lock(sdlAudioMutex());
    if (device_ != 0)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        const char* named = SDL_getenv("SDL_AUDIODRIVER");
        error = std::string("no audio driver") +
                (named != nullptr ? std::string(" (SDL_AUDIODRIVER=") + named + ")" : std::string()) + ": " +
                SDL_GetError();
        return false;
    }
    fill_ = std::move(fill);
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = kSdlDeviceBufferFrames;
    want.callback = &SdlAudioSink::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error = "cannot open " + defaultDeviceName() + ": " + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        fill_ = nullptr;
        return false;
    }
    return true;
}

void SdlAudioSink::pause(bool paused)
{
    if (device_ != 0)
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

bool SdlAudioSink::lost()
{
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

void SdlAudioSink::close()
{
    std::lock_guard lock(sdlAudioMutex());
    if (device_ == 0)
        return;
    // Returns once a running callback has finished.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    fill_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::callback(void* self, uint8_t* stream, int bytes)
{
    auto& sink = *static_cast<SdlAudioSink*>(self);
    sink.fill_(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t));
}

std::unique_ptr<QueuedWaveOut> createSdlQueuedWaveOut(std::string_view streamName)
{
    return createPulledQueuedWaveOut(std::make_unique<SdlAudioSink>(), streamName);
}

std::unique_ptr<LoopingWaveOut> createSdlLoopingWaveOut(std::string_view streamName)
{
    // The system clock keeps no state of its own: one serves every output.
    static SystemClock clock;
    return createPulledLoopingWaveOut(std::make_unique<SdlAudioSink>(), clock, streamName);
}

}  // namespace quarnex
