/*
 * Computes MD5 through the system's md5.h: construction initialises the context kept in State,
 * update adds bytes over any number of calls, and finish writes out the digest.
 */
#include "platform/md5_digest.h"

#include <md5.h>

namespace platform {

struct Md5::State {
    MD5_CTX context;
};

Md5::Md5() : state_(std::make_unique<State>()) { MD5Init(&state_->context); }

Md5::~Md5() = default;

void Md5::update(const void* data, std::size_t size) {
    MD5Update(&state_->context, static_cast<const std::uint8_t*>(data), size);
}

Md5Digest Md5::finish() {
    Md5Digest digest{};
    MD5Final(digest.data(), &state_->context);
    return digest;
}

}  // namespace platform
