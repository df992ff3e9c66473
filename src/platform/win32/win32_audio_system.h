#pragma once

#include "platform/win32/win32_windows.h"
#include <dsound.h>

#include <memory>
#include <set>

#include "platform/audio_system.h"
#include "platform/win32/win32_com.h"
#include "platform/win32/win32_library.h"

namespace platform {

// DirectSound as the game's sound output, loaded at run time from dsound.dll:
// the system mixes the secondary buffers itself. Without the library, or
// without a sound device, open fails and the game stays silent.
class Win32AudioSystem final : public AudioSystem {
public:
    Win32AudioSystem() = default;
    ~Win32AudioSystem() override;
    Win32AudioSystem(const Win32AudioSystem&) = delete;
    Win32AudioSystem& operator=(const Win32AudioSystem&) = delete;

    bool open(WindowHandle window) override;
    // From now on no device opens: the game runs silent, as without a sound device.
    void silence() { silenced_ = true; }
    bool setPrimaryFormat(const AudioFormat& format) override;
    std::unique_ptr<AudioBuffer> createBuffer(const AudioFormat& format, std::uint32_t bytes,
                                              bool globalFocus) override;
    // DirectSound follows the window's focus by itself.
    void setForeground(bool) override {}
    void close() override;

    // What the buffers share with the system: the device stays alive while a
    // buffer made on it does, and closing silences them all.
    struct Output {
        Library library;
        ComPtr<IDirectSound> device;
        ComPtr<IDirectSoundBuffer> primary;
        std::set<IDirectSoundBuffer*> buffers;  // the live secondary buffers
        bool open = false;
    };

private:
    std::shared_ptr<Output> output_;
    bool silenced_ = false;
};

}  // namespace platform
