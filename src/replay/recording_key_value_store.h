#pragma once

#include <memory>
#include <string>

#include "platform/key_value_store.h"
#include "replay/replay_writer.h"

namespace replay {

// Stands between the game and its store while a round is recorded: every
// answer the store gives the game (which keys are there, the values read) is
// written down, so that a replay starts from the same highscore table without
// the player's store. Writes go to the store as usual.
class RecordingKeyValueStore : public platform::KeyValueStore {
public:
    RecordingKeyValueStore(platform::KeyValueStore& inner, ReplayWriter& writer) : inner_(inner), writer_(writer) {}

    std::unique_ptr<platform::StoreKey> createKey(platform::StoreRoot root, const std::string& path) override;
    std::unique_ptr<platform::StoreKey> openKey(platform::StoreRoot root, const std::string& path) override;

private:
    std::unique_ptr<platform::StoreKey> record(StoreRead::Kind kind, platform::StoreRoot root, const std::string& path,
                                               std::unique_ptr<platform::StoreKey> key);

    platform::KeyValueStore& inner_;
    ReplayWriter& writer_;
};

}  // namespace replay
