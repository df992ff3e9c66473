/*
 * Drives DirectSound loaded from dsound.dll at run time: open makes the device, a priority
 * cooperative level and the primary buffer, and createBuffer makes secondary buffers as Buffer
 * objects. The system and each Buffer share one Output through a shared_ptr, so the device and
 * library live while any buffer does. close stops each registered buffer and clears open, after
 * which every Buffer operation returns Failed.
 */
#include "platform/win32/win32_audio_system.h"

#include "platform/audio_mixer.h"
#include "platform/win32/win32_handles.h"

namespace platform {
namespace {

using CreateFunction = HRESULT(WINAPI*)(LPCGUID, LPDIRECTSOUND*, LPUNKNOWN);

// Copies the format field by field; cbSize 0 says no extra bytes follow.
WAVEFORMATEX waveFormat(const AudioFormat& format) {
    WAVEFORMATEX wave{};
    wave.wFormatTag = format.formatTag;
    wave.nChannels = format.channels;
    wave.nSamplesPerSec = format.samplesPerSec;
    wave.nAvgBytesPerSec = format.avgBytesPerSec;
    wave.nBlockAlign = format.blockAlign;
    wave.wBitsPerSample = format.bitsPerSample;
    wave.cbSize = 0;
    return wave;
}

// BufferLost stays apart so a caller can restore the buffer; other failures become Failed, and any
// success code is Ok.
AudioResult resultOf(HRESULT result) {
    if (result == DSERR_BUFFERLOST) return AudioResult::BufferLost;
    return SUCCEEDED(result) ? AudioResult::Ok : AudioResult::Failed;
}

// One secondary buffer, every operation passed through while the output is
// open; afterwards it keeps still and refuses.
class Buffer final : public AudioBuffer {
public:
    Buffer(std::shared_ptr<Win32AudioSystem::Output> output, ComPtr<IDirectSoundBuffer> buffer)
        : output_(std::move(output)), buffer_(std::move(buffer)) {
        // Registered by raw pointer so close can stop it; the destructor removes it.
        output_->buffers.insert(buffer_.get());
    }

    ~Buffer() override {
        // Close already stopped the buffers of a closed output, so only an open one is stopped
        // here; removal happens either way.
        if (output_->open) buffer_->Stop();
        output_->buffers.erase(buffer_.get());
    }

    AudioResult lock(std::uint32_t offset, std::uint32_t bytes, bool entireBuffer, AudioRegions& out) override {
        if (!output_->open) return AudioResult::Failed;
        void* first = nullptr;
        void* second = nullptr;
        DWORD firstSize = 0;
        DWORD secondSize = 0;
        const HRESULT result = buffer_->Lock(offset, bytes, &first, &firstSize, &second, &secondSize,
                                             entireBuffer ? DSBLOCK_ENTIREBUFFER : 0);
        if (FAILED(result)) return resultOf(result);
        out.first = static_cast<std::uint8_t*>(first);
        out.firstSize = firstSize;
        // second is set when the region wraps past the end: 1000 bytes from offset 3500 of a
        // 4000-byte buffer gives 500 then 500.
        out.second = static_cast<std::uint8_t*>(second);
        out.secondSize = secondSize;
        return AudioResult::Ok;
    }

    AudioResult unlock(std::uint8_t* first, std::uint32_t firstSize, std::uint8_t* second,
                       std::uint32_t secondSize) override {
        if (!output_->open) return AudioResult::Failed;
        return resultOf(buffer_->Unlock(first, firstSize, second, secondSize));
    }

    AudioResult restore() override {
        if (!output_->open) return AudioResult::Failed;
        return resultOf(buffer_->Restore());
    }

    AudioResult play(bool looping) override {
        if (!output_->open) return AudioResult::Failed;
        return resultOf(buffer_->Play(0, 0, looping ? DSBPLAY_LOOPING : 0));
    }

    AudioResult stop() override {
        if (!output_->open) return AudioResult::Failed;
        return resultOf(buffer_->Stop());
    }

    AudioResult setPosition(std::uint32_t bytes) override {
        if (!output_->open) return AudioResult::Failed;
        return resultOf(buffer_->SetCurrentPosition(bytes));
    }

    AudioResult position(std::uint32_t& playCursor) override {
        if (!output_->open) return AudioResult::Failed;
        DWORD play = 0;
        const HRESULT result = buffer_->GetCurrentPosition(&play, nullptr);
        // playCursor changes only on success; the write cursor is not asked for.
        if (SUCCEEDED(result)) playCursor = play;
        return resultOf(result);
    }

private:
    std::shared_ptr<Win32AudioSystem::Output> output_;
    ComPtr<IDirectSoundBuffer> buffer_;
};

}  // namespace

Win32AudioSystem::~Win32AudioSystem() { close(); }

bool Win32AudioSystem::open(WindowHandle window) {
    // A second open closes the previous output first, whose buffers then refuse all calls.
    close();
    // A silenced system fails before loading the library, as without a sound device.
    if (silenced_) return false;
    auto output = std::make_shared<Output>();
    output->library.reset(LoadLibraryA("dsound.dll"));
    const auto create = libraryFunction<CreateFunction>(output->library, "DirectSoundCreate");
    // Each early false leaves output_ empty; the local Output's members are destroyed in reverse,
    // releasing the device before unloading the library.
    if (create == nullptr) return false;
    IDirectSound* device = nullptr;
    if (FAILED(create(nullptr, &device, nullptr)) || device == nullptr) return false;
    output->device.reset(device);
    if (FAILED(output->device->SetCooperativeLevel(toHwnd(window), DSSCL_PRIORITY))) return false;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    if (FAILED(output->device->CreateSoundBuffer(&desc, &primary, nullptr)) || primary == nullptr) return false;
    output->primary.reset(primary);
    // output_ is set only after every step succeeded.
    output->open = true;
    output_ = std::move(output);
    return true;
}

bool Win32AudioSystem::setPrimaryFormat(const AudioFormat& format) {
    if (!output_ || !output_->open) return false;
    const WAVEFORMATEX wave = waveFormat(format);
    return SUCCEEDED(output_->primary->SetFormat(&wave));
}

std::unique_ptr<AudioBuffer> Win32AudioSystem::createBuffer(const AudioFormat& format, std::uint32_t bytes,
                                                            bool globalFocus) {
    // Zero sizes and formats the mixer cannot play are refused before DirectSound sees them.
    if (!output_ || !output_->open || bytes == 0 || !AudioMixer::playable(format)) return nullptr;
    WAVEFORMATEX wave = waveFormat(format);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    // GETCURRENTPOSITION2 asks for the accurate play cursor; GLOBALFOCUS keeps the buffer heard
    // while another program has focus.
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | (globalFocus ? DSBCAPS_GLOBALFOCUS : 0);
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = &wave;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(output_->device->CreateSoundBuffer(&desc, &buffer, nullptr)) || buffer == nullptr) return nullptr;
    return std::make_unique<Buffer>(output_, ComPtr<IDirectSoundBuffer>(buffer));
}

void Win32AudioSystem::close() {
    if (!output_) return;
    // Buffers held elsewhere keep the Output alive after this, but refuse every call.
    for (IDirectSoundBuffer* buffer : output_->buffers) buffer->Stop();
    output_->open = false;
    output_.reset();
}

}  // namespace platform
