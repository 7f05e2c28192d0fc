// The SID audio stream: two buffers of 8 frames on a queued wave output, each rendered
// again from within the device's done notice, and the device side of play, resume, stop.
#include "sid/sid.h"

namespace quarnex {

SidPlayer::SidPlayer(QueuedWaveOut& device, ErrorBox errorBox)
    : device_(device), errorBox_(std::move(errorBox)), emulator_(std::make_unique<SidEmulator>())
{
}

SidPlayer::~SidPlayer()
{
    // The device's done callback holds this object's address, so the stream must be closed before
    // the members go.
    sidStop();
}

void SidPlayer::sidPlay(const uint8_t* image, size_t size, int song)
{
    SidEmulator& emulator = *emulator_;
    emulator.resetEmulator(kAudioRate);
    emulator.loadPsid(image, size);
    emulator.initTune(uint8_t(song));

    // Cleared before open, since bufferDone drops each notice while the flag is set and the
    // buffers would then not be refilled.
    stopping_.store(false, std::memory_order_release);
    const int opened = device_.open([this](WaveHeader& header) { bufferDone(header); });
    // A stream that waits for a device plays what is queued once one appears.
    open_ = opened == kWaveOk || opened == kWaveWaitingForDevice;
    // Paused before anything is queued, so the tune is held until sidResume.
    if (open_)
        device_.pause();
    if (opened != kWaveOk)
        showError(opened);
    // The device hands back only a header, so its user pointer leads bufferDone to the record
    // naming the handler.
    for (int buffer = 0; buffer < 2; ++buffer) {
        records_[buffer] = HandlerRecord{};
        headers_[buffer].user = &records_[buffer];
    }
    renderBuffer(buffers_[0]);
    renderBuffer(buffers_[1]);
    prepareHeader(0);
    prepareHeader(1);
    queueHeader(0, &SidPlayer::refillBuffer, 0);
    queueHeader(1, &SidPlayer::refillBuffer, 0);
}

void SidPlayer::sidResume()
{
    if (open_)
        device_.restart();
}

void SidPlayer::sidStop()
{
    if (!open_)
        return;
    stopping_.store(true, std::memory_order_release);
    {
        // Taking the lock waits for a refill that is running now.
        std::lock_guard lock(refillLock_);
        // A notice that passed the stopping check before the flag was set finds no handler here
        // and queues nothing more.
        records_[0] = HandlerRecord{};
        records_[1] = HandlerRecord{};
    }
    // The lock is released by now, so a done notice that reset waits for could still take it and
    // finish.
    device_.reset();
    device_.close();
    open_ = false;
}

void SidPlayer::renderBuffer(int16_t* buffer)
{
    for (int frame = 0; frame < kFramesPerBuffer; ++frame)
        emulator_->renderFrame(buffer + frame * SidEmulator::kFrameSamples,
                               SidEmulator::kFrameSamples);
}

void SidPlayer::prepareHeader(int buffer)
{
    headers_[buffer].samples = buffers_[buffer];
    headers_[buffer].sampleCount = kBufferSamples;
}

void SidPlayer::queueHeader(int buffer, void (SidPlayer::*handler)(WaveHeader&, uintptr_t),
                            uintptr_t user)
{
    if (!open_)
        return;
    // Written before the header is queued, because the done notice reads it.
    records_[buffer] = HandlerRecord{handler, user};
    const int result = device_.write(headers_[buffer]);
    if (result != kWaveOk)
        showError(result);
}

void SidPlayer::bufferDone(WaveHeader& header)
{
    if (stopping_.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(refillLock_);
    const HandlerRecord& record = *static_cast<HandlerRecord*>(header.user);
    if (record.handler)
        (this->*record.handler)(header, record.user);
}

void SidPlayer::refillBuffer(WaveHeader& header, uintptr_t user)
{
    // Only two headers are ever queued, so the address alone gives the buffer's index.
    const int buffer = &header == &headers_[0] ? 0 : 1;
    const HandlerRecord record = records_[buffer];
    renderBuffer(buffers_[buffer]);
    prepareHeader(buffer);
    // Queuing with the same handler keeps the stream going: each done notice renders and queues
    // its own buffer until sidStop.
    queueHeader(buffer, record.handler, user);
}

void SidPlayer::showError(int code)
{
    errorBox_(waveErrorText(code));
}

}  // namespace quarnex
