// The run manager's two ways to the ads and the popups: the doubled-coin video
// of the end screens and the notice that every "no video" message goes through.
//
// The networks report on their own threads; the adapters bring every report to
// the main thread, so the caller's continuation may touch scene objects and
// saved data. The adapters keep the last reward callback until the next
// request replaces it, so the continuation is made one-shot here: a reward
// is paid once per request whatever a network reports afterwards.

#include <memory>

#include "engine/core/random.h"
#include "game/ads/advertisment_synthetic.h"
#include "game/ads/type_ads.h"
#include "game/run/game_manager.h"
#include "game/ui/frame_show.h"

namespace {

constexpr const char* kNoticeTitle = "Notice";
constexpr const char* kNoVideoNotice = "Something is error. Please check it later.";

}  // namespace

void GameManager::watchAdsx2Coin(const std::function<void()>& onDone) {
    using VariRivove::Ads::AdvertismentSynthetic;
    using VariRivove::Ads::TypeAds;

    // 1..99: odd asks the placement network first (50 draws in 99), even the
    // first network.
    const int draw = engine::Random::Range(1, 100);
    const TypeAds preferred = draw % 2 == 1 ? TypeAds::PlacementAds : TypeAds::Admob;

    auto spent = std::make_shared<bool>(false);
    auto complete = [onDone, spent] {
        if (*spent) return;
        *spent = true;
        if (onDone) onDone();
    };
    engine::Ref<GameManager> self(this);
    auto notAvailable = [self] {
        if (GameManager* manager = self.Get()) manager->ShowNoti(kNoVideoNotice);
    };
    AdvertismentSynthetic::ShowVideoReward(preferred, complete, notAvailable);
}

void GameManager::ShowNoti(const std::string& txtNoti) {
    VariRivove::UI::FrameShow::ShowNotice(kNoticeTitle, txtNoti, {});
}
