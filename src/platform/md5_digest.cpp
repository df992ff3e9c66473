/*
 * Computes the MD5 of the parts in order through one md5.h context, as if they were concatenated,
 * into a 16-byte array.
 */
#include "platform/md5_digest.h"

#include <md5.h>

namespace platform {

Md5Digest md5Digest(std::initializer_list<std::string_view> parts) {
    MD5_CTX context;
    MD5Init(&context);
    for (const std::string_view part : parts) {
        MD5Update(&context, reinterpret_cast<const std::uint8_t*>(part.data()), part.size());
    }
    Md5Digest digest{};
    MD5Final(digest.data(), &context);
    return digest;
}

}  // namespace platform
