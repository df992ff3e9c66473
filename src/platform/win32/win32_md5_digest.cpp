#include "platform/win32/win32_windows.h"
#include <bcrypt.h>

#include "platform/md5_digest.h"

namespace platform {

// The system's own MD5. It cannot fail on a working system; if it does, the
// digest stays zero and no stored table or recording will match it.
struct Md5::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool failed = false;

    ~State() {
        if (hash != nullptr) BCryptDestroyHash(hash);
        if (algorithm != nullptr) BCryptCloseAlgorithmProvider(algorithm, 0);
    }
};

Md5::Md5() : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.failed = BCryptOpenAlgorithmProvider(&s.algorithm, BCRYPT_MD5_ALGORITHM, nullptr, 0) < 0 ||
               BCryptCreateHash(s.algorithm, &s.hash, nullptr, 0, nullptr, 0, 0) < 0;
}

Md5::~Md5() = default;

void Md5::update(const void* data, std::size_t size) {
    State& s = *state_;
    auto* bytes = static_cast<PUCHAR>(const_cast<void*>(data));
    // BCryptHashData takes at most 4 GiB at a time.
    while (!s.failed && size > 0) {
        const ULONG piece = size > 0x40000000u ? 0x40000000u : static_cast<ULONG>(size);
        s.failed = BCryptHashData(s.hash, bytes, piece, 0) < 0;
        bytes += piece;
        size -= piece;
    }
}

Md5Digest Md5::finish() {
    Md5Digest digest{};
    State& s = *state_;
    if (s.failed || BCryptFinishHash(s.hash, digest.data(), static_cast<ULONG>(digest.size()), 0) < 0) return Md5Digest{};
    s.failed = true;
    return digest;
}

}  // namespace platform
