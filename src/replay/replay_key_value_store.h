#pragma once

#include <memory>
#include <string>

#include "platform/key_value_store.h"
#include "replay/input_replayer.h"

namespace replay {

// The game's store during a replay: it answers with what the recorded game's
// store answered (so the highscore table is the one the recorded game had,
// and its saves find what they found then), and keeps nothing: a replay never
// touches the player's own table.
class ReplayKeyValueStore : public platform::KeyValueStore {
public:
    explicit ReplayKeyValueStore(InputReplayer& replayer) : replayer_(replayer) {}

    std::unique_ptr<platform::StoreKey> createKey(platform::StoreRoot root, const std::string& path) override;
    std::unique_ptr<platform::StoreKey> openKey(platform::StoreRoot root, const std::string& path) override;

private:
    std::unique_ptr<platform::StoreKey> answer(StoreRead::Kind kind, platform::StoreRoot root, const std::string& path);

    InputReplayer& replayer_;
};

}  // namespace replay
