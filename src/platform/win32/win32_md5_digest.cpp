#include "platform/win32/win32_windows.h"
#include <bcrypt.h>

#include <memory>

#include "platform/md5_digest.h"

namespace platform {
namespace {

struct AlgorithmClose {
    void operator()(BCRYPT_ALG_HANDLE algorithm) const noexcept { BCryptCloseAlgorithmProvider(algorithm, 0); }
};
struct HashDestroy {
    void operator()(BCRYPT_HASH_HANDLE hash) const noexcept { BCryptDestroyHash(hash); }
};

}  // namespace

// The system's own MD5. It cannot fail on a working system; if it does, the
// digest stays zero and no stored table will match it.
Md5Digest md5Digest(std::initializer_list<std::string_view> parts) {
    Md5Digest digest{};
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_MD5_ALGORITHM, nullptr, 0) < 0) return digest;
    const std::unique_ptr<void, AlgorithmClose> algorithmHolder(algorithm);
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) < 0) return digest;
    const std::unique_ptr<void, HashDestroy> hashHolder(hash);
    for (const std::string_view part : parts) {
        auto* bytes = reinterpret_cast<PUCHAR>(const_cast<char*>(part.data()));
        if (BCryptHashData(hash, bytes, static_cast<ULONG>(part.size()), 0) < 0) return Md5Digest{};
    }
    if (BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0) < 0) return Md5Digest{};
    return digest;
}

}  // namespace platform
